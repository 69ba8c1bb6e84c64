/*
 * Plays a wrapped interval action along a bent progress curve. The wrapper keeps the clock: its
 * inherited step() works out linear progress, update() sends that through the subclass's ease()
 * and hands the result to the inner action's update(). Start and stop are passed on as well, so
 * the inner action must be started through the wrapper before progress reaches it. A clone copies
 * the inner action too, and a reverse puts a chosen curve around the reversed inner action.
 */
#include "engine/action/ActionEase.h"

#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace stage {

namespace {

// Builds an ease of type E around the reverse of `inner` (null when the inner
// action cannot be reversed).
template <class E, class... Args>
E* aroundReverse(const ActionInterval* inner, Args... args) {
    // An interval action that keeps the default reverse() returns null here. Handing the null on
    // tells the caller that no reverse exists, instead of making init() log and refuse it.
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
    // The duration is read once, so a later change to the inner action's duration does not reach
    // the wrapper.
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
    // Only an exact 1 skips the curve, so rounding inside ease() cannot leave the inner action
    // short of its end. ActionInterval::step() passes exactly 1.0f once the time is up, which
    // makes the comparison reliable. Any other t, 0 included, goes through ease().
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
    // The inner action is cloned as well because it holds per-run state, such as its elapsed time,
    // that two running eases must not share.
    return create(inner_->clone(), rate_);
}
ActionEase* EaseIn::reverse() const {
    // Rate 4 reverses to an EaseIn of rate 0.25, which makes the same powerIn(t, 0.25) call as an
    // EaseOut of rate 4. Reversing twice gives rate 4 again. The rate must not be 0, or the
    // reciprocal is not finite.
    return aroundReverse<EaseIn>(inner_.get(), 1 / rate_);
}
float EaseIn::ease(float t) const {
    return easing::powerIn(t, rate_);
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
    return easing::powerIn(t, 1 / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseInOut>(inner, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseInOut::reverse() const {
    // Unlike in EaseIn and EaseOut, the rate is kept; only the inner action is turned round.
    return aroundReverse<EaseInOut>(inner_.get(), rate_);
}
float EaseInOut::ease(float t) const {
    return easing::powerInOut(t, rate_);
}

// --- sine -------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineIn>(inner);
}
EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}
ActionEase* EaseSineIn::reverse() const {
    // A backward run must show at t = 0.25 what the forward run showed at 0.75, so a slow start
    // has to become a slow finish. Hence In hands over to Out, and Out back to In.
    return aroundReverse<EaseSineOut>(inner_.get());
}
float EaseSineIn::ease(float t) const {
    return easing::sineIn(t);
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
    return easing::sineOut(t);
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
    return easing::sineInOut(t);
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
    return easing::exponentialIn(t);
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
    return easing::exponentialOut(t);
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
    return easing::backIn(t);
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
    return easing::backOut(t);
}

// --- bounce and elastic -----------------------------------------------------

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseBounceOut>(inner);
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}
float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return createAutoreleased<EaseElasticOut>(inner, period);
}
bool EaseElasticOut::init(ActionInterval* inner, float period) {
    // Zero, a negative period and NaN all fail the comparison and become 0.3. clone() passes on
    // the corrected value, so a copy of an ease made with -1 also has 0.3.
    period_ = period > 0 ? period : 0.3f;
    return ActionEase::init(inner);
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}
float EaseElasticOut::ease(float t) const {
    return easing::elasticOut(t, period_);
}

}  // namespace stage
