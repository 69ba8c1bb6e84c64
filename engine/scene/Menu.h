#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace stage {

// A layer of menu items that presses them with touches. It claims a touch that
// begins on an enabled, visible item, selects that item, follows the touch
// (unselects the item when the touch leaves it, selects whichever item the
// touch is on) and, when the touch ends on an item, unselects and activates it.
// Like any layer it covers the canvas; it starts centred on the canvas.
class Menu : public Layer {
public:
    static constexpr int kMenuHandlerPriority = -128;

    Menu() = default;
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    // The touch priority; changes take effect at once while running.
    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    int getHandlerPriority() const { return getTouchPriority(); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    using Node::addChild;
    void onExit() override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    MenuItem* getSelectedItem() const { return selected_.get(); }
    // The enabled, visible item under a point in world space, or null.
    MenuItem* itemAt(const Point& world) const;

private:
    bool isShownOnScreen() const;
    void changeSelection(MenuItem* item);

    // Held while pressed, so that an item taken away mid-press by any route
    // (its own removal, clearing the menu) is never touched after it is freed.
    RefPtr<MenuItem> selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace stage
