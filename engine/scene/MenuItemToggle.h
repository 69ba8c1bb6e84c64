#pragma once

#include <vector>

#include "engine/scene/MenuItem.h"

namespace stage {

// A menu item that steps through sub-items on each activation, showing one at
// a time; the callback sees the toggle after the step.
class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle() = default;
    ~MenuItemToggle() override;
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, Callback callback = {});
    bool init(const std::vector<MenuItem*>& items, Callback callback);
    using MenuItem::init;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    MenuItem* getSelectedItem() const;
    size_t getSelectedIndex() const { return index_; }
    void setSelectedIndex(size_t index);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    std::vector<MenuItem*> items_;  // retained
    size_t index_ = 0;
};

}  // namespace stage
