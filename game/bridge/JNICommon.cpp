/*
 * Turns the game's requests for ads, camera, sharing and messages into ZKUtils calls. One shared
 * flag guards the banner pair, so a repeated request goes no further. Both picture requests go
 * through writeForHost, which asks the host for a path, draws the sprite off screen and starts a
 * write; the host gets the picture only from the callback that runs once the file is whole.
 */
#include "game/bridge/JNICommon.h"

#include "engine/base/Log.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/HostMethods.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/CameraCallBackObject.h"
#include "game/bridge/HostNames.h"
#include "game/bridge/HostPictures.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Screens that move their content by the banner's height listen to this.
void postBannerState(int state) {
    stage::NotificationCenter::getInstance()->postNotification("ADMOB_NOTIFICATION",
                                                               stage::Integer::create(state));
}

// Draws the sprite, centred, into a picture as large as its bounding box and
// starts writing it to the path the host names; `ready` gets the path once the
// file is whole (HostPictures). False when there is no path or no picture.
bool writeForHost(stage::Sprite* sprite, HostPictures::Ready ready) {
    std::optional<stage::HostValue> answer = stage::HostMethods::call(
        host_names::kActivityClass, host_names::kShotTempPath, host_names::kShotTempPathSig, {});
    if (!answer || !sprite) return false;
    std::string path = answer->asText();
    if (path.empty()) return false;
    stage::Rect box = sprite->getBoundingBox();
    // The casts drop the fraction: a box of 120.7 by 80.2 gives a picture of 120 by 80.
    int width = static_cast<int>(box.size.width), height = static_cast<int>(box.size.height);
    stage::RenderTexture* rt = stage::RenderTexture::create(width, height);
    if (!rt) return false;
    stage::Point position = sprite->getPosition();
    rt->begin();
    // The sprite itself is moved for the draw, so its place in the scene is kept in `position` and
    // put back after end().
    sprite->setPosition(width / 2.0f, height / 2.0f);
    rt->drawNode(sprite);
    rt->end();
    sprite->setPosition(position);
    // A path without a leading slash is taken as relative to the writable folder.
    if (path[0] != '/') path = stage::FileUtils::getInstance()->getWritablePath() + path;
    stage::Image* pixels = rt->newImage(true);
    const bool started =
        pixels && HostPictures::getInstance()->start(*pixels, path, std::move(ready));
    if (pixels) pixels->release();
    return started;
}

}  // namespace

bool JNICommon::s_bannerShown = false;
CameraCallBackObject* JNICommon::s_camera = nullptr;

void JNICommon::showInterstitial(int /*moment*/) {
    ZKUtils::showChartboost(0);
}

void JNICommon::showAdmob() {
    if (s_bannerShown) return;
    ZKUtils::showAds("", '5', -2, -1, 0, 0, 0, stage::Size{0, 0});
    postBannerState(1);
    // Changed last: while the notification is being posted, isAdmobShown() still gives the old
    // state.
    s_bannerShown = true;
}

void JNICommon::hiddenAdmob() {
    if (!s_bannerShown) return;
    ZKUtils::hideAds();
    postBannerState(2);
    s_bannerShown = false;
}

float JNICommon::getAdomHeight() {
    float height = ZKUtils::getAdsSize('5').height;
    stage::logAt(stage::LogLevel::Debug, "getAdomHeight old admobHeight = %f", height);
    const stage::Director* d = stage::Director::getInstance();
    float sy = d->getScaleY();
    // With a scale of 1.5, a visible height of 640 and a frame of 1080 this is (960 - 1080) * 0.5
    // / 1.5 = -40, so a banner of 50 counts as 10 and one of 30 as 0. A positive margin changes
    // nothing.
    float margin = (d->getVisibleSize().height * sy - d->getFrameSize().height) * 0.5f / sy;
    if (margin < 0) height += margin;
    return height < 0 ? 0 : height;
}

bool JNICommon::showCamera(stage::Sprite* sprite) {
    return writeForHost(sprite, [](const std::string& path) {
        // Made only once a picture is written, so a failed write leaves no receiver behind.
        if (!s_camera) s_camera = new CameraCallBackObject();
        ZKUtils::showARCamera(0, path.c_str(), true, false, false, true, s_camera,
                              zk_callback_selector(&CameraCallBackObject::sendCameraResult), true,
                              "");
    });
}

bool JNICommon::shareByActivityView(stage::Sprite* sprite) {
    return writeForHost(sprite, [](const std::string& path) {
        ZKUtils::facebookUploadPhoto(path.c_str(), nullptr, nullptr);
    });
}

void JNICommon::saveToAppSucess() {
    ZKUtils::showMessage("图片已经保存到游戏相册!");
}

void JNICommon::exitAppConfirm() {
    ZKUtils::callaction_void(HostAction::ConfirmExit, "");
}
