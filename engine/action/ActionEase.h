/*
 * Declares the family of eases, which differ in the curve they apply and in what they reverse to.
 * The base class does the wrapping and leaves ease() open; a middle layer adds a stored rate for
 * the power curves, and the remaining types derive from the base directly. To add a curve, supply
 * create(), clone() and ease(), and override reverse() where a matching backward curve exists.
 */
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace stage {

// Wraps an interval action and reshapes its progress curve. Progress 0 and 1
// pass through unchanged, so an eased action still ends exactly at its target.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    // Declared again to narrow the return type, so cloning through an ActionEase pointer needs no
    // cast.
    ActionEase* clone() const override = 0;
    // Null means "cannot be reversed", and callers have to check for it. Types with a backward
    // curve override this.
    ActionEase* reverse() const override { return nullptr; }
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // The curve: maps progress 0..1 to eased progress.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    // Driven through startWithTarget(), update() and stop(), not through step(). Its own elapsed
    // time therefore does not advance under the ease, and its isDone() says nothing about how far
    // the ease has got.
    RefPtr<ActionInterval> inner_;
};

// Ease with a rate (power curves).
class EaseRateAction : public ActionEase {
public:
    // The rate is stored first and the result is that of ActionEase::init(), so a null inner
    // action makes this fail too.
    bool init(ActionInterval* inner, float rate);
    float getRate() const { return rate_; }

protected:
    float rate_ = 2;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Passes the reciprocal of its rate to the function EaseIn uses: rate 2 evaluates powerIn(t, 0.5).
// The rate must therefore not be 0.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    EaseSineIn* clone() const override;
    // Returns the base type because the reverse is a sibling class, here EaseSineOut, and not
    // another EaseSineIn.
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* inner);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Pulls back a little before going (overshoots below 0).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    // Values below 0 reach the inner action unclamped, so its update() has to cope with progress
    // outside 0..1.
    float ease(float t) const override;
};

// Overshoots past the end and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Bounces on arrival like a dropped ball.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* inner);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override { return nullptr; }
    float ease(float t) const override;
};

// Springs past the end and oscillates into place; period in progress units.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
    // Takes the place of the one-argument init(), which this declaration hides for callers using
    // an EaseElasticOut.
    bool init(ActionInterval* inner, float period);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override { return nullptr; }
    float ease(float t) const override;

private:
    float period_ = 0.3f;
};

}  // namespace stage
