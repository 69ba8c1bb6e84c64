// The catalogue of host services: each packs its arguments into one text and
// sends it as its action (game/bridge/HostActions.h holds the codes).
#include <cstdarg>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Booleans cross to the host as a single character. The literals have static storage, so the
// pointer stays valid for as long as a caller needs it.
const char* flag(bool on) {
    return on ? "1" : "0";
}

// Constructing a std::string from a null pointer is undefined, so null becomes an empty field
// here. The other fields of a packed argument then keep their positions.
std::string text(const char* t) {
    return t ? t : "";
}

// Empty parts still get their separator: '|' with "a", "" and "c" gives "a||c". The first part is
// recognised by its address, because a comparison by value would also match a later part with the
// same text.
std::string joined(char separator, std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (&p != parts.begin()) out += separator;
        out += p;
    }
    return out;
}

// More than a test: if start() has not run, this ends the director as well as logging. Callers
// must return at once when it gives false.
bool requireStarted() {
    if (ZKUtils::isStarted()) return true;
    stage::logAt(stage::LogLevel::Error, "please call ZKUtils::start(xxx, xxx).");
    stage::Director::getInstance()->end();
    return false;
}

// An answer asked for until it is not empty, then kept for the run.
std::string cachedAnswer(std::string& cache, HostAction question) {
    // An empty answer leaves the cache empty, so the next call asks the host again. The caches
    // passed in are class statics, which resetState() clears.
    if (cache.empty()) cache = ZKUtils::callaction_retstr(question, "");
    return cache;
}

// Only the exact text "Y" means yes; an empty answer or any other text counts as no.
bool answerIsY(HostAction question) {
    return ZKUtils::callaction_retstr(question, "") == "Y";
}

stage::UserDefault* store() {
    return stage::UserDefault::getInstance();
}

}  // namespace

// Atomic, so it can be read and changed from different threads without a lock. showAds and the two
// full-screen calls test it before they reach the host.
std::atomic<bool> ZKUtils::s_adsDisabled{false};
std::string ZKUtils::s_deviceType;
// -2 means not worked out yet. The first query replaces it with 0 or 1, and that result stands
// until resetState().
int ZKUtils::s_isIPhone5 = -2;
int ZKUtils::s_isLowPerformanceDevice = -2;
bool ZKUtils::s_isCaptureScreen = false;
bool ZKUtils::s_started = false;
// Calls counted since the last interstitial. Start-up, resume and the play button all advance this
// one counter.
int ZKUtils::s_interstitialCounter = 0;
// Unknown is -1 here, not -2 as in the two fields above; the test in the getter and the value in
// resetState() must both match it.
int ZKUtils::s_isIosLowPerformanceDevice = -1;
std::string ZKUtils::s_storeName;
std::string ZKUtils::s_channel;
// Used by openBerrytown when it is given no address; resetState() leaves it alone.
std::string ZKUtils::s_promotionPage = "https://example.org/more-games";

// --- start-up and first run ------------------------------------------------------

void ZKUtils::start(const char* /*text*/, int /*number*/) {
    s_started = true;
    startDeliveryTimer();
    // Two keys are needed so that the first run can be recognised for its whole length. The first
    // start finds _firstRun2 unset and clears only that key, so isFirstRunAfterInstall() still
    // reads true. The second start finds it false and clears _firstRun. A second start() within
    // one run would therefore end the first run early.
    if (store()->getBoolForKey("_firstRun2", true))
        store()->setBoolForKey("_firstRun2", false);
    else
        store()->setBoolForKey("_firstRun", false);
    store()->flush();
}

bool ZKUtils::isFirstRunAfterInstall() {
    return store()->getBoolForKey("_firstRun", true);
}

// A missing key reads as 1, so the result is false unless some other number has been stored.
bool ZKUtils::isUseNewAndroidAdRule() {
    return store()->getIntegerForKey("IsNewVemloAndroidNativeVersion", 1) != 1;
}

void ZKUtils::setVemloNativeAndroidVersion(int version) {
    // The version goes out as decimal text, and nothing is stored unless the host answers exactly
    // "Y".
    if (callaction_retstr(HostAction::NativeVersion, stage::format("%d", version).c_str()) != "Y")
        return;
    store()->setIntegerForKey("IsNewVemloAndroidNativeVersion", 1);
    store()->flush();
}

// --- advertising ---------------------------------------------------------------------

void ZKUtils::showAds(const char* unit, char type, int x, int y, int w, int h, int alignment,
                      const stage::Size& size) {
    // The start check comes first, so a call before start() ends the director even when ads are
    // disabled.
    if (!requireStarted() || s_adsDisabled) return;
    // Negative positions are the host's own codes (-2 centred, -1 top, ...).
    if (x >= 0) x = design2RuntimeX(static_cast<float>(x), alignment);
    if (y >= 0) y = design2RuntimeY(static_cast<float>(y), alignment);
    // Only real lengths are converted. Zero and negative sizes reach the host unchanged, whereas a
    // position of 0 is a true coordinate and is converted above.
    if (w > 0) w = design2RuntimeW(static_cast<float>(w));
    if (h > 0) h = design2RuntimeH(static_cast<float>(h));
    // The host reads these fields by position: type, the four placement numbers, the unit, then
    // the size in runtime units. For type 'b', x -2, y -1, no width or height and unit "u", the
    // text begins "b,-2,-1,0,0,u,".
    std::string arg = stage::format("%c,%d,%d,%d,%d,%s,%d,%d", type, x, y, w, h, text(unit).c_str(),
                                    design2RuntimeW(size.width), design2RuntimeH(size.height));
    callaction_void(HostAction::ShowBanner, arg.c_str());
}

void ZKUtils::hideAds() {
    callaction_void(HostAction::HideBanner, "");
}

void ZKUtils::removeAds() {
    callaction_void(HostAction::RemoveAds, "");
}

bool ZKUtils::isAdsVisible() {
    return answerIsY(HostAction::IsBannerVisible);
}

bool ZKUtils::isAdsReallyVisible() {
    return answerIsY(HostAction::IsBannerReallyVisible);
}

// Works in the opposite direction to showAds: the host answers in runtime units and the caller
// gets design units. The type is sent as a text of one character.
stage::Size ZKUtils::getAdsSize(char type) {
    std::string answer = callaction_retstr(HostAction::AdSize, std::string(1, type).c_str());
    float w = 0, h = 0;
    parsePositionCString(answer.c_str(), w, h);
    return stage::Size{runtime2DesignW(w), runtime2DesignH(h)};
}

void ZKUtils::prepareAdsFullScreen(const char* id) {
    if (s_adsDisabled) return;
    callaction_void(HostAction::PrepareFullScreenAd, text(id).c_str());
}

void ZKUtils::showAdsFullScreen() {
    if (s_adsDisabled) return;
    callaction_void(HostAction::ShowFullScreenAd, "");
}

void ZKUtils::showChartboost(int location) {
    callaction_void(HostAction::Interstitial, stage::format("%d", location).c_str());
}

// The counter goes up before the test, so with `every` = 3 two calls only count and the third
// shows the ad and starts again from 0. The test is for equality, so an `every` of 0 is not
// reached by counting. `always` and `force` each skip the wait, and showing for either reason also
// restarts the count.
void ZKUtils::showChartboost(int every, bool always, bool force, int location) {
    ++s_interstitialCounter;
    if (s_interstitialCounter != every && !always && !force) return;
    showChartboost(location);
    s_interstitialCounter = 0;
}

// A skipped start-up does not advance the counter. Location 1 is also what the play button sends,
// while resume sends 2.
void ZKUtils::showChartboostOnAppStartup(bool skip, bool always, bool force, int every) {
    if (!skip) showChartboost(every, always, force, 1);
}

void ZKUtils::showChartboostOnAppResume(bool always, bool force, int every) {
    showChartboost(every, always, force, 2);
}

void ZKUtils::showChartboostOnPlayButton(bool /*ignored*/, bool always, bool force, int every) {
    // The debounce comes before everything else: a second tap within three seconds neither
    // advances the counter nor uses up the first play.
    if (!canClick("playClick", 3000)) return;
    if (!store()->getBoolForKey("isFirstPlay", true)) {
        showChartboost(every, always, force, 1);
        return;
    }
    // The very first play never shows an interstitial.
    store()->setBoolForKey("isFirstPlay", false);
    // Flushed at once, because the next press relies on this key to tell that the first play is
    // over.
    store()->flush();
}

void ZKUtils::setChartboostParentControlEnabled() {
    callaction_void(HostAction::AdParentControl, "");
}

// --- more games, rating, dialogs --------------------------------------------------------

void ZKUtils::openURL(const char* url) {
    callaction_void(HostAction::OpenUrl, text(url).c_str());
}

// Only null selects the stored page; an empty string is passed on as it is.
void ZKUtils::openBerrytown(const char* url) {
    openURL(url ? url : s_promotionPage.c_str());
}

void ZKUtils::sendEMail(const char* t1, const char* t2, const char* t3, const char* t4) {
    callaction_void(HostAction::SendEMail,
                    joined('|', {text(t1), text(t2), text(t3), text(t4)}).c_str());
}

void ZKUtils::showMessageYesNo(const char* message, int tag, stage::Ref* target,
                               SEL_ZKCallback callback) {
    callaction_void_callback(HostAction::AskYesNo, tag, text(message).c_str(), target, callback);
}

// There is no target and no callback, so nobody waits for a reply; -1 merely fills the tag.
void ZKUtils::showMessage(const char* message) {
    callaction_void_callback(HostAction::ShowMessage, -1, text(message).c_str(), nullptr, nullptr);
}

// The order sent differs from the parameter order: path "p.png" with "a" and "b" goes out as
// "b|p.png|a".
void ZKUtils::facebookUploadPhoto(const char* path, const char* t2, const char* t3) {
    callaction_void(HostAction::SharePhoto, joined('|', {text(t3), text(path), text(t2)}).c_str());
}

void ZKUtils::_facebookUploadPhoto(const char* path, const char* t2, const char* t3) {
    facebookUploadPhoto(path, t2, t3);
}

// Width and height are converted here even when they are zero or negative, unlike in showAds. The
// type follows the four numbers, and the two texts come last.
void ZKUtils::showMoreGameButton(int x, int y, int w, int h, const char* t1, const char* t2,
                                 int alignment, char type) {
    if (x >= 0) x = design2RuntimeX(static_cast<float>(x), alignment);
    if (y >= 0) y = design2RuntimeY(static_cast<float>(y), alignment);
    w = design2RuntimeW(static_cast<float>(w));
    h = design2RuntimeH(static_cast<float>(h));
    std::string arg =
        stage::format("%d,%d,%d,%d,%c", x, y, w, h, type) + "," + text(t1) + "," + text(t2);
    callaction_void(HostAction::ShowMoreGameButton, arg.c_str());
}

void ZKUtils::hideMoreGameButton() {
    callaction_void(HostAction::HideMoreGameButton, "");
}

void ZKUtils::updateMoreGameData(const char* t1, bool on, const char* t2) {
    if (!requireStarted()) return;
    callaction_void(HostAction::UpdateMoreGameData,
                    joined(',', {text(t1), flag(on), text(t2)}).c_str());
}

void ZKUtils::checkRatingOnStartup(const char* t1, const char* t2, const char* t3, bool on) {
    callaction_void(HostAction::CheckRatingOnStartup,
                    joined(',', {text(t1), text(t2), text(t3), flag(on)}).c_str());
}

void ZKUtils::promptForRating(const char* t1, const char* t2, const char* t3, bool on) {
    callaction_void(HostAction::PromptForRating,
                    joined(',', {text(t1), text(t2), text(t3), flag(on)}).c_str());
}

void ZKUtils::setMoreGameFolder(const char* folder) {
    callaction_void(HostAction::SetMoreGameFolder, text(folder).c_str());
}

void ZKUtils::showMoreGameDialog(const char* t1, const char* t2) {
    callaction_void(HostAction::ShowMoreGameDialog, joined(',', {text(t1), text(t2)}).c_str());
}

void ZKUtils::showAwardDialog(const char* t1, const char* t2) {
    callaction_void(HostAction::ShowAwardDialog, joined('|', {text(t1), text(t2)}).c_str());
}

void ZKUtils::showForParentDialog(const char* t1, const char* t2) {
    callaction_void(HostAction::ShowForParentDialog, joined('|', {text(t1), text(t2)}).c_str());
}

// Anything but "0" means enabled, so an empty answer counts as yes. This is the reverse of
// answerIsY, where silence means no.
bool ZKUtils::isMoreGameEnabled() {
    return callaction_retstr(HostAction::MoreGamesEnabled, "") != "0";
}

void ZKUtils::setMoreGameDialogClickCallbackEnabled(bool enabled) {
    callaction_void(HostAction::MoreGameClickCallback, flag(enabled));
}

void ZKUtils::setRateClickCallbackEnabled(bool enabled) {
    callaction_void(HostAction::RateClickCallback, flag(enabled));
}

// f5 stands after the callback in the signature but directly after f4 in the text. With path "p",
// only f1 and f5 set and no trailing text, the host receives "p|1|0|0|0|1|".
void ZKUtils::showARCamera(int tag, const char* path, bool f1, bool f2, bool f3, bool f4,
                           stage::Ref* target, SEL_ZKCallback callback, bool f5,
                           const char* trailing) {
    std::string arg =
        joined('|', {text(path), flag(f1), flag(f2), flag(f3), flag(f4), flag(f5), text(trailing)});
    callaction_void_callback(HostAction::Camera, tag, arg.c_str(), target, callback);
}

// The search is limited to position 0, so only the first character counts: "1" and "1,x" are true,
// "01" and an empty answer are false.
bool ZKUtils::backPressed() {
    return callaction_retstr(HostAction::BackPressed, "").rfind('1', 0) == 0;
}

// --- analytics, voice, notifications ----------------------------------------------------------

void ZKUtils::umengEvent(const char* name, ...) {
    std::string arg = text(name);
    va_list values;
    va_start(values, name);
    // The list has no count, so the caller must end it with a null pointer or the loop reads
    // beyond the arguments. "buy", "gold", "5", null is sent as "buy,gold,5".
    for (const char* v = va_arg(values, const char*); v; v = va_arg(values, const char*))
        arg += std::string(",") + v;
    va_end(values);
    callaction_void(HostAction::AnalyticsEvent, arg.c_str());
}

// The cast matters: a variadic call does not convert its arguments to const char*, and the loop
// reads the terminator as that type.
void ZKUtils::umengEvent0(const char* name) {
    umengEvent(name, static_cast<const char*>(nullptr));
}

void ZKUtils::umengEvent1(const char* name, const char* value) {
    // A null value ends the list, as it would in the variadic form.
    umengEvent(name, value, static_cast<const char*>(nullptr));
}

void ZKUtils::talkingStartRecord(float a, float b, float c, bool on, float d, int tag,
                                 stage::Ref* target, SEL_ZKCallback callback) {
    // %f writes six decimals, so 0.5 is sent as "0.500000". The flag is the fourth of the five
    // fields.
    std::string arg = stage::format("%f,%f,%f,%c,%f", a, b, c, on ? '1' : '0', d);
    callaction_void_callback(HostAction::StartRecording, tag, arg.c_str(), target, callback);
}

void ZKUtils::talkingStopRecord() {
    callaction_void(HostAction::StopRecording, "");
}

void ZKUtils::talkingStartPlayLast(float x, int tag, stage::Ref* target, SEL_ZKCallback callback) {
    callaction_void_callback(HostAction::PlayLastRecording, tag, stage::format("%f", x).c_str(),
                             target, callback);
}

void ZKUtils::talkingStopPlaying(bool on) {
    callaction_void(HostAction::StopPlaying, flag(on));
}

void ZKUtils::clearAllLocalNotifications() {
    callaction_void(HostAction::ClearNotifications, "");
}

// A five-second delay with the flag set is sent as "message|5.000000|1|extra"; a null extra leaves
// the last field empty but present.
void ZKUtils::addLocalNotification(const char* message, float seconds, bool on, const char* extra) {
    std::string arg =
        joined('|', {text(message), stage::format("%f", seconds), flag(on), text(extra)});
    callaction_void(HostAction::AddNotification, arg.c_str());
}

// --- device facts and folders -------------------------------------------------------------------

std::string ZKUtils::getDeviceType() {
    return cachedAnswer(s_deviceType, HostAction::DeviceType);
}

bool ZKUtils::isIPhone5() {
    // The comparison stores 0 or 1, which also removes the -2 marker, so the device type is not
    // compared again.
    if (s_isIPhone5 == -2) s_isIPhone5 = getDeviceType() == "iPhone5";
    return s_isIPhone5 == 1;
}

bool ZKUtils::isSmallScreen() {
    return startWith(getDeviceType(), "iPhone");
}

bool ZKUtils::isLowPerformanceDevice() {
    if (s_isLowPerformanceDevice == -2) {
        std::string type = getDeviceType();
        // "iPhone" has to match in full, so "iPhone5" does not count as slow, while any type that
        // starts with "Android" does.
        s_isLowPerformanceDevice = type == "iPhone" || startWith(type, "Android");
    }
    return s_isLowPerformanceDevice == 1;
}

bool ZKUtils::isIosLowPerformanceDevice() {
    if (s_isIosLowPerformanceDevice == -1) {
        std::string type = getDeviceType();
        // Both names must match in full. An Android device gives false here although
        // isLowPerformanceDevice() gives true for it.
        s_isIosLowPerformanceDevice = type == "iPad1" || type == "iPhone";
    }
    return s_isIosLowPerformanceDevice == 1;
}

bool ZKUtils::isNetworkAvailable() {
    return answerIsY(HostAction::NetworkAvailable);
}

std::string ZKUtils::getPlatformStoreName() {
    return cachedAnswer(s_storeName, HostAction::StoreName);
}

std::string ZKUtils::getVemloChannel() {
    return cachedAnswer(s_channel, HostAction::Channel);
}

// Asked of the host on each call, unlike the store name and the channel, which are kept.
std::string ZKUtils::getTemporaryFolderPath() {
    return callaction_retstr(HostAction::TemporaryFolder, "");
}
