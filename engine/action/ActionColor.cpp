/*
 * Moves a target's opacity or colour from a start value to an end value. The end, or the signed
 * change, is fixed at init, while the start is read from the target in startWithTarget, so an
 * action has to be started before its updates mean anything. Each update blends from that captured
 * start and not from the value now on the target, so rounding does not build up over frames.
 * Without a target, update does nothing.
 */
#include "engine/action/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionTarget.h"

namespace stage {

namespace {

// Rounds to nearest, then clamps while the value is still a long, because narrowing first would
// wrap: 260 would become 4 instead of 255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The end value is an int because a relative tint may aim outside 0..255. With from 200 and to
// 300, t = 0.5 gives 250 and t = 0.8 gives 280, clamped to 255. Progress of exactly 1 skips the
// float arithmetic and lands on the clamped end value.
uint8_t mix(uint8_t from, int to, float t) {
    if (t == 1.0f) return static_cast<uint8_t>(std::clamp(to, 0, 255));
    return toByte(from + (to - from) * t);
}

}  // namespace

// --- FadeTo / FadeIn / FadeOut ----------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(mix(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// Fades up to full opacity, not to the opacity the target had before the fade out.
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- TintTo / TintBy --------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAutoreleased<TintTo>(duration, r, g, b);
}

bool TintTo::init(float duration, uint8_t r, uint8_t g, uint8_t b) {
    to_ = {r, g, b};
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

void TintTo::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return createAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}

// Negating an int16_t yields an int, hence the casts back.
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_),
                  static_cast<int16_t>(-db_));
}

void TintBy::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

// The end is rebuilt from the captured start and left unclamped, so a channel that reaches its
// limit stays there for the remaining progress.
void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor({mix(from_.r, from_.r + dr_, t), mix(from_.g, from_.g + dg_, t),
                       mix(from_.b, from_.b + db_, t)});
}

}  // namespace stage
