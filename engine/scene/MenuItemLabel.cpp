/*
 * Scales the whole item on a press and recolours the label while disabled. A press zooms to 1.2
 * times a remembered rest scale, release zooms back, and activation jumps straight to rest before
 * the callback runs. A shared tag lets each step find and stop the zoom before it.
 */
#include "engine/scene/MenuItemLabel.h"

#include "engine/action/ActionTransform.h"

namespace stage {

namespace {
constexpr float kPressedZoom = 1.2f;
constexpr float kZoomSeconds = 0.1f;
constexpr int kZoomActionTag = 0x7a20;
}  // namespace

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createAutoreleased<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Node* label, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    originalScale_ = 1;
    setLabel(label);
    return true;
}

// Null takes the label away and leaves the item's size alone. The child list owns the label;
// label_ is a plain pointer to it.
void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label) {
        addChild(label);
        label->setAnchorPoint(Point{0, 0});
        label->setPosition(Point{0, 0});
        setContentSize(label->getContentSize());
        colorBackup_ = label->getColor();
        if (!isEnabled()) label->setColor(disabledColor_);
    }
    if (label_) removeChild(label_, true);
    label_ = label;
}

void MenuItemLabel::setDisabledColor(const Color3B& c) {
    disabledColor_ = c;
    if (!isEnabled() && label_) label_->setColor(c);
}

void MenuItemLabel::activate() {
    if (!isEnabled()) return;
    stopActionByTag(kZoomActionTag);
    setScale(originalScale_);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // A press during the shrink back keeps the scale it started from.
    if (Action* zoom = getActionByTag(kZoomActionTag)) {
        stopAction(zoom);
    } else {
        originalScale_ = getScale();
    }
    // From a rest scale of 1 the target is 1.2. A second press at 1.1 during the shrink still aims
    // for 1.2, not 1.32.
    zoomTo(originalScale_ * kPressedZoom);
}

void MenuItemLabel::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    zoomTo(originalScale_);
}

void MenuItemLabel::zoomTo(float s) {
    Action* zoom = ScaleTo::create(kZoomSeconds, s);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool on) {
    // A repeated disable must stop here, or the disabled colour would be saved as the label's own.
    if (isEnabled() == on) return;
    if (label_) {
        if (on) {
            label_->setColor(colorBackup_);
        } else {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        }
    }
    MenuItem::setEnabled(on);
}

}  // namespace stage
