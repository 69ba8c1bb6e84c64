/*
 * Computes eased progress from t with plain formulas and no state; t is expected in 0..1 and is
 * not clamped.
 */
#include "engine/action/Easing.h"

#include <cmath>
#include <numbers>

namespace stage::easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float powerIn(float t, float rate) {
    return std::pow(t, rate);
}

float powerOut(float t, float rate) {
    return 1.0f - std::pow(1.0f - t, rate);
}

float powerInOut(float t, float rate) {
    t *= 2;
    // With rate 2, a t of 0.25 gives 0.125 and 0.75 gives 0.875.
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t) {
    return 1.0f - std::cos(t * kPi / 2);
}

float sineOut(float t) {
    return std::sin(t * kPi / 2);
}

float sineInOut(float t) {
    return 0.5f * (1.0f - std::cos(kPi * t));
}

float exponentialIn(float t) {
    // The formula alone gives 2^-10 at t = 0, hence the special case.
    return t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
}

float exponentialOut(float t) {
    return 1.0f - std::pow(2.0f, -10 * t);
}

// Negative while t is below about 0.63; 0.5 gives about -0.088.
float backIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

// Each shift centres an arc on its low point (0.75, 0.9375, 0.984375), and neighbouring arcs meet
// at 1.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float elasticOut(float t, float period) {
    if (t <= 0) return 0;
    // A quarter period puts the sine at -1 for t = 0, so the curve starts from 0.
    const float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

}  // namespace stage::easing
