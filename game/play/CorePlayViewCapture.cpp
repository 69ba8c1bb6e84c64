// Pictures of the princess: the photo of the screen for the share menu, the
// hair-only picture for the magic camera, and a level's target picture.

#include "engine/base/StringFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/play/CorePlayView.h"
#include "game/play/PlayScreens.h"
#include "game/tools/ToolsScrollView.h"
#include "game/ui/MainMenu.h"

namespace {

constexpr int kDesignWidth = 768;
constexpr int kDesignHeight = 1152;

stage::RenderTexture* visibleSizeTexture() {
    const stage::Size size = stage::Director::getInstance()->getVisibleSize();
    return stage::RenderTexture::create(static_cast<int>(size.width),
                                        static_cast<int>(size.height));
}

// The drawn picture as an upright sprite of its own.
stage::Sprite* pictureOf(stage::RenderTexture* canvas) {
    stage::Sprite* picture = stage::Sprite::createWithTexture(
        canvas->getTexture(), canvas->getSprite()->getTextureRect());
    if (picture) picture->setFlipY(true);
    return picture;
}

}  // namespace

void CorePlayView::callBackForCamera() {
    showMenus(false);
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size size = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    const stage::Point backgroundAt = background->getPosition();
    const stage::Point modelAt = model->getPosition();

    stage::RenderTexture* canvas = visibleSizeTexture();
    stage::Sprite* picture = nullptr;
    if (canvas) {
        canvas->begin();
        background->setPosition(size.width * 0.5f, size.height * 0.5f);
        canvas->drawNode(background);
        model->setPosition(modelAt - origin);
        canvas->drawNode(model);
        canvas->end();
        background->setPosition(backgroundAt);
        model->setPosition(modelAt);
        picture = pictureOf(canvas);
        if (picture) picture->getTexture()->setAntiAliasTexParameters();
    }
    stage::Node* share =
        picture ? PlayScreens::get().createShareMenu(picture, this, true) : nullptr;
    if (!share) {
        callBackForClose();  // nothing opened: the menus come back
        return;
    }
    addChild(share, kShareMenuZ);
}

stage::Sprite* CorePlayView::callBackForMagic() {
    const stage::Point origin = stage::Director::getInstance()->getVisibleOrigin();
    const stage::Point modelAt = model->getPosition();
    model->magicStart();
    stage::RenderTexture* canvas = visibleSizeTexture();
    if (canvas) {
        canvas->beginWithClear(0, 0, 0, 0);
        model->setPosition(modelAt - origin);
        canvas->drawNode(model);
        canvas->end();
    }
    model->magicEnd();
    model->setPosition(modelAt);
    return canvas ? pictureOf(canvas) : nullptr;
}

void CorePlayView::callBackForMagicOK(stage::Sprite* sprite) {
    showMenus(false);
    stage::Node* share = sprite ? PlayScreens::get().createShareMenu(sprite, this, true) : nullptr;
    if (!share) {
        callBackForClose();
        return;
    }
    addChild(share, kShareMenuZ);
}

void CorePlayView::callBackForMagicCancel() {
    callBackForClose();
}

void CorePlayView::callBackForClose() {
    showMenus(true);
    toolShelf->setCameraReady(true);
}

void CorePlayView::outputModelInfo() {
    if (stage::Node* dialog = PlayScreens::get().createOutputConfirm(this))
        addChild(dialog, kExportZ);
}

void CorePlayView::outputConfirmOK(int targetLevel) {
    model->stopEyeAction();
    const stage::Point anchor = model->getAnchorPoint();
    const stage::Point at = model->getPosition();
    stage::RenderTexture* canvas = stage::RenderTexture::create(kDesignWidth, kDesignHeight);
    if (canvas) {
        canvas->beginWithClear(0, 0, 0, 0);
        model->setAnchorPoint({0.5f, 0});
        model->setPosition(kDesignWidth * 0.5f, 0);
        canvas->drawNode(model);
        canvas->end();
        model->setAnchorPoint(anchor);
        model->setPosition(at);
        canvas->saveToFile(stage::format("check%i.png", targetLevel));
    }
    PlayScreens::get().outputSetting(model, targetLevel);
}
