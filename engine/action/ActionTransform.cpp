/*
 * Moves, scales, turns or sends a target along a curve over time. Each action stores the end or
 * change it was created with, reads the target's current state in startWithTarget and writes
 * values between start and end from update, so it must be started before it is updated. Each
 * update is worked out from the stored start, not from the last frame, so skipped or repeated
 * values of t add no drift, but changes made elsewhere to the same property during the run are
 * overwritten.
 */
#include "engine/action/ActionTransform.h"

#include <cmath>

#include "engine/action/ActionTarget.h"

namespace stage {

namespace {

// t == 1 returns the end value itself, free of rounding.
float lerp(float a, float b, float t) {
    // t is not clamped: an eased t of 1.1 from 0 to 100 gives 110, so overshooting curves keep
    // their effect.
    return t == 1.0f ? b : a + (b - a) * t;
}

Point lerp(const Point& a, const Point& b, float t) {
    return t == 1.0f ? b : Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// One coordinate of a cubic curve from a to d with control values b and c. The four weights add up
// to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
float bezier(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- MoveTo / MoveBy --------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
    end_ = position;
    return initWithDuration(duration);
}

// Copies the creation values only, so a clone made in mid-run starts afresh from wherever its own
// target is.
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

// The target must not be null here, while update tolerates a missing target_.
void MoveTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Point& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

// The opposite offset counts from the position at its own start, so it leads back to the old place
// only if nothing else has moved the target in between.
MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // From (5, 5) with a delta of (10, 0) the end is (15, 5). Starting again adds delta_ to the
    // new position, so repeated runs add up.
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// --- ScaleTo / ScaleBy ------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return createAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    byX_ = scaleX;
    byY_ = scaleY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

// The reciprocal factors undo the scaling: 2 and 4 become 0.5 and 0.25. A factor of 0 has no
// reciprocal, so callers must be ready for null.
ScaleBy* ScaleBy::reverse() const {
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}

void ScaleBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // A scale of 1.5 with a factor of 2 ends at 3; an axis found at 0 stays at 0.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void ScaleBy::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

// --- RotateTo / RotateBy ----------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    dest_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, dest_);
}

void RotateTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    // The start is taken within one turn and the way there shortened by at most
    // one turn: a target within half a turn is reached the short way, while a
    // target of several turns (a card spun to 720) still shows its spins.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // A rotation of 710 gives a start_ of 350; with dest_ 10 the difference is -340, which becomes
    // 20. From 0 to 720 the difference of 720 becomes 360.
    diff_ = dest_ - start_;
    // A difference of exactly 180 either way is kept, so its sign decides the direction of a half
    // turn.
    if (diff_ > 180.0f) {
        diff_ -= 360.0f;
    } else if (diff_ < -180.0f) {
        diff_ += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (!target_) return;
    // start_ + diff_ can be a whole turn away from dest_ (350 + 20 is 370 for a dest_ of 10), so
    // the last step writes dest_ itself, which looks the same.
    target_->setRotation(t == 1.0f ? dest_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    angle_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -angle_);
}

// Unlike in RotateTo, neither the start nor the angle is reduced, so 720 makes two full turns and
// ends 720 past the start.
void RotateBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    end_ = start_ + angle_;
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

// --- BezierBy / BezierTo ----------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    curve_ = config;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, curve_);
}

BezierBy* BezierBy::reverse() const {
    // The same path walked back, relative to where it ends.
    const Point back = -curve_.endPosition;
    // Seen from the old end, the control points swap order and shift by back. Controls (0, 10) and
    // (20, 10) with end (20, 0) become (0, 10) and (-20, 10) with end (-20, 0).
    return create(duration_, {curve_.controlPoint2 + back, curve_.controlPoint1 + back, back});
}

void BezierBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + curve_.endPosition;
}

void BezierBy::update(float t) {
    if (!target_) return;
    // BezierTo relies on this to land on its absolute end, since the offsets in its curve_ come
    // from a subtraction that may round.
    if (t == 1.0f) {
        target_->setPosition(end_);
        return;
    }
    const float x =
        bezier(0, curve_.controlPoint1.x, curve_.controlPoint2.x, curve_.endPosition.x, t);
    const float y =
        bezier(0, curve_.controlPoint1.y, curve_.controlPoint2.y, curve_.endPosition.y, t);
    target_->setPosition(start_ + Point{x, y});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

// curve_ is filled only in startWithTarget, because the offsets depend on where the target is by
// then.
bool BezierTo::init(float duration, const BezierConfig& config) {
    absolute_ = config;
    return initWithDuration(duration);
}

// Has to copy absolute_, not curve_, which holds offsets from this action's own start.
BezierTo* BezierTo::clone() const {
    return create(duration_, absolute_);
}

void BezierTo::startWithTarget(ActionTarget* target) {
    // Goes past BezierBy::startWithTarget, which would work out end_ from curve_ before curve_ is
    // filled for this start.
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The inherited update expects offsets: from a start of (100, 50), an absolute end of (150,
    // 50) becomes (50, 0).
    curve_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_,
              absolute_.endPosition - start_};
    end_ = absolute_.endPosition;
}

}  // namespace stage
