#include "engine/action/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace stage {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Builds an ease of type E around the reverse of `inner` (null when the inner
// action cannot be reversed).
template <class E, class... Args>
E* aroundReverse(const ActionInterval* inner, Args... args) {
    ActionInterval* r = inner->reverse();
    return r ? E::create(r, args...) : nullptr;
}

}  // namespace

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        log("ease: no action to ease");
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(t == 1.0f ? 1.0f : ease(t));
}

bool EaseRateAction::init(ActionInterval* inner, float rate) {
    rate_ = rate;
    return ActionEase::init(inner);
}

// --- power curves -----------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseIn>(inner, rate);
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseIn::reverse() const {
    return aroundReverse<EaseIn>(inner_.get(), 1 / rate_);
}
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseOut>(inner, rate);
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseOut::reverse() const {
    return aroundReverse<EaseOut>(inner_.get(), 1 / rate_);
}
float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseInOut>(inner, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseInOut::reverse() const {
    return aroundReverse<EaseInOut>(inner_.get(), rate_);
}
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

// --- sine -------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineIn>(inner);
}
EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineIn::reverse() const {
    return aroundReverse<EaseSineOut>(inner_.get());
}
float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * kPi / 2);
}

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineOut>(inner);
}
EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineOut::reverse() const {
    return aroundReverse<EaseSineIn>(inner_.get());
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineInOut>(inner);
}
EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineInOut::reverse() const {
    return aroundReverse<EaseSineInOut>(inner_.get());
}
float EaseSineInOut::ease(float t) const {
    return 0.5f * (1.0f - std::cos(kPi * t));
}

// --- exponential ------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) {
    return createAutoreleased<EaseExponentialIn>(inner);
}
EaseExponentialIn* EaseExponentialIn::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseExponentialIn::reverse() const {
    return aroundReverse<EaseExponentialOut>(inner_.get());
}
float EaseExponentialIn::ease(float t) const {
    return t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseExponentialOut>(inner);
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseExponentialOut::reverse() const {
    return aroundReverse<EaseExponentialIn>(inner_.get());
}
float EaseExponentialOut::ease(float t) const {
    return 1.0f - std::pow(2.0f, -10 * t);
}

// --- back -------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    return createAutoreleased<EaseBackIn>(inner);
}
EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseBackIn::reverse() const {
    return aroundReverse<EaseBackOut>(inner_.get());
}
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseBackOut>(inner);
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseBackOut::reverse() const {
    return aroundReverse<EaseBackIn>(inner_.get());
}
float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

// --- bounce and elastic -----------------------------------------------------

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseBounceOut>(inner);
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}
float EaseBounceOut::ease(float t) const {
    // Four parabolic arcs of shrinking height.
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

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return createAutoreleased<EaseElasticOut>(inner, period);
}
bool EaseElasticOut::init(ActionInterval* inner, float period) {
    period_ = period > 0 ? period : 0.3f;
    return ActionEase::init(inner);
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}
float EaseElasticOut::ease(float t) const {
    if (t <= 0) return 0;
    const float shift = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period_) + 1;
}

}  // namespace stage
