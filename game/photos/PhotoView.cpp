/*
 * Builds the panel of one wall frame, lets a waiting picture be dragged from the tray onto the
 * large one, and reports the result when it closes. The pictures come from the store through
 * PhotosLocationHander; each tray sprite remembers its slot and its resting place. A touch picks a
 * sprite up, moves it and lets it go, and the release runs an action sequence that either hangs
 * the picture or slides it back. The busy flag spans that sequence, so one picture moves at a
 * time. Closing goes through a single path that tells the delegate once.
 */
#include "game/photos/PhotoView.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/photos/PhotoSprite.h"
#include "game/photos/PhotoViewDelegate.h"
#include "game/photos/PhotosLocationHander.h"
#include "game/sound/KPAudio.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

// Resting tray photos use orders 10 to 15, so a dragged one at 55 passes over all of them and the
// close button, and the particles at 66 show over it.
constexpr int kDraggedZ = 55;
constexpr int kEffectZ = 66;
constexpr float kDropSeconds = 0.25f;
constexpr float kReturnSeconds = 0.5f;
const stage::Color3B kPressedTint{200, 200, 200};

// The position is in the parent's coordinates. An effect file that does not load adds nothing, and
// a finished effect removes itself, so no caller keeps a pointer to it.
void addParticles(stage::Node* parent, const char* file, stage::Point at) {
    stage::ParticleSystem* effect = stage::ParticleSystem::create(file);
    if (!effect) return;
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(at);
    parent->addChild(effect, kEffectZ);
}

}  // namespace

// Null when the frame number is out of range or the dialog cannot be set up. Otherwise the view is
// autoreleased, so the caller has to add it to a parent or retain it.
PhotoView* PhotoView::createWithFrameIdx(int frameIdx) {
    auto* view = new PhotoView();
    if (!view->initWithFrameIdx(frameIdx)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// Also runs for a view whose init failed, since createWithFrameIdx deletes it.
PhotoView::~PhotoView() {
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

bool PhotoView::initWithFrameIdx(int frame) {
    // Checked before anything is built or played, so a refused number has no effect beyond the log
    // line.
    if (frame < 1 || frame > PhotosLocationHander::kFrames) {
        stage::log("PhotoView: no frame %d", frame);
        return false;
    }
    if (!initDialog()) return false;
    frameIdx = frame;
    // Has to come before the popup sound, which it would otherwise cut off.
    KPAudio::sound.stopAll();
    KPAudio::sound.play("Common:popup");
    setKeypadEnabled(true);

    const stage::Rect visible = stage::Director::getInstance()->getVisibleRect();
    panel = pictureOrEmpty("phv_bg.png");
    panel->setPosition(visible.center());
    addChild(panel, 1);

    // A picture that is gone or does not decode leaves the frame's default picture.
    const std::string photo = PhotosLocationHander::getPhotoNameWithFrameIdx(frameIdx);
    framePicture = photo.empty() ? nullptr : stage::Sprite::create(photo);
    if (!framePicture) framePicture = pictureOrEmpty(stage::format("phv_defFrame%d.jpg", frameIdx));
    framePicture->setPosition(kFramePictureAt);
    // The lowest order on the panel: the tray, the close button, the photos and the effects are
    // all added above it.
    panel->addChild(framePicture, -1);

    // Needs the panel, and sets the count that openEffect later reads to choose its sound.
    addTray();

    SpringMenuItem* close = SpringMenuItem::createSpringMenuItem(
        pictureOrEmpty("phv_close.png"), this, &PhotoView::hidden, true, kButtonInterval, false);
    close->setPosition(560, 790);
    stage::Menu* menu = stage::Menu::create({close});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kTouchPriority);
    panel->addChild(menu, 8);

    // Once it stands still the panel's own picture (2 MB) gives way to the
    // pixels of it the frame shows; what is on it stays live.
    popIn({stage::CallFunc::create([this] { ShownPicture::shrinkOwnPicture(panel); })});
    // Its sparkle and sound half a second after the pop-in, timed from the
    // tap: the frames the view waits for its pictures do not delay them.
    runAction(stage::Sequence::create(stage::DelayTime::create(kPopSeconds + 0.5f),
                                      stage::CallFunc::create(this, &PhotoView::openEffect)));
    return true;
}

// Lays out the waiting pictures that load, three to a row, or shows a tip when there are none.
// Empty slots and pictures that fail leave no gap, because places follow count and not the slot
// number.
void PhotoView::addTray() {
    count = 0;
    stage::Sprite* tray = nullptr;
    for (int slot = 1; slot <= PhotosLocationHander::kWaitSlots; ++slot) {
        const std::string file = PhotosLocationHander::getPhotoNameWithWaitIdx(slot);
        if (file.empty()) continue;
        PhotoSprite* photo = PhotoSprite::create(file.c_str(), slot);
        if (!photo) {
            stage::log("PhotoView: waiting picture %s does not load, skipped", file.c_str());
            continue;
        }
        // Made with the first picture that loads, so an empty tray never lies under the tip.
        if (!tray) {
            tray = pictureOrEmpty("phv_waitFrame.png");
            tray->setPosition(kTrayAt);
            panel->addChild(tray, 1);
        }
        const float width = photo->boundingBox().size.width;
        // Every photo ends up 92 wide: one 368 wide gets scale 0.25. A zero width is left alone to
        // avoid dividing by it.
        if (width > 0) photo->setScale(kTrayPhotoWidth / width);
        const stage::Rect box = tray->boundingBox();
        // Measured from the tray's top left corner, with y going up. The fifth photo has count 4,
        // so column 1 and row 1: 177 to the right and 194.5 down.
        photo->homePosition =
            stage::Point(box.getMinX(), box.getMaxY()) +
            stage::Point(49.5f + (count % 3) * 127.5f, -(60.5f + (count / 3) * 134));
        photo->homeZ = count + 10;
        photo->setPosition(photo->homePosition);
        panel->addChild(photo, photo->homeZ);
        ++count;
    }
    if (count > 0) return;
    stage::Sprite* tipFrame = pictureOrEmpty("phv_tipFrame.png");
    tipFrame->setPosition(kTrayAt);
    panel->addChild(tipFrame, 1);
    const bool chinese = stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
    stage::Sprite* tip = pictureOrEmpty(chinese ? "phv_tip_cn.png" : "phv_tip.png");
    tip->setPosition(kTrayAt);
    panel->addChild(tip, 2);
}

void PhotoView::openEffect() {
    KPAudio::sound.play(count > 0 ? "Setphoto:002" : "Setphoto:001");
    KPAudio::sound.play("Common:sfx01");
    addParticles(panel, "openPhoto.plist", {302, 710});
}

bool PhotoView::touchBegan(stage::Touch* touch) {
    // Returns true in every case, so the touch is claimed even while a photo is sliding or the
    // view is closing. With dragged left null, the move and end handlers then do nothing.
    dragged = nullptr;
    if (busy || isClosing()) return true;
    const stage::Point at = panel->convertTouchToNodeSpace(touch);
    const auto& children = panel->getChildren();
    // Goes through the children from last to first and stops at the first photo under the finger,
    // so overlapping photos never get picked up together.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* photo = dynamic_cast<PhotoSprite*>(*it);
        if (!photo || !photo->boundingBox().containsPoint(at)) continue;
        dragged = photo;
        photo->setColor(kPressedTint);
        panel->reorderChild(photo, kDraggedZ);
        KPAudio::sound.play("Setphoto:003");
        break;
    }
    return true;
}

void PhotoView::touchMoved(stage::Touch* touch) {
    const stage::Point delta = touch->getDelta();
    // A touch that has not really moved must not make the photo jump to the finger's position.
    if (delta.x == 0 && delta.y == 0) return;
    if (dragged) dragged->setPosition(panel->convertTouchToNodeSpace(touch));
}

// Also reached from touchCancelled, so an interrupted drag ends by the same rules as a release.
void PhotoView::touchEnded(stage::Touch*) {
    if (!dragged) return;
    PhotoSprite* photo = dragged;
    dragged = nullptr;
    photo->setColor(stage::Color3B{255, 255, 255});
    // Stays set until notPhotoAction runs at the end of either sequence; touchBegan picks nothing
    // up meanwhile.
    busy = true;
    photo->stopAllActions();
    // The photo's own position decides, not its edges: x from 94 to 514 and y from 345 to 767, in
    // panel coordinates.
    if (kDropArea.containsPoint(photo->getPosition())) {
        // The order matters: waitToFrame reads the photo's slot and texture, so the photo may be
        // removed only after it.
        photo->runAction(stage::Sequence::create(
            stage::MoveTo::create(kDropSeconds, framePicture->getPosition()),
            stage::CallFunc::create(this, &PhotoView::waitToFrame),
            stage::CallFunc::create(this, &PhotoView::notPhotoAction),
            stage::RemoveSelf::create()));
        KPAudio::sound.play("Setphoto:005");
    } else {
        // The photo keeps its raised order while it slides, passing over its neighbours, and drops
        // to its own order once home.
        photo->runAction(
            stage::Sequence::create(stage::MoveTo::create(kReturnSeconds, photo->homePosition),
                                    stage::CallFunc::create(this, &PhotoView::resetZ),
                                    stage::CallFunc::create(this, &PhotoView::notPhotoAction)));
        KPAudio::sound.play("Setphoto:004");
    }
}

void PhotoView::waitToFrame(stage::Node* node) {
    auto* photo = dynamic_cast<PhotoSprite*>(node);
    if (!photo) return;
    changed = true;
    // The store empties this slot without packing the others, so the slot numbers held by the
    // remaining tray photos stay right.
    PhotosLocationHander::moveWaitToFrame(photo->slot, frameIdx);
    // Takes over the texture and its rectangle but not the tray photo's reduced scale.
    framePicture->setTexture(photo->getTexture());
    framePicture->setTextureRect(photo->getTextureRect());
    addParticles(panel, "donePhoto.plist", {302, 560});
}

void PhotoView::resetZ(stage::Node* node) {
    if (auto* photo = dynamic_cast<PhotoSprite*>(node)) panel->reorderChild(photo, photo->homeZ);
}

void PhotoView::notPhotoAction() {
    busy = false;
}

// The close button and the back key both end here; startClosing lets only the first call through.
void PhotoView::hidden(stage::Ref*) {
    if (!startClosing()) return;
    setKeypadEnabled(false);
    KPAudio::sound.play("Common:close");
    JNICommon::showInterstitial(0);
    // Cleared before the call, so the listener hears of the closing once even if it calls back
    // into the view.
    if (PhotoViewDelegate* listener = delegate) {
        delegate = nullptr;
        listener->onPhotoViewClose(frameIdx, changed);
    }
    popOut();
}
