#include "game/photos/ShareMenu.h"

#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/photos/PhotoKeeps.h"
#include "game/photos/PhotosLocationHander.h"
#include "game/photos/ShareMenuDelegate.h"
#include "game/photos/ShareMenuWindow.h"
#include "game/sound/KPAudio.h"
#include "game/ui/FingerSize.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

// Share and Keep are drawn as large as a child's finger, their text readable
// at a glance; they sit on the frame's bottom rim, just below the photo.
constexpr float kButtonHeight = 104;
constexpr float kButtonsBelowPhoto = 2;

// Back to front: the frame, the photo, the frame's rim again (its window
// rounds the photo's corners to the frame's), the buttons.
constexpr int kFrameZ = 0;
constexpr int kPhotoZ = 1;
constexpr int kRimZ = 2;
constexpr int kButtonsZ = 3;

// Where the frame's window starts, in the frame picture's own pixels.
constexpr float kWindowInset = 22;

// The frame's window in the menu's space; without a frame picture, all that shows.
stage::Rect frameWindow(const stage::Sprite* frame, const stage::Rect& visible) {
    const stage::Size own = frame->getContentSize();
    if (own.width <= 0 || own.height <= 0) return visible;
    const stage::Rect box = frame->boundingBox();
    const float x = kWindowInset * frame->getScaleX(), y = kWindowInset * frame->getScaleY();
    return {box.origin.x + x, box.origin.y + y, box.size.width - 2 * x, box.size.height - 2 * y};
}

std::string localised(const char* stem) {
    const bool chinese = stage::DeviceInfo::getLanguageType() == stage::LanguageType::Chinese;
    return std::string(stem) + (chinese ? "_cn.png" : ".png");
}

}  // namespace

ShareMenu* ShareMenu::create(stage::Sprite* image) {
    auto* menu = new ShareMenu();
    if (!menu->initWithImage(image)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

ShareMenu::~ShareMenu() {
    stage::TextureCache::getInstance()->removeUnusedTextures();
}

bool ShareMenu::initWithImage(stage::Sprite* image) {
    if (!image || !initDialog()) return false;
    JNICommon::hiddenAdmob();
    setKeypadEnabled(true);

    const stage::Rect visible = stage::Director::getInstance()->getVisibleRect();
    const float v = visible.size.height;
    sharedImage = image;
    const float imageHeight = image->getContentSize().height;
    if (imageHeight > 0) image->setScale((v - 205) / imageHeight);
    image->setPosition(visible.center() + stage::Point(0, 22.5f));

    // The frame and its rim: as wide as the photo and a margin, nearly as tall as the screen.
    const stage::Size frameSize{image->boundingBox().size.width + 50, v - 120};
    auto framePicture = [&](const char* name, int z) {
        stage::Sprite* picture = pictureOrEmpty(name);
        picture->setPosition(visible.center());
        const stage::Size own = picture->getContentSize();
        if (own.width > 0 && own.height > 0)
            picture->setScale(frameSize.width / own.width, frameSize.height / own.height);
        addChild(picture, z);
        return picture;
    };
    frame = framePicture("sharem_bg.png", kFrameZ);
    framePicture("sharem_rim.png", kRimZ);
    ShareMenuWindow* window = ShareMenuWindow::create(frameWindow(frame, visible));
    window->addChild(image);
    addChild(window, kPhotoZ);
    buildButtons();

    // Once the menu stands still only the photo's shown pixels stay on the
    // GPU; kept and shared pictures are drawn from its own texels, packed.
    // Read back then, not in the frame that opens the menu and loads its
    // pictures; and shrunk a frame later, each a render pass of its own.
    popIn({stage::CallFunc::create([this] {
        if (!packed.pack(sharedImage)) return;
        scheduleOnce([this](float) { ShownPicture::shrink(sharedImage); }, "ShareMenu.shrink", 0);
    })});
    KPAudio::sound.stopAll();
    KPAudio::sound.play("Camera:001");
    return true;
}

void ShareMenu::buildButtons() {
    const stage::Rect box = frame->boundingBox();
    SpringMenuItem* closeButton = SpringMenuItem::createSpringMenuItem(
        pictureOrEmpty("sharem_close.png"), this, &ShareMenu::close, true, kButtonInterval, false);
    closeButton->setPosition(box.getMaxX() - 15, box.getMaxY() - 15);

    auto item = [this](const char* normal, const char* pressed,
                       stage::MenuItem::Callback callback) {
        stage::MenuItemSprite* button = stage::MenuItemSprite::create(
            pictureOrEmpty(localised(normal)), pictureOrEmpty(localised(pressed)), callback);
        const float h = button->getContentSize().height;
        if (h > 0) button->setScale(kButtonHeight / h);
        button->setMinimumTouchSize(kFingerSize);
        // Both draw from the photo at its own size: its texels inflate meanwhile.
        button->setOnSelected([this] {
            if (ShownPicture::showing(sharedImage) != sharedImage) packed.unpackAhead();
        });
        return button;
    };
    stage::MenuItemSprite* shareButton =
        item("sharem_share", "sharem_share_sel", stage::MenuItem::bind(this, &ShareMenu::share));
    stage::MenuItemSprite* keepButton =
        item("sharem_app", "sharem_app_sel", [this](stage::Ref* s) { toApp(s); });
    const float y = sharedImage->boundingBox().getMinY() - kButtonsBelowPhoto - kButtonHeight / 2;
    const float midX = box.getMidX();
    shareButton->setPosition(box.getMinX() + (midX - box.getMinX()) * 0.5f, y);
    keepButton->setPosition(midX + (box.getMaxX() - midX) * 0.5f, y);

    stage::Menu* menu = stage::Menu::create({closeButton, shareButton, keepButton});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kTouchPriority);
    addChild(menu, kButtonsZ);
}

void ShareMenu::share(stage::Ref*) {
    KPAudio::sound.play("Common:button02");
    if (!JNICommon::shareByActivityView(fullPicture())) stage::log("ShareMenu: nothing was shared");
}

stage::Sprite* ShareMenu::fullPicture() const {
    if (ShownPicture::showing(sharedImage) == sharedImage) return sharedImage;
    // Null (logged) when the texels cannot be had back: nothing is kept or
    // shared rather than a picture of nothing.
    return packed.unpack();
}

bool ShareMenu::toApp(stage::Ref*) {
    KPAudio::sound.play("Common:button02");
    const int n = PhotosLocationHander::getPhotoWaitAbleIdx();
    if (n < 1 || n > PhotosLocationHander::kMaxPhotos) {
        stage::log("ShareMenu: no photo number for the picture, not kept");
        return false;
    }
    const std::string path = PhotosLocationHander::getPhotoNameWithAbleIdx(n);
    stage::Sprite* picture = fullPicture();
    stage::RenderTexture* canvas = picture
                                       ? stage::RenderTexture::create(static_cast<int>(kKeptWidth),
                                                                      static_cast<int>(kKeptHeight))
                                       : nullptr;
    if (!canvas) return false;

    // The picture fills the kept size, drawn there without moving it on the menu.
    float sx = picture->getScaleX();
    float sy = picture->getScaleY();
    const stage::Size own = picture->getContentSize();
    if (own.width > 0 && own.height > 0)
        sx = sy = std::max(kKeptWidth / own.width, kKeptHeight / own.height);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(picture, picture->transformAt({kKeptWidth * 0.5f, kKeptHeight * 0.5f}, sx, sy,
                                                   picture->getAnchorPoint()));
    canvas->end();

    // Encoded and written off this frame; filed in the store once the file is whole.
    stage::Image* pixels = canvas->newImage(true);
    const bool started = pixels && PhotoKeeps::start(*pixels, n);
    if (pixels) pixels->release();
    if (!started) stage::log("ShareMenu: could not write %s", path.c_str());
    return started;
}

void ShareMenu::close(stage::Ref*) {
    if (!startClosing()) return;
    setKeypadEnabled(false);
    JNICommon::showInterstitial(0);
    hidden();
    if (ShareMenuDelegate* listener = delegate) {
        delegate = nullptr;
        listener->callBackForClose();
    }
}

void ShareMenu::hidden() {
    popOut();
    if (showBannerOnClose) JNICommon::showAdmob();
    KPAudio::sound.play("Common:close");
}
