#include "game/app/GameApplication.h"

#include "engine/fx/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "game/app/AppLayers.h"
#include "game/app/LogoScene.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "game/photos/PhotoKeeps.h"
#include "game/play/GuideHander.h"
#include "game/sound/KPAudio.h"
#include "game/sound/KPUtils.h"
#include "game/ui/MultiResolutionSupport.h"
#include "game/ui/SystemTime.h"

// A foreground event without a background one before it (some hosts send one
// at start) must not count the time since the epoch as an absence.
GameApplication::GameApplication() : backgroundTime_(getSystemTime()) {}

GameApplication::~GameApplication() {
    // A picture kept in the last frames is on disk and in the store before the end.
    PhotoKeeps::finishAll();
    stage::ArmatureDataManager::getInstance()->clear();
    GuideHander::setPlayed(true);
}

bool GameApplication::applicationDidFinishLaunching() {
    // The host has attached its view to the director before launching us.
    stage::Director* director = stage::Director::getInstance();
    MultiResolutionSupport::setMultiResolutionEnable();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    AppLayers::install();
    director->runWithScene(LogoScene::scene());
    ZKUtils::start("", 0);
    ZKUtils::setVemloNativeAndroidVersion(2);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    stage::Director::getInstance()->stopAnimation();
    KPAudio::sound.pauseAll();
    KPUtils::pauseAllEffect();
    KPUtils::pauseBackgroundMusic();
    backgroundTime_ = getSystemTime();
    // A phone may end a game in the background without a word: what was kept is filed now.
    PhotoKeeps::finishAll();
}

void GameApplication::applicationWillEnterForeground() {
    stage::Director::getInstance()->startAnimation();
    KPAudio::sound.resumeAll();
    KPUtils::resumeAllEffect();
    KPUtils::resumeBackgroundMusic();
    if (secondsBetween(backgroundTime_, getSystemTime()) >= kInterstitialAfterSeconds)
        JNICommon::showInterstitial(-1);
}
