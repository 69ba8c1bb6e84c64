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
    const Callback& getCallback() const { return callback_; }

    // The item's area in its parent's space (content size about the anchor;
    // scale and rotation are not applied here; the menu hit-tests in the item's
    // own space).
    Rect rect() const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace stage
