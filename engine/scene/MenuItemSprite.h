#pragma once

#include "engine/scene/MenuItem.h"

namespace stage {

// A menu item drawn by image nodes: the normal image, and optionally one shown
// while pressed and one while disabled; a missing one falls back to the normal
// image. The item takes the normal image's size. Colour and opacity set on the
// item cascade to its images.
//
// Items made from image files (with sprites) build on this class.
class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite() = default;
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);
    using MenuItem::init;

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    // Replacing an image removes the old one from the item (null removes it).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace stage
