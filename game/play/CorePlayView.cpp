/*
 * Runs the hair-styling screen, either free (a negative level) or copying a level's target look.
 * The level must be set before init, because the model's skin, the shelf's tools and the done
 * button's action are chosen from it. While styling is true, touches pick up ornaments on the
 * model, drag them and throw away those dropped off the hair. Done ends styling for good,
 * celebrates, and after a pause leads home in free mode or to the result view for a level, whose
 * best star count is stored for the level select.
 */
#include "game/play/CorePlayView.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Scalar.h"
#include "engine/base/StringFormat.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/model/HeadDressSprite.h"
#include "game/play/GuideHander.h"
#include "game/play/OutputConfirm.h"
#include "game/play/PlayScreens.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolsScrollView.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

constexpr const char* kAdNotification = "ADMOB_NOTIFICATION";
constexpr float kDoneInset = 20;
constexpr float kFreeDoneDelay = 1.0f;
constexpr float kLevelDoneDelay = 2.0f;
constexpr float kDoneFadeSeconds = 1.0f;
constexpr uint8_t kOffHairOpacity = 125;

}  // namespace

CorePlayView::~CorePlayView() {
    // The observer's lambda holds a bare this, so it has to be taken off before the object goes.
    stage::NotificationCenter::getInstance()->removeObserver(this, kAdNotification);
}

ModelSkin CorePlayView::changeToSkin(int level) {
    switch (level) {
        case 1:
        case 4:
        case 9:
            return ModelSkinTan;
        case 2:
        case 6:
        case 8:
        case 13:
        case 14:
            return ModelSkinDark;
        // Free mode's negative level lands here too, so its model is fair.
        default:
            return ModelSkinFair;
    }
}

ToolsScrollMode CorePlayView::changeToTsMode() const {
    if (level < 0) return ToolsScrollModeFree;
    // The bands match the level select's pages of six: levels 0 to 5, 6 to 11, and 12 onwards.
    if (level <= 5) return ToolsScrollModeEarly;
    if (level <= 11) return ToolsScrollModeMiddle;
    return ToolsScrollModeLate;
}

bool CorePlayView::init() {
    if (!Layer::init()) return false;
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size size = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();

    targetTipView = nullptr;
    background = pictureOrEmpty(kBackgroundFile);
    background->setPosition(origin.x + size.width * 0.5f, origin.y + size.height * 0.5f);
    addChild(background, 0);

    model = ModelSprite::createWithSkin(changeToSkin(level));
    if (!model) return false;
    // Half the model's height above the visible bottom, so that it stands on the screen's edge, 15
    // units right of centre.
    model->setPosition(size.width * 0.5f + origin.x + 15,
                       origin.y + model->getBoundingBox().size.height * 0.5f);
    addChild(model, kModelZ);
    if (level >= 0) model->setDefaultEyelashWithCopymode();

    mainMenu = MainMenu::createWithShowCamera(true);
    if (!mainMenu) return false;
    mainMenu->setDelegate(this);
    addChild(mainMenu, kMainMenuZ);

    toolShelf = ToolsScrollView::create();
    if (!toolShelf) return false;
    toolShelf->setupWithMode(changeToTsMode());
    // The shelf works on both the menu and the model, which is why it is built after them.
    toolShelf->setRef(mainMenu, model);
    addChild(toolShelf, kShelfZ);

    trimBanner = nullptr;
    stage::NotificationCenter::getInstance()->addObserver(
        this, kAdNotification, [this](stage::Ref* object) { admobNotification(object); });
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    stars = 0;

    doneMenu = stage::Menu::create();
    doneMenu->setPosition(0, 0);
    addChild(doneMenu, kDoneMenuZ);
    buildDoneButton();
    // Without a done button the styling could not be finished, so the screen counts as failed.
    return doneButton != nullptr;
}

void CorePlayView::onEnter() {
    Layer::onEnter();
    // Where the frame has fewer pixels than the picture (a small screen), the
    // background keeps only those; the photo asks for the whole picture again.
    ShownPicture::shrink(background);
    KPAudio::sound.playMusic("BGM:hair");
}

void CorePlayView::buildDoneButton() {
    const bool chinese = stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
    const bool freeMode = changeToTsMode() == ToolsScrollModeFree;
    doneButton = SpringMenuItem::createSpringMenuItem(
        pictureOrEmpty(chinese ? "cpv_done_cn.png" : "cpv_done.png"), this,
        freeMode ? &CorePlayView::freeModeDone : &CorePlayView::checkPoint, true,
        SpringMenuItem::kButtonInterval, false);
    if (!doneButton) return;
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size size = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    const stage::Size box = doneButton->getBoundingBox().size;
    // The inset is measured to the button's edge, not its centre: a button 100 wide has its centre
    // 20 + 50 = 70 from the right side.
    doneButton->setPosition(origin.x + size.width - kDoneInset - box.width * 0.5f,
                            origin.y + size.height - kDoneInset - box.height * 0.5f);
    doneButton->setOpacity(0);
    doneMenu->addChild(doneButton);
    if (OutputConfirm::authorMode) {
        // Authors only: writes the look on the model as a level.
        auto* exportButton =
            stage::MenuItemFont::create("Export", [this](stage::Ref*) { outputModelInfo(); });
        exportButton->setPosition(origin.x + size.width * 0.5f, origin.y + size.height - 40);
        exportButton->setColor(stage::Color3B{120, 40, 120});
        doneMenu->addChild(exportButton);
    }

    // With the one-second fade added, the button is fully shown after 2 s in free mode and 3 s in
    // a level.
    const float delay = freeMode ? kFreeDoneDelay : kLevelDoneDelay;
    doneButton->runAction(
        stage::Sequence::create(stage::DelayTime::create(delay),
                                stage::CallFunc::create(this, &CorePlayView::playDoneShowSound),
                                stage::FadeIn::create(kDoneFadeSeconds)));
    // Free mode has no target to copy, so it stops here and targetTipView stays null; other
    // methods test it before use.
    if (freeMode) {
        mainMenu->changeMenuStatus(true);
        KPAudio::sound.play("Freemode:001");
        GuideHander::setPlayed(false);
        return;
    }
    targetTipView = PlayScreens::get().createTargetTipView(level);
    if (targetTipView) addChild(targetTipView, kTargetZ);
    KPAudio::sound.play("Copymode:000");
    GuideHander::setPlayed(true);
}

void CorePlayView::playDoneShowSound() {
    KPAudio::sound.play("Common:button04");
}

// --- touches ------------------------------------------------------------------------

bool CorePlayView::touchBegan(stage::Touch* touch) {
    // Refused once the look is final, and over the trim banner, so that a tap there does not also
    // pick up an ornament beneath it.
    if (!styling || isTouchIntoTrimBanner(touch)) return false;
    if (toolShelf && toolShelf->isDragging()) return false;
    selectedHeaddress = model->getTouchedHeaddress(model->convertToNodeSpace(touch->getLocation()));
    if (!selectedHeaddress) {
        // A touch that meets no ornament puts the banner away.
        hiddenTrimBanner();
        return false;
    }
    // A flash still running from an earlier tap is dropped first. The new one ends at 255, so the
    // ornament gets its full colour back even if the old flash was cut off halfway.
    selectedHeaddress->stopAllActions();
    selectedHeaddress->runAction(
        stage::Sequence::create(stage::TintTo::create(kTintSeconds, 180, 180, 180),
                                stage::TintTo::create(kTintSeconds, 255, 255, 255)));
    showTrimBanner(selectedHeaddress);
    return true;
}

void CorePlayView::touchMoved(stage::Touch* touch) {
    const stage::Point delta = touch->getDelta();
    if (delta.x == 0 && delta.y == 0) return;
    HeadDressSprite* headdress = liveSelectedHeaddress();
    if (!headdress || headdress->isLocked()) return;
    headdress->setPosition(headdress->getPosition() + delta);
    // Fading off the hair warns the player that letting go here will throw the ornament away, as
    // touchEnded does.
    headdress->setOpacity(model->isInHairBySprite(headdress) ? 255 : kOffHairOpacity);
}

void CorePlayView::touchEnded(stage::Touch*) {
    HeadDressSprite* headdress = liveSelectedHeaddress();
    // A locked ornament stays where it is; one resting in the hair is kept.
    if (!headdress || headdress->isLocked() || model->isInHairBySprite(headdress)) return;
    callBackByTrash();
}

// Looks the selection up in the model's current list and forgets it when it is not there, so
// callers get a current ornament or null. Moves and the end of a touch go through here instead of
// using selectedHeaddress directly.
HeadDressSprite* CorePlayView::liveSelectedHeaddress() {
    // The model may have let it go meanwhile (too many ornaments, a clean-up).
    stage::Array* list = model ? model->getHeaddressArray() : nullptr;
    if (selectedHeaddress && !(list && list->containsObject(selectedHeaddress)))
        selectedHeaddress = nullptr;
    return selectedHeaddress;
}

// --- ending the styling ---------------------------------------------------------------

// What both kinds of done do first: the look is final from here on.
void CorePlayView::endStyling() {
    // Nothing below turns this back on. It stops new touches in touchBegan and makes a second tap
    // on done return early, so the finish runs once.
    styling = false;
    hiddenTrimBanner();
    selectedHeaddress = nullptr;
    toolShelf->cancleSelToolAction();
    setTouchEnabled(false);
    toolShelf->setTouchEnabled(false);
    showMenus(false);
    toolShelf->setUIShow(false);
}

void CorePlayView::celebrate() {
    stage::ParticleSystem* confetti = stage::ParticleSystem::create("done.plist");
    // The confetti is decoration: if it cannot be loaded, the finish goes on without it.
    if (!confetti) return;
    confetti->setAutoRemoveOnFinish(true);
    const stage::Rect box = model->getBoundingBox();
    confetti->setPosition(box.getMidX(), box.getMidY());
    addChild(confetti, kCelebrationZ);
}

void CorePlayView::freeModeDone(stage::Ref*) {
    if (!styling) return;
    endStyling();
    celebrate();
    // Silence comes first; after the two plays it would cut them off as well.
    KPAudio::sound.stopAll();
    KPAudio::sound.play("Freemode:002");
    KPAudio::sound.play("Princess_Rating:001");
    // The wait leaves time for the confetti. If the back key has already led home by then,
    // callBackForHome's leaving flag makes this call do nothing.
    scheduleOnce([this](float) { callBackForHome(); }, "CorePlayView::home", kDoneAfter);
}

void CorePlayView::checkPoint(stage::Ref*) {
    if (!styling) return;
    endStyling();
    PlayScreens& screens = PlayScreens::get();
    if (targetTipView) {
        // Marked busy before it is hidden, so the back key does not try to shrink a target the
        // player no longer sees.
        screens.setTargetBusy(targetTipView, true);
        targetTipView->setVisible(false);
    }
    celebrate();
    // Scored after endStyling, when the player can no longer change the look.
    stars = screens.checkPointResult(model, level);
    // CheckPointItem::storedStars reads this same key, so the two formats must change together.
    // The first star stored here is what opens the level's tile without a mask and moves the
    // pulsing tile on to the next level.
    const std::string key = stage::format("checkPointItem_%d_starCount", level);
    stage::UserDefault* store = stage::UserDefault::getInstance();
    // Keeps the best result: with 2 stored, a 3 is written and a 1 is not. A first try with no
    // stars writes nothing, since a missing value reads as 0.
    if (stars > store->getIntegerForKey(key.c_str(), 0)) {
        store->setIntegerForKey(key.c_str(), stars);
        store->flush();
    }
    KPAudio::sound.stopAll();
    KPAudio::sound.play("Freemode:002");
    KPAudio::sound.play(stars < 1 ? "Princess_Rating:002" : "Princess_Rating:001");
    scheduleOnce([this](float) { showResult(); }, "CorePlayView::result", kDoneAfter);
}

void CorePlayView::showResult() {
    if (stage::Node* result = PlayScreens::get().createResultView(level, stars, model))
        addChild(result, kResultZ);
}

void CorePlayView::callBackForHome() {
    // The celebration's own home and a back key may both ask: leave once.
    if (leaving) return;
    leaving = true;
    JNICommon::showInterstitial(1);
    stage::Layer* next = PlayScreens::get().createHomeLayer();
    LoadingLayer* curtain = next ? LoadingLayer::create() : nullptr;
    if (curtain) {
        curtain->setCurrentAndNextLayer(this, next, false);
    } else if (next) {
        // No curtain took the home layer over, so its reference is given up here.
        next->release();
    }
}

void CorePlayView::showMenus(bool show) {
    mainMenu->setVisible(show);
    doneMenu->setVisible(show);
}

void CorePlayView::admobNotification(stage::Ref* object) {
    auto* value = dynamic_cast<stage::Integer*>(object);
    if (!value) return;
    // A value of 1 lowers both menus by the banner's height and 2 puts them back; other values
    // change nothing. The done menu's position is set outright, so a repeated 1 does not push it
    // down twice.
    if (value->getValue() == 1) {
        const float height = JNICommon::getAdomHeight();
        mainMenu->moveDownMenu(height);
        doneMenu->setPosition(0, -height);
    } else if (value->getValue() == 2) {
        mainMenu->moveDownMenu(0);
        doneMenu->setPosition(0, 0);
    }
}

void CorePlayView::keyBackClicked() {
    PlayScreens& screens = PlayScreens::get();
    // One press does one thing, in this order: a child that handles the key takes it, then an
    // enlarged target is shrunk, and failing both the screen goes home.
    for (stage::Node* child : getChildren())
        if (screens.handlesBackKey(child)) return;
    if (targetTipView && screens.isTargetEnlarged(targetTipView)) {
        // While the target is busy the press is swallowed, so it neither starts a second change
        // nor leaves the screen.
        if (!screens.isTargetBusy(targetTipView)) screens.switchTargetToReduce(targetTipView);
        return;
    }
    callBackForHome();
    KPAudio::sound.play("Common:button02");
}
