/*
 * Turns touches into presses of menu items and lays the children out in a centred column or row. A
 * press runs from touchBegan to touchEnded or touchCancelled, with tracking_ set between them and
 * selected_ holding the item under the finger, or null when it is off the items. itemAt decides
 * which item a point hits, and changeSelection tells the old and new items about the change.
 * Removing the selected child or leaving the tree also closes its selection, so no item stays
 * pressed.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"

namespace stage {

namespace {
constexpr float kDefaultPadding = 5;
}

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>{});
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    // Must come first: Layer::init sets the content size that the position below is computed from.
    if (!Layer::init()) return false;
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Fading or tinting a menu fades or tints its items.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    Size win = getContentSize();
    // Puts the menu's origin at the canvas centre, (384, 576) on a 768 by 1152 canvas, which is
    // why the align methods lay items out around zero.
    setPosition(Point{win.width / 2, win.height / 2});
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    selected_.reset();
    tracking_ = false;
    enabled_ = true;
    return true;
}

// The menu's own flag is not enough, since a hidden ancestor hides it too.
bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(const Point& world) const {
    const auto& children = getChildren();
    // Topmost first: the reverse of drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Point local = item->convertToNodeSpace(world);
        const Size& s = item->getContentSize();
        if (Rect{0, 0, s.width, s.height}.containsPoint(local)) return item;
    }
    // Missed every picture: the nearest item whose grown touch area holds the point.
    MenuItem* nearest = nullptr;
    float best = 0;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled() || !item->hasMinimumTouchSize())
            continue;
        const Rect area = item->touchArea();
        if (!area.containsPoint(world)) continue;
        const float dx = world.x - area.getMidX(), dy = world.y - area.getMidY();
        // Compares squared distances to the area centres: 30 units away (900) beats 40 (1600). On
        // a tie the item found first, the topmost, stays.
        if (!nearest || dx * dx + dy * dy < best) nearest = item, best = dx * dx + dy * dy;
    }
    return nearest;
}

void Menu::changeSelection(MenuItem* item) {
    // Without this, a finger moving within one item would call selected() again on each move.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = RefPtr<MenuItem>(item);
    if (selected_) selected_->selected();
}

bool Menu::touchBegan(Touch* touch) {
    // While one touch is held, a second finger is refused.
    if (tracking_ || !enabled_ || !isShownOnScreen()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    changeSelection(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    // A null result clears the selection but tracking goes on, so sliding back onto an item
    // selects it again.
    changeSelection(itemAt(touch->getLocation()));
}

void Menu::touchEnded(Touch*) {
    if (!tracking_) return;
    // Reset first: the item's callback may remove the item or the whole menu.
    RefPtr<MenuItem> item = std::move(selected_);
    tracking_ = false;
    if (!item) return;
    item->unselected();
    // An item taken out of the menu while held does not fire.
    if (item->getParent() == this) item->activate();
}

void Menu::touchCancelled(Touch*) {
    if (!tracking_) return;
    RefPtr<MenuItem> item = std::move(selected_);
    tracking_ = false;
    if (item) item->unselected();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // tracking_ is left set, so the same touch can still move on to another item.
    if (child && child == selected_.get()) {
        selected_->unselected();
        selected_.reset();
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // If tracking_ stayed set, touchBegan would refuse touches after the menu is entered again.
    // touchCancelled ignores its argument, so null is fine.
    if (tracking_) touchCancelled(nullptr);
    Layer::onExit();
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starting at minus one padding leaves gaps just between items. Three 40-high items with
    // padding 5 give 130, so y starts at 65 and the positions are 45, 0 and -45.
    float height = -padding;
    for (Node* c : children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : children) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Point{0, y - h / 2});
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Widths 100 and 50 with padding 10 total 160: x starts at -80 and the items land at -30 and
    // 55.
    float width = -padding;
    for (Node* c : children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Point{x + w / 2, 0});
        x += w + padding;
    }
}

}  // namespace stage
