#include "engine/fx/TweenEasing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stage {

namespace {
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}
float sineIn(float t) {
    return 1 - std::cos(t * std::numbers::pi_v<float> * 0.5f);
}
float quadIn(float t) {
    return t * t;
}
float cubicIn(float t) {
    return t * t * t;
}
}  // namespace

float applyTweenEasing(int easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case 1:
            return sineIn(t);
        case 2:
            return 1 - sineIn(1 - t);
        case 3:
            return inOut(t, sineIn);
        case 4:
            return quadIn(t);
        case 5:
            return 1 - quadIn(1 - t);
        case 6:
            return inOut(t, quadIn);
        case 7:
            return cubicIn(t);
        case 8:
            return 1 - cubicIn(1 - t);
        case 9:
            return inOut(t, cubicIn);
        default:
            return t;
    }
}

}  // namespace stage
