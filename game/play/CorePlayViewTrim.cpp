// The trim banner: a strip at the right edge that edits the headdress touched
// last (mirror, rotate, zoom, lock, delete).

#include "engine/action/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/play/CorePlayView.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolsScrollView.h"
#include "game/tools/TrimBannerMenuItem.h"
#include "game/ui/FingerSize.h"
#include "game/ui/PictureOrEmpty.h"

namespace {

// refreshLockStatus() swaps these two. buildTrimBanner() also compares against the unlocked name
// to find the lock button, so the name in the table and this file name must stay in step.
constexpr const char* kLocked = "ds_tb_locked.png";
constexpr const char* kUnlocked = "ds_tb_unlocked.png";
// The detail list's picture of a headdress.
constexpr const char* kHeaddressPicture = "tdv_icon_12_%d.png";

struct Button {
    const char* name;  // "ds_tb_NAME.png", "_selected", "_disabled"
    Trim_type repeat;  // Trim_none: a plain button
    // In the banner's own coordinates, so the buttons travel with it as it slides.
    stage::Point at;
};

// In the order the menu holds them.
const Button kButtons[] = {
    {"mirror", Trim_none, {62, 367}},
    {"rotateLeft", Trim_rotateLeft, {62, 423}},
    {"rotateRight", Trim_rotateRight, {62, 479}},
    {"zoomIn", Trim_zoomIn, {62, 233}},
    {"zoomOut", Trim_zoomOut, {62, 177}},
    {"unlocked", Trim_none, {62, 121}},
    {"trash", Trim_none, {62, 65}},
};

// The origin counts as well: a visible size of 640 by 960 with origin (0, 88) gives (640, 568).
stage::Point visibleRightMiddle() {
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size size = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    return {size.width + origin.x, size.height * 0.5f + origin.y};
}

}  // namespace

stage::Point CorePlayView::bannerHiddenPosition() const {
    // Measured to the banner's middle. A banner 124 wide is centred 124 beyond the edge, so its
    // left side is still 62 outside the screen.
    return visibleRightMiddle() + stage::Point{trimBanner->getContentSize().width, 0};
}

stage::Point CorePlayView::bannerRestingPosition() const {
    // Half a width inward puts the banner's right side exactly on the screen's edge.
    return visibleRightMiddle() - stage::Point{trimBanner->getContentSize().width * 0.5f, 0};
}

// The banner's user object is the one record of which headdress the buttons edit. Null means that
// there is no banner or that it holds no headdress, and the button handlers check for that.
HeadDressSprite* CorePlayView::bannerHeaddress() const {
    return trimBanner ? dynamic_cast<HeadDressSprite*>(trimBanner->getUserObject()) : nullptr;
}

stage::Sprite* CorePlayView::buildTrimBanner() {
    trimBanner = pictureOrEmpty("ds_tb_gb.png");
    trimBanner->setPosition(bannerHiddenPosition());
    addChild(trimBanner, kBannerZ);
    stage::Sprite* picture = stage::Sprite::create();
    picture->setPosition(57, 298);
    trimBanner->addChild(picture, 0, kBannerPictureTag);

    stage::Menu* menu = stage::Menu::create();
    menu->setPosition(0, 0);
    trimBanner->addChild(menu, 1, kBannerMenuTag);
    // Three kinds of item come out of the table: repeating ones for rotate and zoom, the lock with
    // its tag, and plain ones. A plain entry that is not the mirror gets the trash handler, so a
    // new plain button needs a case of its own here.
    for (const Button& b : kButtons) {
        const std::string normal = stage::format("ds_tb_%s.png", b.name);
        stage::MenuItemSprite* item = nullptr;
        if (b.repeat != Trim_none) {
            const std::string pressed = stage::format("ds_tb_%s_selected.png", b.name);
            const std::string disabled = stage::format("ds_tb_%s_disabled.png", b.name);
            item = TrimBannerMenuItem::create(normal.c_str(), pressed.c_str(), disabled.c_str(),
                                              b.repeat);
        } else if (normal == kUnlocked) {
            // It starts with the open lock and no pressed picture; refreshLockStatus() sets both
            // once a headdress is attached.
            item = stage::MenuItemSprite::create(
                pictureOrEmpty(kUnlocked), nullptr, nullptr,
                stage::MenuItem::bind(this, &CorePlayView::callBackByLock));
            item->setTag(kLockTag);
        } else {
            auto handler = normal == "ds_tb_mirror.png" ? &CorePlayView::callBackByMirror
                                                        : &CorePlayView::callBackByTrash;
            item = stage::MenuItemSprite::create(
                pictureOrEmpty(normal),
                pictureOrEmpty(stage::format("ds_tb_%s_selected.png", b.name)),
                pictureOrEmpty(stage::format("ds_tb_%s_disabled.png", b.name)),
                stage::MenuItem::bind(this, handler));
        }
        // An item that could not be created is left out, and the others keep their places because
        // each has its own position.
        if (!item) continue;
        item->setPosition(b.at);
        item->setMinimumTouchSize(kFingerSize);
        menu->addChild(item);
    }
    return trimBanner;
}

// The first call builds the banner, hides the tool shelf and slides the banner in. While it is up,
// a further call only points it at another headdress, without sliding or sound.
void CorePlayView::showTrimBanner(HeadDressSprite* headdress) {
    const bool built = trimBanner == nullptr;
    if (built) buildTrimBanner();
    trimBanner->setUserObject(headdress);
    if (headdress) {
        auto* picture = static_cast<stage::Sprite*>(trimBanner->getChildByTag(kBannerPictureTag));
        // This sprite only lends its frame to the one in the banner. If the picture cannot be
        // loaded, the previous one stays.
        stage::Sprite* shown =
            stage::Sprite::create(stage::format(kHeaddressPicture, headdress->getHeaddressIdx()));
        if (picture && shown) picture->setDisplayFrame(shown->displayFrame());
    }
    // Has to follow setUserObject(), because it reads the headdress from there. With a null
    // headdress it leaves the buttons as they are.
    refreshLockStatus();
    if (!built) return;
    toolShelf->setUIShow(false);
    trimBanner->stopAllActions();
    trimBanner->runAction(stage::MoveTo::create(kBannerSlideSeconds, bannerRestingPosition()));
    KPAudio::sound.play("Common:choose_03");
}

void CorePlayView::hiddenTrimBanner() {
    if (!trimBanner) return;
    // Ends a slide-in that may still be running, which would otherwise pull against the move
    // outwards.
    trimBanner->stopAllActions();
    // Its buttons stay silent while it slides away.
    trimBanner->setUserObject(nullptr);
    if (auto* menu = dynamic_cast<stage::Menu*>(trimBanner->getChildByTag(kBannerMenuTag)))
        menu->setEnabled(false);
    // The node stays a child of the layer until the slide is over and then removes itself, so
    // nobody else has to take it away.
    trimBanner->runAction(
        stage::Sequence::create(stage::MoveTo::create(kBannerSlideSeconds, bannerHiddenPosition()),
                                stage::RemoveSelf::create(true)));
    // Forgotten at once, though it is still sliding. A headdress touched within that quarter
    // second therefore gets a new banner instead of the departing one.
    trimBanner = nullptr;
    toolShelf->setUIShow(true);
}

bool CorePlayView::isTouchIntoTrimBanner(stage::Touch* touch) const {
    if (!trimBanner) return false;
    // The bounding box is in the coordinates of the banner's parent, this layer, so the touch is
    // converted to those first. A banner on its way out no longer counts as touched.
    return trimBanner->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

void CorePlayView::callBackByMirror(stage::Ref*) {
    HeadDressSprite* headdress = bannerHeaddress();
    if (!headdress) return;
    headdress->setFlipX(!headdress->isFlipX());
    KPAudio::sound.play("Common:button02");
}

void CorePlayView::callBackByLock(stage::Ref*) {
    HeadDressSprite* headdress = bannerHeaddress();
    if (!headdress) return;
    headdress->setLocked(!headdress->isLocked());
    refreshLockStatus();
    KPAudio::sound.play("Common:button02");
}

// After a deletion the banner moves on to the last headdress in the model's list, and it closes
// when there is none. It also closes when it held no headdress to begin with.
void CorePlayView::callBackByTrash(stage::Ref*) {
    HeadDressSprite* headdress = bannerHeaddress();
    if (headdress) {
        // Cleared before the model removes the headdress, so that bannerHeaddress() cannot return
        // it from here on.
        trimBanner->setUserObject(nullptr);
        // It fades out and goes; nothing may point at it any more.
        if (selectedHeaddress == headdress) selectedHeaddress = nullptr;
        model->removeHeadDress(headdress);
        KPAudio::sound.play("Common:button02");
        stage::Array* list = model->getHeaddressArray();
        // The test comes before the decrement, so a list of 3 is visited as 2, 1, 0, and an empty
        // or missing list ends at once without wrapping the unsigned index.
        for (size_t i = list ? list->count() : 0; i-- > 0;) {
            if (auto* newest = list->at<HeadDressSprite>(i)) {
                // The banner is already up, so this only changes its picture and lock state.
                showTrimBanner(newest);
                return;
            }
        }
    }
    hiddenTrimBanner();
}

void CorePlayView::refreshLockStatus() {
    HeadDressSprite* headdress = bannerHeaddress();
    if (!headdress) return;
    stage::Node* menu = trimBanner->getChildByTag(kBannerMenuTag);
    if (!menu) return;
    const bool locked = headdress->isLocked();
    for (stage::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<stage::MenuItemSprite*>(child);
        if (!item) continue;
        // The lock itself stays enabled while the headdress is locked, otherwise it could not be
        // opened again. Its pressed picture shows the state that the tap will lead to.
        if (item->getTag() == kLockTag) {
            item->setNormalImage(pictureOrEmpty(locked ? kLocked : kUnlocked));
            item->setSelectedImage(pictureOrEmpty(locked ? kUnlocked : kLocked));
        } else {
            // A locked headdress cannot be mirrored, turned, zoomed or deleted from the banner.
            item->setEnabled(!locked);
        }
    }
}
