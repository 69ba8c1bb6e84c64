/*
 * Builds the room in init(), then runs it from three sources: button taps, a repeating guide timer
 * and the calls of its two delegates. The level list and the photo view share one child tag, and
 * its presence blocks a second popup and pauses the guide. The ways out, free play and home, go
 * through leaveTo(), which sets a flag that stops later taps from opening or leaving anything. The
 * guide's index lives in GuideHander, so the timer advances it there, and the tap handlers read it
 * to drop a sparkle whose hint was taken.
 */
#include "game/app/StartScene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/photos/PhotoView.h"
#include "game/photos/PhotosLocationHander.h"
#include "game/play/CheckPointOption.h"
#include "game/play/GuideHander.h"
#include "game/sound/KPAudio.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainLayers.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/SpringMenuItem.h"

namespace {

// Seconds for one side of the sparkle's path; a full round of four sides takes 2 seconds.
constexpr float kGuideMove = 0.5f;

// Picks a picture by the device's language: "ss_free" becomes "ss_free_cn.png" in Chinese and
// "ss_free.png" in every other language.
std::string localised(const char* stem) {
    const bool chinese = stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
    return std::string(stem) + (chinese ? "_cn.png" : ".png");
}

// The guide's sparkle, going round the four corners for ever.
stage::ParticleSystem* sparkleGoingRound(const stage::Point (&corner)[4]) {
    stage::ParticleSystem* sparkle = stage::ParticleSystem::create("guide.plist");
    if (!sparkle) return nullptr;
    sparkle->setPosition(corner[0]);
    auto leg = [](const stage::Point& to) { return stage::MoveTo::create(kGuideMove, to); };
    sparkle->runAction(stage::RepeatForever::create(
        stage::Sequence::create(leg(corner[1]), leg(corner[2]), leg(corner[3]), leg(corner[0]))));
    return sparkle;
}

}  // namespace

// Gives the frame's place in the layer's coordinates. Frames count from 1, and any index outside 1
// to 4 gets the rectangle of frame 5.
stage::Rect StartScene::getFrameRectWithIdx(int i) {
    switch (i) {
        case 1:
            return {163, 781, 98, 116};
        case 2:
            return {123, 574, 124, 144};
        case 3:
            return {301, 612, 168, 200};
        case 4:
            return {511, 780, 98, 116};
        default:
            return {529, 568, 122, 142};
    }
}

stage::Sprite* StartScene::getPhotoWithFrameIdx(int i) {
    const std::string photo = PhotosLocationHander::getPhotoNameWithFrameIdx(i);
    if (!photo.empty()) {
        if (stage::Sprite* sprite = stage::Sprite::create(photo)) return sprite;
        stage::log("StartScene: picture of frame %d does not load, showing its default", i);
    }
    // Reached with no stored photo or with one that fails to load. The clamp keeps the file name
    // within the five defaults: 0 gives picture 1, 9 gives picture 5.
    return pictureOrEmpty(stage::format("phv_defFrame%d.jpg", std::clamp(i, 1, 5)));
}

bool StartScene::init() {
    if (!Layer::init()) return false;
    mainMenu = MainMenu::createWithShowCamera(false);
    if (mainMenu) {
        mainMenu->setDelegate(this);
        addChild(mainMenu, 55);
    }
    addPhotoFrames();
    const stage::Rect visible = stage::Director::getInstance()->getVisibleRect();
    wall = pictureOrEmpty("ss_bg.png");
    wall->setPosition(visible.center());
    addChild(wall, 2);
    addModeButtons();

    // Comes after the wall and the mode buttons are made, since the opening reads the wall's box
    // and fades the buttons' menu. With the level list requested, the opening is skipped and the
    // list appears after one second.
    if (openLevelSelect)
        scheduleOnce([this](float) { showCPO(); }, "StartScene::showCPO", 1.0f);
    else
        playOpening();

    guideSparkle = nullptr;
    schedule([this](float) { guideTimer(); }, "StartScene::guide", kGuideEvery,
             stage::Node::kRepeatForever, kGuideFirst);
    showAntiAddictionTip(this);
    return true;
}

// Fills a menu at z 1, behind the wall picture at z 2. Each button carries its frame number as its
// tag, which openPhotos() and onPhotoViewClose() use to tell the frames apart.
void StartScene::addPhotoFrames() {
    photoMenu = stage::Menu::create();
    photoMenu->setPosition(0, 0);
    addChild(photoMenu, 1);
    for (int i = 1; i <= PhotosLocationHander::kFrames; ++i) {
        SpringMenuItem* item = SpringMenuItem::createSpringMenuItem(
            getPhotoWithFrameIdx(i), this, &StartScene::openPhotos, false,
            SpringMenuItem::kButtonInterval, false);
        item->setTag(i);
        const stage::Rect frame = getFrameRectWithIdx(i);
        const stage::Size own = item->getContentSize();
        // The larger ratio makes the photo cover its frame without distortion. A 200 x 200 picture
        // in frame 1 (98 x 116) has ratios 0.49 and 0.58, so it is drawn at 116 x 116. The size
        // check avoids dividing by zero.
        if (own.width > 0 && own.height > 0)
            item->setScale(std::max(frame.size.width / own.width, frame.size.height / own.height));
        // Hung by the middle of its top edge, so whatever exceeds the frame spreads to both sides
        // and downwards.
        item->setAnchorPoint({0.5f, 1});
        item->setPosition(frame.getMidX(), frame.getMaxY());
        photoMenu->addChild(item);
    }
}

void StartScene::addModeButtons() {
    const stage::Point centre = stage::Director::getInstance()->getVisibleRect().center();
    freeButton = SpringMenuItem::createSpringMenuItem(pictureOrEmpty(localised("ss_free")), this,
                                                      &StartScene::freePlay, true,
                                                      SpringMenuItem::kButtonInterval, true);
    freeButton->setPosition(centre + stage::Point(-200, -180));
    copyButton = SpringMenuItem::createSpringMenuItem(pictureOrEmpty(localised("ss_copy")), this,
                                                      &StartScene::showCPO, true,
                                                      SpringMenuItem::kButtonInterval, false);
    copyButton->setPosition(centre + stage::Point(200, -180));
    modeMenu = stage::Menu::create({freeButton, copyButton});
    modeMenu->setPosition(0, 0);
    addChild(modeMenu, 3);
}

// Opens the room through a mask that grows from the top middle of the wall, while the mode buttons
// fade in over the same 1.5 seconds.
void StartScene::playOpening() {
    // Without cascading, the menu's opacity would not reach the buttons inside it.
    modeMenu->setCascadeOpacityEnabled(true);
    modeMenu->setOpacity(0);
    modeMenu->runAction(stage::FadeIn::create(1.5f));
    const stage::Rect box = wall->boundingBox();
    stage::Sprite* mask = pictureOrEmpty("ss_mask.png");
    mask->setAnchorPoint({0.5f, 1});
    mask->setPosition(box.getMidX(), box.getMaxY());
    mask->setScale(4.5f);
    addChild(mask, 99);
    // The mask removes itself after 2 seconds: 1.5 of growing and 0.5 of fading.
    mask->runAction(stage::Sequence::create(stage::ScaleTo::create(1.5f, 144),
                                            stage::FadeOut::create(0.5f),
                                            stage::RemoveSelf::create()));
}

void StartScene::onEnter() {
    Layer::onEnter();
    KPAudio::sound.playMusic("BGM:mainPage");
    if (openLevelSelect) return;
    KPAudio::sound.play("Main:002");
    KPAudio::sound.play("Main:009");
}

// Clears the pointer along with the node, so a later call finds null instead of a removed sparkle.
void StartScene::removeSparkle() {
    if (!guideSparkle) return;
    guideSparkle->removeFromParent();
    guideSparkle = nullptr;
}

// Moves the hint on by one step: takes away the old sparkle, picks the next target, then sends a
// new sparkle round it and plays two sounds.
void StartScene::guideTimer() {
    // Returns before the index advances, so the hint resumes where it stopped once the popup is
    // gone.
    if (getChildByTag(kPopupTag)) return;
    removeSparkle();
    // The value handed back, not the sum passed in, decides the target: 0 the level list button, 1
    // free play, anything else a photo frame.
    const int g = GuideHander::setGuideIdx(GuideHander::getGuideIdx() + 1);
    stage::Rect box;
    stage::Point corner[4];
    const char* sounds[2];
    if (g == 0 || g == 1) {
        box = (g == 0 ? copyButton : freeButton)->boundingBox();
        // The path runs inside the button's box by uneven margins. For the level list button, a
        // box from x 100 to 400 gives a path from 130 to 345.
        const float left = g == 0 ? 30 : 60;
        const float right = g == 0 ? 55 : 35;
        corner[0] = {box.getMinX() + left, box.getMinY() + 25};
        corner[1] = {box.getMaxX() - right, box.getMinY() + 25};
        corner[2] = {box.getMaxX() - right, box.getMaxY() - 35};
        corner[3] = {box.getMinX() + left, box.getMaxY() - 35};
        sounds[0] = g == 0 ? "Main:011" : "Main:010";
        sounds[1] = g == 0 ? "Main:005" : "Main:008";
    } else {
        // Any of frames 1 to 5, drawn anew each time, so the hint may stay on the same frame twice
        // running.
        box = getFrameRectWithIdx(1 + std::rand() % 5);
        corner[0] = {box.getMinX(), box.getMinY()};
        corner[1] = {box.getMaxX(), box.getMinY()};
        corner[2] = {box.getMaxX(), box.getMaxY()};
        corner[3] = {box.getMinX(), box.getMaxY()};
        sounds[0] = "Main:012";
        sounds[1] = "Main:006";
    }
    if (stage::ParticleSystem* sparkle = sparkleGoingRound(corner)) {
        guideSparkle = sparkle;
        addChild(sparkle, 8);
    }
    KPAudio::sound.play(sounds[0]);
    KPAudio::sound.play(sounds[1]);
}

void StartScene::showCPO(stage::Ref*) {
    if (getChildByTag(kPopupTag) || leaving) return;
    CheckPointOption* list = CheckPointOption::create();
    if (!list) return;
    addChild(list, kLevelListZ, kPopupTag);
    // The player has just followed this hint, so its sparkle goes at once; a sparkle pointing
    // elsewhere stays.
    if (guideSparkle && GuideHander::getGuideIdx() == 0) removeSparkle();
}

void StartScene::openPhotos(stage::Ref* sender) {
    auto* item = dynamic_cast<stage::Node*>(sender);
    if (!item || getChildByTag(kPopupTag) || leaving) return;
    PhotoView* view = PhotoView::createWithFrameIdx(item->getTag());
    if (!view) return;
    view->delegate = this;
    addChild(view, kPhotoViewZ, kPopupTag);
    if (guideSparkle && GuideHander::getGuideIdx() == 2) removeSparkle();
}

// Takes over `next` from the caller: it is either passed to the curtain or released here when no
// curtain can be had or the room is already being left.
void StartScene::leaveTo(stage::Layer* next, bool showBanner) {
    LoadingLayer* curtain = next && !leaving ? LoadingLayer::create() : nullptr;
    if (!curtain) {
        if (next) next->release();
        return;
    }
    leaving = true;
    curtain->setCurrentAndNextLayer(this, next, showBanner);
}

void StartScene::freePlay(stage::Ref*) {
    // Checked before the advertisement is requested and the next layer built, so a second tap
    // causes neither.
    if (leaving) return;
    JNICommon::showInterstitial(1);
    leaveTo(MainLayers::make(MainLayers::Kind::PlayView, MainLayers::kFreePlay), true);
    KPAudio::sound.play("Main:004");
}

void StartScene::callBackForHome() {
    if (leaving) return;
    JNICommon::showInterstitial(1);
    leaveTo(MainLayers::make(MainLayers::Kind::Home), false);
}

void StartScene::onPhotoViewClose(int frameIdx, bool changed) {
    if (!changed) return;
    // Finds the button by the tag set in addPhotoFrames() and swaps only its picture, leaving the
    // button in place.
    auto* item = dynamic_cast<SpringMenuItem*>(photoMenu->getChildByTag(frameIdx));
    if (!item) {
        stage::log("StartScene: no frame button %d", frameIdx);
        return;
    }
    item->setNormalImage(getPhotoWithFrameIdx(frameIdx));
    if (stage::ParticleSystem* effect = stage::ParticleSystem::create("changePhoto.plist")) {
        effect->setAutoRemoveOnFinish(true);
        // The button's box is in its menu's coordinates; the menu sits at (0, 0), so the layer can
        // use them directly.
        effect->setPosition(item->boundingBox().center());
        addChild(effect, 60);
    }
    KPAudio::sound.play("Main:007");
}

void StartScene::keyBackClicked() {
    // While a popup is open, the back key does not leave the room.
    for (stage::Node* child : getChildren())
        if (dynamic_cast<PhotoView*>(child) || dynamic_cast<CheckPointOption*>(child)) return;
    callBackForHome();
    KPAudio::sound.play("Common:button02");
}
