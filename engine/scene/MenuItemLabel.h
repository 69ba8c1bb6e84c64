#pragma once

#include "engine/scene/MenuItem.h"

namespace stage {

// A menu item over a label (any node that takes a colour). While pressed it
// grows a little (a short zoom action); while disabled it shows the disabled colour. The item takes
// the label's size.
//
// The font item (a text label made from a font name and size) builds on this
// class together with the text label node.
class MenuItemLabel : public MenuItem {
public:
    MenuItemLabel() = default;
    static MenuItemLabel* create(Node* label, Callback callback = {});
    bool init(Node* label, Callback callback);
    using MenuItem::init;

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setDisabledColor(const Color3B& c);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void zoomTo(float s);

    Node* label_ = nullptr;
    Color3B colorBackup_ = Color3B::white();
    Color3B disabledColor_{126, 126, 126};
    float originalScale_ = 1;
};

}  // namespace stage
