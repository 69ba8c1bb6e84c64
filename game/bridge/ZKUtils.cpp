#include "game/bridge/ZKUtils.h"

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kActionShowAds = 12;
constexpr int kActionHideAds = 13;
constexpr int kActionInterstitial = 31;
constexpr int kActionNativeVersion = 136;

// The part of the scaled canvas that lies left of (below) the screen, in pixels.
float viewportOriginX() {
    const stage::Director* d = stage::Director::getInstance();
    return (d->getFrameSize().width - d->getDesignResolutionSize().width * d->getScaleX()) / 2;
}

float viewportOriginY() {
    const stage::Director* d = stage::Director::getInstance();
    return (d->getFrameSize().height - d->getDesignResolutionSize().height * d->getScaleY()) / 2;
}

int aligned(float origin, float scaled, int alignment) {
    switch (alignment) {
        case 1:
            return static_cast<int>(scaled);
        case 2:
            return static_cast<int>(scaled + 2 * origin);
        default:
            return static_cast<int>(origin + scaled);
    }
}

bool requireStarted() {
    if (ZKUtils::isStarted()) return true;
    stage::log("please call ZKUtils::start(xxx, xxx).");
    stage::Director::getInstance()->end();
    return false;
}

}  // namespace

bool ZKUtils::s_adsDisabled = false;
bool ZKUtils::s_started = false;

void ZKUtils::callaction_void(int code, const char* /*arg*/) {
    if (s_adsDisabled && code == kActionInterstitial) return;
    stage::logTagged("ZKUtils", "%s: %s %d", "callaction_void", "actiontype", code);
}

std::string ZKUtils::callaction_retstr(int /*code*/, const char* /*arg*/) {
    return std::string();
}

void ZKUtils::start(const char* /*text*/, int /*number*/) {
    s_started = true;
    stage::UserDefault* store = stage::UserDefault::getInstance();
    if (store->getBoolForKey("_firstRun2", true))
        store->setBoolForKey("_firstRun2", false);
    else
        store->setBoolForKey("_firstRun", false);
    store->flush();
}

void ZKUtils::setVemloNativeAndroidVersion(int version) {
    std::string answer =
        callaction_retstr(kActionNativeVersion, stage::format("%d", version).c_str());
    if (answer != "Y") return;
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setIntegerForKey("IsNewVemloAndroidNativeVersion", 1);
    store->flush();
}

void ZKUtils::showChartboost(int location) {
    callaction_void(kActionInterstitial, stage::format("%d", location).c_str());
}

void ZKUtils::showAds(const char* unit, char type, int x, int y, int w, int h, int alignment,
                      const stage::Size& size) {
    if (!requireStarted() || s_adsDisabled) return;
    if (x >= 0) x = design2RuntimeX(static_cast<float>(x), alignment);
    if (y >= 0) y = design2RuntimeY(static_cast<float>(y), alignment);
    if (w > 0) w = design2RuntimeW(static_cast<float>(w));
    if (h > 0) h = design2RuntimeH(static_cast<float>(h));
    std::string arg = stage::format("%c,%d,%d,%d,%d,%s,%d,%d", type, x, y, w, h, unit ? unit : "",
                                    design2RuntimeW(size.width), design2RuntimeH(size.height));
    callaction_void(kActionShowAds, arg.c_str());
}

void ZKUtils::hideAds() {
    callaction_void(kActionHideAds, "");
}

int ZKUtils::design2RuntimeX(float x, int alignment) {
    return aligned(viewportOriginX(), stage::Director::getInstance()->getScaleX() * x, alignment);
}

int ZKUtils::design2RuntimeY(float y, int alignment) {
    return aligned(viewportOriginY(), stage::Director::getInstance()->getScaleY() * y, alignment);
}

int ZKUtils::design2RuntimeW(float w) {
    return static_cast<int>(w * stage::Director::getInstance()->getScaleX());
}

int ZKUtils::design2RuntimeH(float h) {
    return static_cast<int>(h * stage::Director::getInstance()->getScaleY());
}
