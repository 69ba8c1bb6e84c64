/*
 * Shows the title screen and times its opening: init queues delayed actions that play the title
 * sound, fade in the play button and then start its pulse and particles. The back key works from
 * the title sound until gotoGame turns it off. gotoGame passes this layer and a new start layer to
 * the curtain, and isLeaving then blocks a second press and the delayed "more games" button.
 */
#include "game/app/HomeScene.h"

#include "engine/action/Actions.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/sound/KPAudio.h"
#include "game/ui/CurtainPicture.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainLayers.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/SceneOf.h"
#include "game/ui/SpringMenuItem.h"

namespace {

const stage::Point kTitleOffset{30, 340};
const stage::Point kPlayOffset{0, -290};
constexpr float kPlayScale = 1.075f;
constexpr float kPulseScale = 1.025f;
constexpr float kPulseSeconds = 0.6f;

// An effect that can't be created is skipped, and the screen goes on without it.
void addParticles(stage::Node* parent, const char* file, stage::Point at, int z) {
    if (stage::ParticleSystem* effect = stage::ParticleSystem::create(file)) {
        effect->setPosition(at);
        parent->addChild(effect, z);
    }
}

}  // namespace

stage::Scene* HomeScene::scene() {
    return sceneOf<HomeScene>();
}

bool HomeScene::init() {
    if (!Layer::init()) return false;
    isLeaving = false;
    const stage::Point centre = stage::Director::getInstance()->getVisibleRect().center();
    stage::Sprite* background = pictureOrEmpty("hs_bg.jpg");
    background->setPosition(centre);
    addChild(background, 0);
    // Only Chinese has its own title picture; other languages share the second one.
    const bool chinese = stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
    stage::Sprite* title = pictureOrEmpty(chinese ? "hs_title_cn.png" : "hs_title.png");
    title->setPosition(centre + kTitleOffset);
    addChild(title, 1);
    title->runAction(stage::Sequence::create(stage::DelayTime::create(kTitleSoundAfter),
                                             stage::CallFunc::create([this] { titleSound(); })));
    addButtonMenu();
    showAntiAddictionTip(this);
    return true;
}

void HomeScene::onEnter() {
    Layer::onEnter();
    // The first change of screen starts from here: its curtain is ready by then.
    CurtainPicture::getInstance()->prepare();
    KPAudio::sound.playMusic("BGM:homePage");
}

void HomeScene::addButtonMenu() {
    const stage::Point centre = stage::Director::getInstance()->getVisibleRect().center();
    playButton = SpringMenuItem::createSpringMenuItem(pictureOrEmpty("hs_play.png"), this,
                                                      &HomeScene::gotoGame, false,
                                                      SpringMenuItem::kButtonInterval, false);
    playButton->setPosition(centre + kPlayOffset);
    playButton->setScale(kPlayScale);
    playButton->setOpacity(0);
    playButton->runAction(stage::Sequence::create(
        stage::DelayTime::create(kPlayShowAfter),
        stage::CallFunc::create([this] { playShowSound(); }), stage::FadeIn::create(kPlayFadeIn),
        stage::CallFunc::create(this, &HomeScene::playAction)));
    stage::Menu* menu = stage::Menu::create({playButton});
    // With the menu at zero, the button's position is also a position in this layer; playAction
    // relies on that to place its particles.
    menu->setPosition(0, 0);
    addChild(menu, 5);
    scheduleOnce([this](float) { showMoreGame(); }, "HomeScene::moreGame", kMoreGameAfter);
}

void HomeScene::titleSound() {
    setKeypadEnabled(true);
    KPAudio::sound.play("HomePage:001");
}

void HomeScene::playShowSound() {
    KPAudio::sound.play("Common:button04");
}

// Last step of the button's opening sequence, which passes the button in. The loop starts and ends
// at kPlayScale, so it repeats without a jump.
void HomeScene::playAction(stage::Node* button) {
    button->runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::ScaleTo::create(kPulseSeconds, kPulseScale),
                                stage::ScaleTo::create(kPulseSeconds, kPlayScale))));
    const stage::Point centre = stage::Director::getInstance()->getVisibleRect().center();
    addParticles(this, "home_logo.plist", centre + kTitleOffset, 4);
    addParticles(this, "playTip.plist", button->getPosition() + stage::Point(30, 20), 6);
}

void HomeScene::showMoreGame() {
    // The timer may fire after play was pressed, and the button must not come back once gotoGame
    // has hidden it.
    if (!isLeaving) JNICommon::showMoreGameButton();
}

void HomeScene::gotoGame(stage::Ref* sender) {
    if (isLeaving) return;
    setKeypadEnabled(false);
    stage::Layer* next = MainLayers::make(MainLayers::Kind::Start, 0);
    // The start layer comes from a plain new, so if there is no curtain to take it, its reference
    // is released here.
    if (LoadingLayer* curtain = next ? LoadingLayer::create() : nullptr)
        curtain->setCurrentAndNextLayer(this, next, false);
    else if (next)
        next->release();
    KPAudio::sound.play("Common:button03");
    // Stops the pulse, and also an opening sequence that is still running, so playAction can't
    // start after the press.
    if (auto* node = dynamic_cast<stage::Node*>(sender)) node->stopAllActions();
    isLeaving = true;
    JNICommon::hideMoreGameButton();
}

// Leaves the decision to the host's confirmation; the screen itself stays as it is.
void HomeScene::keyBackClicked() {
    JNICommon::exitAppConfirm();
    KPAudio::sound.play("Common:button02");
}
