/*
 * Shows a title and two menu buttons, one leading into the play view and one opening the level
 * select on top. init builds the page and starts the music; free play then hands this layer and a
 * new play view to a LoadingLayer for the change, while the level select is added as a child and
 * leaves this layer in place.
 */
#include "game/app/FirstSceneStandIn.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/Scene.h"
#include "game/app/LoadingLayer.h"
#include "game/bridge/JNICommon.h"
#include "game/play/CheckPointOption.h"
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
    // new leaves one reference here; addChild takes its own, so this release leaves the scene as
    // the owner, or frees the layer if init failed.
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
    auto* freePlay = stage::MenuItemFont::create(
        "Free play", stage::MenuItem::bind(this, &FirstSceneStandIn::startFreePlay));
    auto* levels = stage::MenuItemFont::create(
        "Levels", stage::MenuItem::bind(this, &FirstSceneStandIn::showLevelSelect));
    stage::Menu* menu = stage::Menu::create({freePlay, levels});
    // With the menu at the origin, item positions are layer coordinates.
    menu->setPosition(0, 0);
    for (auto [item, y] : {std::pair{freePlay, kFreePlayY}, std::pair{levels, kLevelsY}}) {
        item->setFontSize(56);
        item->setColor(stage::Color3B{120, 40, 120});
        item->setPosition(size.width * 0.5f + origin.x, origin.y + y);
    }
    addChild(menu, 1);
    setKeypadEnabled(true);
    KPAudio::sound.playMusic("BGM:homePage");
    if (openLevelSelect_) showLevelSelect();
    return true;
}

void FirstSceneStandIn::keyBackClicked() {
    JNICommon::exitAppConfirm();
}

void FirstSceneStandIn::startFreePlay(stage::Ref*) {
    if (leaving_) return;
    LoadingLayer* curtain = LoadingLayer::create();
    if (!curtain) return;
    // Set only once a curtain exists, so a failed create leaves the button usable, while a second
    // tap cannot start a second change.
    leaving_ = true;
    curtain->setCurrentAndNextLayer(this, new CorePlayView(kFreePlay), false);
}

void FirstSceneStandIn::showLevelSelect(stage::Ref*) {
    // An open dialog is found among the children, so repeated taps do not stack a second one.
    for (stage::Node* child : getChildren())
        if (dynamic_cast<CheckPointOption*>(child)) return;
    if (CheckPointOption* dialog = CheckPointOption::create()) addChild(dialog, kLevelSelectZ);
}
