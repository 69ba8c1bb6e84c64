// The channel to the host: the three outgoing calls, the answers coming back
// through the entry points, and their hand-over to the main thread.
#include "game/bridge/ZKUtils.h"

#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/HostMethods.h"
#include "engine/scene/Director.h"
#include "game/bridge/HostNames.h"
#include "game/bridge/ZKCallbackSlot.h"
#include "game/bridge/ZKUtilsTimer.h"

namespace {

// An answer with this tag asks the game to let go of its cached textures.
constexpr int kTagPurgeTextures = 15;
// Compile-time constants, as the switch in handleActionCallback needs them for its case labels.
constexpr int kActionNotification = hostCode(HostAction::Notification);
constexpr int kActionInterstitial = hostCode(HostAction::Interstitial);
constexpr int kActionQuit = hostCode(HostAction::Quit);
constexpr int kActionPauseAudio = hostCode(HostAction::PauseAudio);
constexpr int kActionResumeAudio = hostCode(HostAction::ResumeAudio);
constexpr int kActionRestoreAudio = hostCode(HostAction::RestoreAudio);
constexpr int kQuestionAdsOff = hostCode(HostAction::AdsOff);

// The thread the game's requests come from; answers that arrive on it may
// start the timer themselves.
std::atomic<std::thread::id> s_mainThread{};
// Whether a receiver is recorded: the host's threads drop an answer that no one
// would get, without touching the receiver itself.
std::atomic<bool> s_hasReceiver{false};

void startTimer() {
    ZKUtils::startDeliveryTimer();
}

stage::HostValue textArg(const char* arg) {
    return stage::HostValue(std::string(arg ? arg : ""));
}

}  // namespace

// Plain variables without a lock: host threads must look at s_hasReceiver instead.
stage::Ref* last_callback_target = nullptr;
SEL_ZKCallback last_callback_selector = nullptr;
ZKUtilsTimer* zk_callback_timer = nullptr;

void ZKUtils::callaction_void(int code, const char* arg) {
    // With ads off the interstitial ends here, before the host hears of it; other codes pass.
    if (s_adsDisabled && code == kActionInterstitial) return;
    stage::logTaggedAt(stage::LogLevel::Debug, "ZKUtils", "%s: %s %d", "callaction_void",
                       "actiontype", code);
    // Comes before the host call because it records this thread: an answer given from inside the
    // call is then known to be on the main thread.
    startTimer();
    stage::HostMethods::call(host_names::kUtilsClass, host_names::kActionVoid,
                             host_names::kActionVoidSig, {code, textArg(arg)});
}

void ZKUtils::callaction_void_callback(int code, int tag, const char* arg, stage::Ref* target,
                                       SEL_ZKCallback callback) {
    stage::logTaggedAt(stage::LogLevel::Debug, "ZKUtils", "%s: %s %d", "callaction_void_callback",
                       "actiontype", code);
    // The receiver is replaced before the host is called, so an answer that comes during the call
    // finds the new one. There is only one: a late answer to an earlier request goes to the latest
    // receiver.
    last_callback_target = target;
    last_callback_selector = target ? callback : nullptr;
    s_hasReceiver = last_callback_target && last_callback_selector;
    startTimer();
    stage::HostMethods::call(host_names::kUtilsClass, host_names::kActionVoidCallback,
                             host_names::kActionVoidCallbackSig, {code, tag, textArg(arg)});
}

std::string ZKUtils::callaction_retstr(int code, const char* arg) {
    startTimer();
    std::optional<stage::HostValue> answer =
        stage::HostMethods::call(host_names::kUtilsClass, host_names::kActionRetString,
                                 host_names::kActionRetStringSig, {code, textArg(arg)});
    // An empty answer and no answer look the same to the caller.
    return answer ? answer->asText() : std::string();
}

bool ZKUtils::isHandledAction(int action) {
    return action == kActionQuit || action == kActionPauseAudio || action == kActionResumeAudio ||
           action == kActionRestoreAudio;
}

// The cases must match isHandledAction, which decides what receiveHostAnswer queues for this path.
bool ZKUtils::handleActionCallback(int action) {
    stage::AudioBackend& audio = stage::AudioEngine::getInstance()->getBackend();
    switch (action) {
        case kActionQuit:
            stage::Director::getInstance()->end();
            return true;
        case kActionPauseAudio:
            audio.pauseBackgroundMusic();
            audio.pauseAllEffects();
            return true;
        case kActionResumeAudio:
            audio.resumeBackgroundMusic();
            audio.resumeAllEffects();
            return true;
        case kActionRestoreAudio:
            // Unlike ResumeAudio, this respects the switches when muting works by volume: with
            // music muted and effects on, only the effects volume is raised.
            if (isVolume0ToMute()) {
                if (!getIsBGMusicMute()) audio.setBackgroundMusicVolume(getBackgroundMusicVolume());
                if (!getIsEffectMute()) audio.setEffectsVolume(1.0f);
            } else {
                audio.resumeBackgroundMusic();
                audio.resumeAllEffects();
            }
            return true;
        default:
            return false;
    }
}

void ZKUtils::receiveHostAnswer(int tag, const char* value, int action) {
    std::string text = value ? value : "";
    ZKCallbackSlot& slot = ZKCallbackSlot::instance();
    // The tag is tested before the action, so an answer with the purge tag is a purge whatever its
    // action says.
    if (tag == kTagPurgeTextures) {
        slot.putEvent({ZKCallbackSlot::Kind::Purge, tag, action, {}, {}});
    } else if (action == kActionNotification) {
        // "name,payload": a name of at least one character before the first comma.
        size_t comma = text.find(',');
        // "shop,open,1" gives the name "shop" and the payload "open,1"; "shop" and ",open" are
        // ignored.
        if (comma == std::string::npos || comma == 0) return;
        slot.putEvent({ZKCallbackSlot::Kind::Notify, tag, action, text.substr(0, comma),
                       text.substr(comma + 1)});
    } else if (isHandledAction(action)) {
        // Queued as an event, so it needs no receiver and a later answer cannot replace it.
        slot.putEvent({ZKCallbackSlot::Kind::Handled, tag, action, {}, {}});
    } else if (s_hasReceiver) {
        slot.putAnswer(tag, action, std::move(text));
    }
    // Other threads leave the timer alone, as its pointer has no lock; their items wait in the
    // slot. Before the first startDeliveryTimer the stored id matches no running thread.
    if (std::this_thread::get_id() == s_mainThread.load()) startTimer();
}

std::string ZKUtils::answerHostQuestion(int code) {
    // Reads just the atomic flag, as the host may ask from any thread. Other questions get an
    // empty text.
    if (code == kQuestionAdsOff) return s_adsDisabled ? "1" : "0";
    return std::string();
}

void ZKUtils::startDeliveryTimer() {
    // Whoever calls this becomes the main thread for receiveHostAnswer, so a call from a host
    // thread would let that thread touch the timer.
    s_mainThread.store(std::this_thread::get_id());
    if (!zk_callback_timer) zk_callback_timer = new ZKUtilsTimer();
    zk_callback_timer->start();
}

void ZKUtils::resetBridge() {
    last_callback_target = nullptr;
    last_callback_selector = nullptr;
    // Lowered before the slot is emptied, so that answers arriving from now on are dropped and not
    // left waiting. The timer itself is kept.
    s_hasReceiver = false;
    ZKCallbackSlot::instance().clear();
}
