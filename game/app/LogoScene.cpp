/*
 * Puts up the logo, the notice and the jingle in init(), which also files the one-shot timer that
 * leads on to the home scene. The logo and the notice are both placed from the director's view
 * measurements, so the view must be set up before this layer is initialised.
 */
#include "game/app/LogoScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/HomeScene.h"
#include "game/sound/KPUtils.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/SceneOf.h"

namespace {

// Our own publication notice: what the game is and who stands behind it, in
// the game's own words.
constexpr const char* kNotice =
    "Tiara Salon - a make-over game for young children\n"
    "Made and published by the Tiara Salon team\n"
    "Every picture, tune and voice in it is our own";
constexpr float kNoticeSize = 12;
constexpr float kNoticeAbove = 100;

}  // namespace

stage::Scene* LogoScene::scene() {
    return sceneOf<LogoScene>();
}

bool LogoScene::init() {
    if (!Layer::init()) return false;
    stage::Sprite* logo = pictureOrEmpty("ls_logo.jpg");
    logo->setPosition(stage::Director::getInstance()->getVisibleRect().center());
    addChild(logo, 0);
    showBanbenInfo();
    // Either mute silences the jingle: it is played as an effect, yet it also stays quiet when
    // only the music is muted.
    if (!KPUtils::getIsBGMusicMute() && !KPUtils::getIsEffectMute())
        stage::AudioEngine::getInstance()->getBackend().playEffect(kJingle, false);
    scheduleOnce([this](float) { showStartScene(); }, "LogoScene::leave", kShownSeconds);
    return true;
}

void LogoScene::showBanbenInfo() {
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size visible = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    // The text grows with the window's height: size 12 at a height of 640, 24 at 1280.
    const float size = d->getWinSize().height / 640 * kNoticeSize;
    stage::Label* notice = stage::Label::create(kNotice, "Helvetica", size);
    if (!notice) return;
    notice->setPosition(
        convertToNodeSpace(stage::Point(visible.width * 0.5f + origin.x, origin.y + kNoticeAbove)));
    notice->setHorizontalAlignment(stage::TextHAlign::Center);
    notice->setColor(stage::Color3B{255, 255, 255});
    // The high z keeps the notice in front of the logo, which sits at 0.
    addChild(notice, 999999);
}

void LogoScene::showStartScene() {
    stage::Director::getInstance()->replaceSceneWithFade(HomeScene::scene(), kFadeSeconds,
                                                         stage::Color3B{255, 255, 255});
}
