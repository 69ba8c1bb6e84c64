#include "game/app/FirstSceneStandIn.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/LoadingLayer.h"
#include "game/bridge/JNICommon.h"
#include "game/sound/KPAudio.h"

namespace {

const stage::Color4B kPageColours[2] = {{250, 190, 215, 255}, {190, 215, 250, 255}};
const char* const kPageTitles[2] = {"Tiara Salon", "Welcome in!"};

}  // namespace

stage::Scene* FirstSceneStandIn::scene() {
    stage::Scene* scene = stage::Scene::create();
    auto* first = new FirstSceneStandIn(0);
    if (first->init()) scene->addChild(first);
    first->release();
    return scene;
}

bool FirstSceneStandIn::init() {
    const int page = page_ == 0 ? 0 : 1;
    if (!LayerColor::init(kPageColours[page])) return false;
    stage::log("FirstSceneStandIn: page %d", page);
    const stage::Director* d = stage::Director::getInstance();
    stage::Size size = d->getVisibleSize();
    stage::Point origin = d->getVisibleOrigin();
    if (stage::Label* title = stage::Label::create(kPageTitles[page], "Helvetica", 64)) {
        title->setPosition({size.width * 0.5f + origin.x, size.height * 0.6f + origin.y});
        title->setColor(stage::Color3B{90, 40, 90});
        addChild(title);
    }
    if (page == 0) {
        setKeypadEnabled(true);  // the curtain hands the key on to the next page
        KPAudio::sound.playMusic("BGM:homePage");
        scheduleOnce([this](float) { startTransition(); }, "FirstSceneStandIn::transition",
                     kTransitionAfter);
    } else {
        KPAudio::sound.playMusic("BGM:mainPage");
        KPAudio::sound.play("Common:popup");
    }
    return true;
}

void FirstSceneStandIn::keyBackClicked() {
    JNICommon::exitAppConfirm();
}

void FirstSceneStandIn::startTransition() {
    LoadingLayer* curtain = LoadingLayer::create();
    if (curtain) curtain->setCurrentAndNextLayer(this, new FirstSceneStandIn(1), false);
}
