/*
 * Backs the play view's dialogs, target picture and level rating with one replaceable object:
 * get() answers with the installed set or else the static defaults, whose methods forward to the
 * model or build the concrete views. Views go out as plain nodes, so the target methods recover
 * the concrete type by dynamic_cast. Null or a node of another type then reads as neither enlarged
 * nor busy, and changes to it do nothing.
 */
#include "game/play/PlayScreens.h"

#include "engine/base/Log.h"
#include "game/model/ModelSprite.h"
#include "game/photos/ShareMenu.h"
#include "game/play/OutputConfirm.h"
#include "game/play/ReulstView.h"
#include "game/play/TargetTipView.h"
#include "game/ui/MainLayers.h"

namespace {

PlayScreens s_defaults;
PlayScreens* s_installed = nullptr;

}  // namespace

PlayScreens& PlayScreens::get() {
    return s_installed ? *s_installed : s_defaults;
}

void PlayScreens::install(PlayScreens* screens) {
    // Only the pointer is kept, so an installed set must outlive its use; install null before
    // destroying it.
    s_installed = screens;
}

int PlayScreens::checkPointResult(ModelSprite* model, int level) {
    return model ? model->checkPointResult(level) : 0;
}

void PlayScreens::outputSetting(ModelSprite* model, int level) {
    if (model) model->outputSetting(level);
}

stage::Node* PlayScreens::createTargetTipView(int level) {
    return TargetTipView::createWithTargetIdx(level);
}

bool PlayScreens::isTargetEnlarged(stage::Node* target) {
    auto* view = dynamic_cast<TargetTipView*>(target);
    return view && view->isEnlarged;
}

bool PlayScreens::isTargetBusy(stage::Node* target) {
    auto* view = dynamic_cast<TargetTipView*>(target);
    return view && view->isBusy;
}

void PlayScreens::setTargetBusy(stage::Node* target, bool busy) {
    if (auto* view = dynamic_cast<TargetTipView*>(target)) view->isBusy = busy;
}

void PlayScreens::switchTargetToReduce(stage::Node* target) {
    if (auto* view = dynamic_cast<TargetTipView*>(target)) view->switchToReduce();
}

stage::Node* PlayScreens::createResultView(int level, int stars, ModelSprite* model) {
    ReulstView* result = ReulstView::createWithStars(level, stars);
    // The model comes after creation because its picture is added to the card that createWithStars
    // builds.
    if (result) result->setContrastModel(model);
    return result;
}

stage::Node* PlayScreens::createShareMenu(stage::Sprite* picture, ShareMenuDelegate* listener,
                                          bool showBannerOnClose) {
    ShareMenu* menu = ShareMenu::create(picture);
    if (!menu) return nullptr;
    menu->delegate = listener;
    menu->showBannerOnClose = showBannerOnClose;
    return menu;
}

stage::Node* PlayScreens::createOutputConfirm(OutputConfirmDelegate* listener) {
    OutputConfirm* dialog = OutputConfirm::create();
    if (dialog) dialog->delegate = listener;
    return dialog;
}

bool PlayScreens::handlesBackKey(stage::Node* child) {
    // A null child fails both casts and gives false.
    return dynamic_cast<ReulstView*>(child) || dynamic_cast<ShareMenu*>(child);
}

stage::Layer* PlayScreens::createHomeLayer() {
    return MainLayers::make(MainLayers::Kind::Start, 0);
}
