#pragma once

#include "engine/base/Ref.h"

namespace stage {

class ActionTarget;

// Something that changes a node over time. The ActionManager owns running
// actions and calls step(dt) once a frame; interval actions turn the elapsed
// time into a progress t in 0..1 and call update(t). Actions hold no reference
// on their target (the ActionManager retains it while it has actions).
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh autoreleased copy with the same settings, not started.
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased), or null where that has no
    // meaning.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(ActionTarget* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t (0 = start, 1 = end; eases may go slightly beyond).
    virtual void update(float t);

    ActionTarget* getTarget() const { return target_; }
    void setTarget(ActionTarget* target) { target_ = target; }
    // The node the action was started on (kept when stop() clears the target).
    ActionTarget* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    ActionTarget* target_ = nullptr;
    ActionTarget* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    FiniteTimeAction() = default;
    float duration_ = 0;
};

}  // namespace stage
