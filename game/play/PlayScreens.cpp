#include "game/play/PlayScreens.h"

#include "engine/base/Log.h"
#include "game/app/FirstSceneStandIn.h"
#include "game/model/ModelSprite.h"

namespace {

PlayScreens s_defaults;
PlayScreens* s_installed = nullptr;

}  // namespace

PlayScreens& PlayScreens::get() {
    return s_installed ? *s_installed : s_defaults;
}

void PlayScreens::install(PlayScreens* screens) {
    s_installed = screens;
}

int PlayScreens::checkPointResult(ModelSprite* model, int level) {
    return model ? model->checkPointResult(level) : 0;
}

void PlayScreens::outputSetting(ModelSprite* model, int level) {
    if (model) model->outputSetting(level);
}

stage::Node* PlayScreens::createTargetTipView(int level) {
    stage::log("PlayScreens: no target picture yet for level %d", level);
    return nullptr;
}

bool PlayScreens::isTargetEnlarged(stage::Node*) {
    return false;
}

bool PlayScreens::isTargetBusy(stage::Node*) {
    return false;
}

void PlayScreens::setTargetBusy(stage::Node*, bool) {}

void PlayScreens::switchTargetToReduce(stage::Node*) {}

stage::Node* PlayScreens::createResultView(int level, int stars, ModelSprite*) {
    stage::log("PlayScreens: no result view yet (level %d, %d stars)", level, stars);
    return nullptr;
}

stage::Node* PlayScreens::createShareMenu(stage::Sprite*, ShareMenuDelegate*, bool) {
    stage::log("PlayScreens: no share menu yet");
    return nullptr;
}

stage::Node* PlayScreens::createOutputConfirm(OutputConfirmDelegate*) {
    stage::log("PlayScreens: no level export dialog yet");
    return nullptr;
}

bool PlayScreens::handlesBackKey(stage::Node*) {
    return false;
}

stage::Layer* PlayScreens::createHomeLayer() {
    return new FirstSceneStandIn(0);
}
