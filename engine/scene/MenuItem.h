#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace stage {

// A node a Menu can press. The menu calls selected() when a touch goes down on
// the item, unselected() when the touch leaves it or ends, and activate() when
// the touch ends on it (after unselected). A disabled item is skipped by the
// menu and its activate() does nothing.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    MenuItem() = default;
    static MenuItem* create(Callback callback = {});
    bool init() override;
    bool init(Callback callback);

    // A callback that calls a member function of target with the sender.
    template <class T>
    static Callback bind(T* target, void (T::*selector)(Ref*)) {
        return [target, selector](Ref* sender) { (target->*selector)(sender); };
    }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Called as a touch goes down on the item, a frame or more before it
    // fires: what the callback will need can be started then.
    void setOnSelected(std::function<void()> f) { onSelected_ = std::move(f); }
    const Callback& getCallback() const { return callback_; }

    // The item's area in its parent's space (content size about the anchor;
    // scale and rotation are not applied here; the menu hit-tests in the item's
    // own space).
    Rect rect() const;

    // The least area a finger may press, in world units, for an item whose
    // picture is smaller. The item's box on screen grows to it; `extraBefore`
    // is the share of the growth (0..1 each way) that goes to its left and its
    // bottom, so (0.5, 0.5) grows it evenly and (0, 0.5) only to the right.
    // A menu looks at grown areas only for touches that hit no item itself.
    void setMinimumTouchSize(const Size& size, const Point& extraBefore = {0.5f, 0.5f});
    // The item's box on screen, grown to its minimum touch size (the box
    // itself without one).
    Rect touchArea() const;
    bool hasMinimumTouchSize() const { return minTouch_.width > 0 || minTouch_.height > 0; }

private:
    Callback callback_;
    std::function<void()> onSelected_;
    Size minTouch_;
    Point extraBefore_{0.5f, 0.5f};
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace stage
