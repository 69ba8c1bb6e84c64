#include "game/app/FirstSceneStandIn.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/LoadingLayer.h"
#include "game/bridge/JNICommon.h"
#include "game/play/CorePlayView.h"
#include "game/sound/KPAudio.h"

namespace {

constexpr stage::Color4B kColour{250, 190, 215, 255};
constexpr const char* kTitle = "Tiara Salon";
constexpr int kFreePlay = -1;

}  // namespace

stage::Scene* FirstSceneStandIn::scene() {
    stage::Scene* scene = stage::Scene::create();
    auto* first = new FirstSceneStandIn(0);
    if (first->init()) scene->addChild(first);
    first->release();
    return scene;
}

bool FirstSceneStandIn::init() {
    if (!LayerColor::init(kColour)) return false;
    stage::log("FirstSceneStandIn: page %d", page_);
    const stage::Director* d = stage::Director::getInstance();
    stage::Size size = d->getVisibleSize();
    stage::Point origin = d->getVisibleOrigin();
    if (stage::Label* title = stage::Label::create(kTitle, "Helvetica", 64)) {
        title->setPosition({size.width * 0.5f + origin.x, size.height * 0.6f + origin.y});
        title->setColor(stage::Color3B{90, 40, 90});
        addChild(title);
    }
    setKeypadEnabled(true);
    KPAudio::sound.playMusic("BGM:homePage");
    scheduleOnce([this](float) { startTransition(); }, "FirstSceneStandIn::transition",
                 kTransitionAfter);
    return true;
}

void FirstSceneStandIn::keyBackClicked() {
    JNICommon::exitAppConfirm();
}

void FirstSceneStandIn::startTransition() {
    LoadingLayer* curtain = LoadingLayer::create();
    if (curtain) curtain->setCurrentAndNextLayer(this, new CorePlayView(kFreePlay), false);
}
