#include "game/tools/TrimBannerMenuItem.h"

#include "engine/scene/Sprite.h"
#include "game/sound/KPAudio.h"
#include "game/ui/PictureOrEmpty.h"

namespace {

constexpr const char* kRepeatKey = "TrimBannerMenuItem::repeat";

float stepOf(Trim_type type) {
    switch (type) {
        case Trim_rotateLeft:
        case Trim_rotateRight:
            return TrimBannerMenuItem::kRotateStep;
        case Trim_zoomIn:
        case Trim_zoomOut:
            return TrimBannerMenuItem::kZoomStep;
        default:
            return 0;
    }
}

}  // namespace

TrimBannerMenuItem* TrimBannerMenuItem::create(const char* normal, const char* selected,
                                               const char* disabled, Trim_type type) {
    // If init fails the item is deleted and null returned; otherwise it is autoreleased, so a
    // caller must add it to a parent or retain it.
    auto* item = new TrimBannerMenuItem();
    if (!item->init(pictureOrEmpty(normal), pictureOrEmpty(selected), pictureOrEmpty(disabled),
                    {})) {
        delete item;
        return nullptr;
    }
    item->trimType = type;
    item->step = stepOf(type);
    item->autorelease();
    return item;
}

void TrimBannerMenuItem::selected() {
    MenuItemSprite::selected();
    // The first repeat comes after 0.1 s, so a quick tap gets only activate's step. Held for 0.35
    // s, the button makes three steps, and a fourth on release.
    schedule([this](float) { todoHander(); }, kRepeatKey, kRepeatSeconds,
             stage::Node::kRepeatForever, kRepeatSeconds);
}

void TrimBannerMenuItem::unselected() {
    MenuItemSprite::unselected();
    unschedule(kRepeatKey);
}

void TrimBannerMenuItem::activate() {
    // A disabled button neither sounds nor steps.
    if (!isEnabled()) return;
    MenuItemSprite::activate();
    KPAudio::sound.play("Common:button02");
    todoHander();
}

void TrimBannerMenuItem::todoHander() {
    stage::Node* menu = getParent();
    stage::Node* banner = menu ? menu->getParent() : nullptr;
    auto* headdress = banner ? dynamic_cast<stage::Sprite*>(banner->getUserObject()) : nullptr;
    if (!headdress) return;
    // Single precision on purpose: from 1.0 the sixth zoom-in is refused.
    const float scale = headdress->getScale();
    switch (trimType) {
        case Trim_rotateLeft:
            headdress->setRotation(headdress->getRotation() - step);
            break;
        case Trim_rotateRight:
            headdress->setRotation(headdress->getRotation() + step);
            break;
        case Trim_zoomIn:
            // A step past the limit is refused, not shortened: at 1.55 the result would be 1.65,
            // so the scale stays 1.55.
            if (scale + step <= kMaxScale) headdress->setScale(scale + step);
            break;
        case Trim_zoomOut:
            if (scale - step >= kMinScale) headdress->setScale(scale - step);
            break;
        default:
            break;
    }
}
