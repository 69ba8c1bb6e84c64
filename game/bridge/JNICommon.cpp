#include "game/bridge/JNICommon.h"

#include "engine/base/Log.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Screens that move their content by the banner's height listen to this.
void postBannerState(int state) {
    stage::NotificationCenter::getInstance()->postNotification("ADMOB_NOTIFICATION",
                                                               stage::Integer::create(state));
}

}  // namespace

bool JNICommon::s_bannerShown = false;

void JNICommon::showInterstitial(int /*moment*/) {
    ZKUtils::showChartboost(0);
}

void JNICommon::showAdmob() {
    if (s_bannerShown) return;
    ZKUtils::showAds("", '5', -2, -1, 0, 0, 0, stage::Size{0, 0});
    postBannerState(1);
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
    stage::log("getAdomHeight old admobHeight = %f", height);
    const stage::Director* d = stage::Director::getInstance();
    float sy = d->getScaleY();
    float margin = (d->getVisibleSize().height * sy - d->getFrameSize().height) * 0.5f / sy;
    if (margin < 0) height += margin;
    return height < 0 ? 0 : height;
}

void JNICommon::saveToAppSucess() {
    ZKUtils::showMessage("图片已经保存到游戏相册!");
}

void JNICommon::exitAppConfirm() {
    ZKUtils::callaction_void(16, "");
}
