#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace stage {

class Node;

// An action that happens at once: its first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }
    bool isDone() const override { return done_; }
    void startWithTarget(ActionTarget* target) override;
    void step(float dt) override;
    // t is ignored: the effect is applied whole.
    void update(float t) override = 0;

protected:
    ActionInstant() = default;
    bool done_ = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    bool init(const Point& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Point position_;
};

// Removes the target from its parent (with clean-up by default). Safe inside a
// sequence: the node stays alive until its running action has returned.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// Mirrors the target horizontally when it implements Flippable; logs and does
// nothing otherwise.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

private:
    bool flipped_ = false;
};

// Calls a function: either with no argument or with the target node.
class CallFunc : public ActionInstant {
public:
    using Plain = std::function<void()>;
    using WithNode = std::function<void(Node*)>;

    static CallFunc* create(Plain fn);
    static CallFunc* create(WithNode fn);
    // Member function of an object, with or without the node. The object is not
    // retained: it must outlive the action (usually it is the target or its parent).
    template <class T>
    static CallFunc* create(T* obj, void (T::*fn)()) {
        return create(Plain([obj, fn] { (obj->*fn)(); }));
    }
    template <class T>
    static CallFunc* create(T* obj, void (T::*fn)(Node*)) {
        return create(WithNode([obj, fn](Node* n) { (obj->*fn)(n); }));
    }

    bool init(Plain plain, WithNode withNode);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    Plain plain_;
    WithNode withNode_;
};

// The classic name for a call with the node.
class CallFuncN {
public:
    static CallFunc* create(CallFunc::WithNode fn) { return CallFunc::create(std::move(fn)); }
};

}  // namespace stage
