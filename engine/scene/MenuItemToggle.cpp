/*
 * Retains a list of items and puts just the current one in the tree, as a tagged child. Activation
 * swaps that child for the next, fits the toggle to it and then runs the toggle's own callback.
 * Press state is passed to the current item, enabled state to the whole list.
 */
#include "engine/scene/MenuItemToggle.h"

namespace stage {

namespace {
constexpr int kCurrentItemTag = 0x7a10;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : items_) item->release();
}

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Callback callback) {
    return createAutoreleased<MenuItemToggle>(items, std::move(callback));
}

bool MenuItemToggle::init(const std::vector<MenuItem*>& items, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    index_ = static_cast<size_t>(-1);
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    items_.push_back(item);
    if (items_.size() == 1) {
        // index_ starts at 0, which setSelectedIndex() would take as already shown; an
        // out-of-range value makes it add the first item.
        index_ = static_cast<size_t>(-1);
        setSelectedIndex(0);
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_] : nullptr;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= items_.size() || index == index_) return;
    // No cleanup, so the outgoing item keeps its actions and scheduled callbacks for its next
    // turn.
    if (Node* current = getChildByTag(kCurrentItemTag)) removeChild(current, false);
    index_ = index;
    MenuItem* item = items_[index];
    addChild(item, 0, kCurrentItemTag);
    const Size& s = item->getContentSize();
    setContentSize(s);
    item->setPosition(Point{s.width / 2, s.height / 2});
}

void MenuItemToggle::activate() {
    if (!isEnabled() || items_.empty()) return;
    // Wraps round: with three items, index 2 goes to (2 + 1) % 3 = 0.
    setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    if (isEnabled() == on) return;
    MenuItem::setEnabled(on);
    for (MenuItem* item : items_) item->setEnabled(on);
}

}  // namespace stage
