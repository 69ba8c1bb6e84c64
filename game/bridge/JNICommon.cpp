#include "game/bridge/JNICommon.h"

#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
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
