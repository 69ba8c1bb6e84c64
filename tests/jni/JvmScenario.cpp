// Loaded by tests/jni's Java class: plays requests and answers against a real
// VM on a thread of its own, the game's main thread, and reports the verdict
// to the host through request 999.
#include <jni.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/String.h"
#include "engine/core/Clock.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/jni/JniHostChannel.h"
#include "engine/scene/Director.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Drives the bridge from native code: loading the library installs the host channel and starts a
// thread that runs play, which makes one bridge call after another and returns at the first
// mismatch with a text naming it, or "ok" at the end. Receiver records the answers to callbacks.
// Since those answers come while frames run, play steps the director until the recorded state
// shows them.
class Receiver : public stage::Ref {
public:
    void onAnswer(int tag, const char* value) {
        tag_ = tag;
        value_ = value;
        onMain_ = std::this_thread::get_id() == main_;
        ++count_;
    }
    // Taken from the constructing thread, so a Receiver must be created on the thread that steps
    // the frames.
    std::thread::id main_ = std::this_thread::get_id();
    int tag_ = -1;
    std::string value_;
    bool onMain_ = false;
    int count_ = 0;
};

// Frames on the game's thread until `done` holds or ten seconds pass.
template <class F>
bool runFramesUntil(F done) {
    // The limit is real time, whatever the engine's own clock is set to.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        stage::Director::getInstance()->stepFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the last frame before the deadline still counts.
    return done();
}

std::string play(const std::string& folder) {
    stage::FileUtils::getInstance()->setWritablePath(folder);
    stage::Clock::getInstance()->setMode(stage::Clock::Mode::Virtual);
    ZKUtils::start("", 0);

    // The escaped bytes are "ü" in UTF-8, so the request carries text beyond ASCII.
    ZKUtils::openURL("https://example.org/\xc3\xbc");
    if (ZKUtils::getTemporaryFolderPath() != "/tmp/from-java/") return "answer of 40";
    if (ZKUtils::getDeviceType() != "") return "a null answer should read empty";
    ZKUtils::setAdsDisabled(true);
    ZKUtils::showChartboost(0);  // never reaches the host

    auto* receiver = new Receiver();
    std::string posted;
    stage::NotificationCenter::getInstance()->addObserver(
        receiver, "refresh", [&posted, receiver](stage::Ref* o) {
            auto* s = dynamic_cast<stage::String*>(o);
            // A wrong thread or a payload that is no String gives "?", which is not empty: the
            // wait below ends and the verdict becomes "notification: ?".
            posted = std::this_thread::get_id() == receiver->main_ && s ? s->getString() : "?";
        });
    SEL_ZKCallback cb = zk_callback_selector(&Receiver::onAnswer);
    ZKUtils::showMessageYesNo("Quit?", 7, receiver, cb);
    // Waits for both the answer and the notification, in whichever order they come.
    if (!runFramesUntil([&] { return receiver->count_ > 0 && !posted.empty(); }))
        return "no answer from the host's thread";
    if (receiver->tag_ != 7 || receiver->value_ != "yes") return "answer " + receiver->value_;
    if (!receiver->onMain_) return "the answer ran on the host's thread";
    if (posted != "from java") return "notification: " + posted;

    ZKUtils::showMessageYesNo("null?", 8, receiver, cb);
    // The first answer left count_ at 1 or more, so only a count above 1 can end this wait.
    if (!runFramesUntil([&] { return receiver->count_ > 1; })) return "no second answer";
    if (receiver->tag_ != 8 || !receiver->value_.empty()) return "a null value should be empty";
    stage::NotificationCenter::getInstance()->removeAllObservers(receiver);
    return "ok";
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    stage::JniHostChannel::install(vm);
    std::thread([] {
        char folder[] = "/tmp/salon-jvm-XXXXXX";
        std::string verdict = mkdtemp(folder) ? play(folder) : "no temporary folder";
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving this
        // thread would terminate the process.
        std::filesystem::remove_all(folder, ec);
        ZKUtils::callaction_void(999, verdict.c_str());
        // Comes after the last request, as a native thread attached to the VM must detach before
        // it exits.
        stage::JniHostChannel::detachCurrentThread();
    }).detach();
    return JNI_VERSION_1_6;
}
