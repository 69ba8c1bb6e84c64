/*
 * Builds the card that closes a level, then plays its effects on timers. initWithStars lays out
 * the card and its buttons and schedules either the star show or the losing sound;
 * setContrastModel must follow it, since it uses the card and the level number to add the target
 * and a rendered picture of the model. On a win the background music is muted and later stepped
 * back up, and the destructor sets it to full volume whatever stage that has reached. Both buttons
 * leave through leaveTo, which lets one departure through.
 */
#include "game/play/ReulstView.h"

#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/model/ModelSprite.h"
#include "game/sound/KPAudio.h"
#include "game/sound/KPUtils.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainLayers.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

constexpr float kCanvasWidth = 768;
constexpr float kCanvasHeight = 1152;
constexpr float kPictureScale = 0.4f;
constexpr float kTargetPictureWidth = 384;
const stage::Point kTargetAt{182, 265};
const stage::Point kSnapshotAt{420, 265};
const stage::Point kStarAt[3] = {{191.5f, 552.5f}, {294.5f, 587.5f}, {407, 555}};

std::string localised(const char* stem) {
    const bool chinese = stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
    // For example "rv_win" becomes "rv_win_cn.png" when the device language is Chinese and
    // "rv_win.png" otherwise.
    return stage::format(chinese ? "%s_cn.png" : "%s.png", stem);
}

}  // namespace

ReulstView* ReulstView::createWithStars(int level, int stars) {
    auto* view = new ReulstView();
    if (!view->initWithStars(level, stars)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ReulstView::~ReulstView() {
    // The view may go before the fade has run, which would otherwise leave the music muted.
    restoreBGSound();
}

bool ReulstView::initWithStars(int lvl, int earned) {
    if (!initDialog()) return false;
    level = lvl;
    stars = earned;
    KPAudio::sound.play("Common:popup");

    cardBg = pictureOrEmpty("rv_bg.png");
    cardBg->setPosition(stage::Director::getInstance()->getVisibleRect().center() +
                        stage::Point(0, 20));
    addChild(cardBg, 1);
    struct Part {
        std::string picture;
        stage::Point at;
        int z;
    };
    // One star is enough for the winning title; positions are in the card's own coordinates.
    const Part parts[] = {
        {"rv_frame.png", {304, 258}, 3},
        {localised(stars >= 1 ? "rv_win" : "rv_lose"), {302, 460}, 5},
        {localised("rv_contrast"), {304, 115}, 10},
    };
    for (const Part& p : parts) {
        stage::Sprite* s = pictureOrEmpty(p.picture);
        s->setPosition(p.at);
        cardBg->addChild(s, p.z);
    }
    SpringMenuItem* retry =
        SpringMenuItem::createSpringMenuItem(pictureOrEmpty(localised("rv_retry")), this,
                                             &ReulstView::retryHander, true, kButtonInterval, true);
    retry->setPosition(182, 30);
    SpringMenuItem* exit =
        SpringMenuItem::createSpringMenuItem(pictureOrEmpty(localised("rv_exit")), this,
                                             &ReulstView::eixtHander, true, kButtonInterval, true);
    exit->setPosition(420, 30);
    stage::Menu* menu = stage::Menu::create({retry, exit});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kTouchPriority);
    cardBg->addChild(menu, 15);

    // Once the card stands still its pictures, the princess's canvas as large
    // as the screen among them, give way to the pixels of them the card
    // covers; the buttons stay as they are, and the stars come later. A frame
    // that shows the card at its pictures' own size still shows her at a
    // fifth of her canvas.
    popIn({stage::CallFunc::create([this, menu] {
        if (!ShownPicture::shrink(cardBg, {menu})) ShownPicture::shrink(snapshot);
    })});
    // A win starts the star show after 0.4 s, which schedules the result sound itself; a loss goes
    // straight to that sound after 0.8 s.
    if (stars >= 1)
        scheduleOnce([this](float) { playEffect(); }, "ReulstView::effect", kEffectAfter);
    else
        scheduleOnce([this](float) { resultSound(); }, "ReulstView::result", kLoseSoundAfter);
    return true;
}

void ReulstView::setContrastModel(ModelSprite* model) {
    stage::Sprite* target = pictureOrEmpty(stage::format("ttv_tar_%i.png", level));
    target->setPosition(kTargetAt);
    target->setScale(kPictureScale);
    cardBg->addChild(target, 1);
    // Without a model the card shows just the target, and the snapshot stays null.
    if (!model) return;

    model->stopEyeAction();
    // The live model itself is drawn, not a copy, so its anchor and position are kept here and put
    // back after drawing.
    const stage::Point anchor = model->getAnchorPoint();
    const stage::Point at = model->getPosition();
    stage::RenderTexture* canvas = stage::RenderTexture::create(static_cast<int>(kCanvasWidth),
                                                                static_cast<int>(kCanvasHeight));
    if (!canvas) return;
    canvas->beginWithClear(0, 0, 0, 0);
    // Anchored at the middle of its lower edge and placed at (384, 0), the model stands centred on
    // the bottom of the canvas.
    model->setAnchorPoint(stage::Point(0.5f, 0));
    model->setPosition(kCanvasWidth * 0.5f, 0);
    canvas->drawNode(model);
    canvas->end();
    model->setAnchorPoint(anchor);
    model->setPosition(at);

    snapshot = stage::Sprite::createWithTexture(canvas->getTexture());
    // The rendered texture holds its rows bottom up, so the sprite is flipped to stand upright.
    snapshot->setFlipY(true);
    snapshot->getTexture()->setAntiAliasTexParameters();
    snapshot->setPosition(kSnapshotAt);
    // Without its picture the target's window keeps the size level pictures have.
    const float shown = target->getContentSize().width;
    const float targetWidth = shown > 0 ? shown : kTargetPictureWidth;
    // Makes both pictures equally wide: a target of 384 gives 384 / 768 * 0.4 = 0.2, and 768 * 0.2
    // is the same 153.6 as 384 * 0.4.
    snapshot->setScale(targetWidth / kCanvasWidth * kPictureScale);
    cardBg->addChild(snapshot, 1);
}

void ReulstView::playEffect() {
    KPUtils::setBackgroundMusicVolume(0);
    KPAudio::sound.play("Copymode:006");
    musicVolume = 0;
    // The first step comes after 8.5 s and a hundred more follow 0.015 s apart, so the music is
    // back about 10 s after the effect began.
    schedule([this](float) { fadeInRestoreBGSound(); }, "ReulstView::music", kMusicStepSeconds,
             kMusicSteps, kMusicBackAfter);
    if (stage::ParticleSystem* win = stage::ParticleSystem::create("win.plist")) {
        win->setAutoRemoveOnFinish(true);
        const stage::Size card = cardBg->getContentSize();
        win->setPosition(card.width * 0.5f, card.height * 0.5f);
        cardBg->addChild(win, -1);
    }
    // Capped at three because kStarAt has three places.
    for (int i = 0; i < std::min<int>(stars, 3); ++i) {
        stage::Sprite* star = pictureOrEmpty("cpo_star.png");
        star->setPosition(kStarAt[i]);
        star->setScale(0);
        cardBg->addChild(star, kStarZ);
        // Star i waits 0.5 * (i + 1) s, then spins and grows for 0.5 s, so the stars land with
        // their sounds at 1.0, 1.5 and 2.0 s.
        star->runAction(
            stage::Sequence::create(stage::DelayTime::create(kStarStep * (i + 1)),
                                    stage::Spawn::create(stage::RotateTo::create(kStarStep, 1080),
                                                         stage::ScaleTo::create(kStarStep, 1.0f)),
                                    stage::CallFunc::create([this] { starSound(); })));
    }
    // Timed to the landing of the last star: three stars give 0.5 * 4 = 2.0 s.
    scheduleOnce([this](float) { resultSound(); }, "ReulstView::result", kStarStep * (stars + 1));
}

void ReulstView::starSound() {
    KPAudio::sound.play("Copymode:007");
}

void ReulstView::resultSound() {
    static const char* const kKeys[] = {"Finish:004", "Finish:003", "Finish:002", "Finish:001"};
    // The keys run backwards, so 0 stars plays "Finish:004" and 3 plays "Finish:001"; a count
    // outside 0..3 plays nothing and never indexes the array.
    if (stars >= 0 && stars <= 3) KPAudio::sound.play(kKeys[stars]);
}

void ReulstView::fadeInRestoreBGSound() {
    // A hundred and one steps of 0.01 would end just above full volume.
    musicVolume = std::min(1.0f, musicVolume + kMusicStep);
    KPUtils::setBackgroundMusicVolume(musicVolume);
}

void ReulstView::restoreBGSound() {
    KPUtils::setBackgroundMusicVolume(1.0f);
}

void ReulstView::leaveTo(stage::Layer* next, bool showBanner) {
    auto* from = dynamic_cast<stage::Layer*>(getParent());
    // No curtain is made without a next layer, without a parent that is a layer, or once leaving
    // is set, so a second tap on either button cannot start another transition.
    LoadingLayer* curtain = next && from && !leaving ? LoadingLayer::create() : nullptr;
    if (!curtain) {
        // The callers construct the next layer before leaveTo can refuse it, so a refused one has
        // to be released here.
        if (next) next->release();
        return;
    }
    leaving = true;
    curtain->setCurrentAndNextLayer(from, next, showBanner);
}

void ReulstView::retryHander(stage::Ref*) {
    JNICommon::showInterstitial(1);
    leaveTo(MainLayers::make(MainLayers::Kind::LevelTip, level), true);
}

void ReulstView::eixtHander(stage::Ref*) {
    JNICommon::showInterstitial(1);
    leaveTo(MainLayers::make(MainLayers::Kind::Start, 1), false);
}
