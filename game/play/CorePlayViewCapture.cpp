// Pictures of the princess: the photo of the screen for the share menu, the
// hair-only picture for the magic camera, and a level's target picture.

#include "engine/base/StringFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/play/CorePlayView.h"
#include "game/play/PlayScreens.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolsScrollView.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ShownPicture.h"

namespace {

// A level's target picture is drawn at this fixed size, so it does not change with the visible
// size of the device that exports it.
constexpr int kDesignWidth = 768;
constexpr int kDesignHeight = 1152;

// The casts drop a fractional pixel, so 640.5 wide gives a canvas of 640. The result can be null,
// which both callers check before drawing.
stage::RenderTexture* visibleSizeTexture() {
    const stage::Size size = stage::Director::getInstance()->getVisibleSize();
    return stage::RenderTexture::create(static_cast<int>(size.width),
                                        static_cast<int>(size.height));
}

// The drawn picture as an upright sprite of its own.
stage::Sprite* pictureOf(stage::RenderTexture* canvas) {
    stage::Sprite* picture = stage::Sprite::createWithTexture(
        canvas->getTexture(), canvas->getSprite()->getTextureRect());
    // A render texture holds its rows bottom up, so without the flip the picture would stand on
    // its head.
    if (picture) picture->setFlipY(true);
    return picture;
}

}  // namespace

// Starts the load early, and only when the screen shows a reduced background. fullBackground()
// picks the texture up when the photo is taken.
void CorePlayView::callBackForCameraPress() {
    // Its rows decode on the pool while the flash shows.
    if (ShownPicture::showing(background) != background)
        photoBackground = stage::TextureCache::getInstance()->addImage(kBackgroundFile);
}

stage::Sprite* CorePlayView::fullBackground() {
    if (ShownPicture::showing(background) == background) return nullptr;
    // Moving the reference empties the member, so the next photo asks for the texture again. It is
    // also empty when no press came before, and then the next line loads the picture now.
    stage::RefPtr<stage::Texture2D> texture = std::move(photoBackground);
    if (!texture) texture = stage::TextureCache::getInstance()->addImage(kBackgroundFile);
    if (!texture) return nullptr;
    stage::Sprite* whole = stage::Sprite::createWithTexture(texture.get());
    if (whole) whole->setOpacity(background->getOpacity());
    return whole;
}

void CorePlayView::callBackForCamera() {
    // The menus stay hidden while the share menu is open; callBackForClose() brings them back.
    showMenus(false);
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size size = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();

    stage::RenderTexture* canvas = visibleSizeTexture();
    stage::Sprite* picture = nullptr;
    if (canvas) {
        stage::Sprite* whole = fullBackground();
        canvas->begin();
        // The canvas begins at (0, 0), so its middle is half the size without the visible origin:
        // 640 by 960 gives (320, 480).
        canvas->drawNode(whole ? whole : background,
                         background->transformAt({size.width * 0.5f, size.height * 0.5f}));
        // The model's position counts from the layer's corner, the canvas from the visible corner.
        // With an origin of (16, 0), a model at (400, 300) is drawn at (384, 300).
        canvas->drawNode(model, model->transformAt(model->getPosition() - origin));
        canvas->end();
        if (whole) {
            // Drawn: the whole picture goes again.
            whole->setTexture(nullptr);
            // The sprite had to let go of its texture first, or it would itself count as a user
            // and keep the picture in the cache.
            stage::TextureCache::getInstance()->removeTextureForKeyIfUnused(kBackgroundFile);
        }
        picture = pictureOf(canvas);
        if (picture) picture->getTexture()->setAntiAliasTexParameters();
    }
    // A missing canvas, picture or share menu all end as a null share, so one branch below handles
    // the three failures.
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
    model->magicStart();
    stage::RenderTexture* canvas = visibleSizeTexture();
    if (canvas) {
        canvas->beginWithClear(0, 0, 0, 0);
        canvas->drawNode(model, model->transformAt(model->getPosition() - origin));
        canvas->end();
    }
    // Runs without a canvas too, so a failed picture does not leave the model in the state that
    // magicStart() set.
    model->magicEnd();
    return canvas ? pictureOf(canvas) : nullptr;
}

void CorePlayView::callBackForMagicOK(stage::Sprite* sprite) {
    showMenus(false);
    stage::Node* share = sprite ? PlayScreens::get().createShareMenu(sprite, this, true) : nullptr;
    if (share)
        addChild(share, kShareMenuZ);
    else
        callBackForClose();
    KPAudio::sound.play("Common:popup");
}

void CorePlayView::callBackForMagicCancel() {
    callBackForClose();
}

// Also the way back from a cancelled magic picture and from a share menu that could not be built,
// so the camera becomes ready again in those cases too.
void CorePlayView::callBackForClose() {
    showMenus(true);
    toolShelf->setCameraReady(true);
}

void CorePlayView::outputModelInfo() {
    if (stage::Node* dialog = PlayScreens::get().createOutputConfirm(this))
        addChild(dialog, kExportZ);
}

void CorePlayView::outputConfirmOK(int targetLevel) {
    // Comes before the drawing, so that the picture does not catch the eyes in the middle of an
    // action.
    model->stopEyeAction();
    stage::RenderTexture* canvas = stage::RenderTexture::create(kDesignWidth, kDesignHeight);
    if (canvas) {
        // Standing on the bottom edge's middle, wherever she stands in the view.
        canvas->beginWithClear(0, 0, 0, 0);
        // The anchor {0.5, 0} puts the middle of her lower edge at (384, 0), while her own scale
        // is kept.
        canvas->drawNode(model, model->transformAt({kDesignWidth * 0.5f, 0}, model->getScaleX(),
                                                   model->getScaleY(), {0.5f, 0}));
        canvas->end();
        // The name has to agree with OutputConfirm::picturePath(), for instance check5.png for
        // level 5. The result is not looked at here: the dialog compares the file's write time
        // before and after this call.
        canvas->saveToFile(stage::format("check%i.png", targetLevel));
    }
    PlayScreens::get().outputSetting(model, targetLevel);
}
