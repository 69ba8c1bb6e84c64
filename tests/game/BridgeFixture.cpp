/*
 * Plays the Java side of the bridge in tests. Requests the game sends to the host are stored as
 * calls, string requests are answered from a table, and a test sends answers back through the
 * exported JNI entry point. The receiver keeps the answers it is given and notes whether one came
 * on another thread than set-up ran on. The GL variant adds a context shared by the suite and a
 * way to write pictures to disk.
 */
#include "BridgeFixture.h"

#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/TextureCache.h"

#include "game/bridge/HostNames.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/NativeEntryPoints.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Written in each set-up before the receiver is made, so that onAnswer has a thread to compare
// with.
std::thread::id g_testThread;

}  // namespace

void FakeHost::install() {
    using stage::HostArgs;
    using stage::HostValue;
    namespace hn = host_names;
    stage::HostMethods::clear();
    stage::HostMethods::add(hn::kUtilsClass, hn::kActionVoid, hn::kActionVoidSig,
                            [this](const HostArgs& a) {
                                record({"void", a[0].asInt(), 0, a[1].asText()});
                                return HostValue();
                            });
    stage::HostMethods::add(hn::kUtilsClass, hn::kActionVoidCallback, hn::kActionVoidCallbackSig,
                            [this](const HostArgs& a) {
                                // This kind carries the tag as its second argument; the other two
                                // have no tag and record 0.
                                record({"callback", a[0].asInt(), a[1].asInt(), a[2].asText()});
                                return HostValue();
                            });
    stage::HostMethods::add(hn::kUtilsClass, hn::kActionRetString, hn::kActionRetStringSig,
                            [this](const HostArgs& a) {
                                record({"retstr", a[0].asInt(), 0, a[1].asText()});
                                auto it = answers.find(a[0].asInt());
                                // A code with no entry in the table gets the same empty value that
                                // the void methods return.
                                return it == answers.end() ? HostValue() : it->second;
                            });
    stage::HostMethods::add(hn::kActivityClass, hn::kShotTempPath, hn::kShotTempPathSig,
                            [this](const HostArgs&) { return shotPath; });
}

void FakeHost::record(Call call) {
    calls.push_back(std::move(call));
    // The call is stored first, so the hook already finds it in calls. Its argument is a reference
    // into that vector, which a further request made from inside the hook can move.
    if (onCall) onCall(calls.back());
}

std::vector<std::string> FakeHost::argsOf(int code) const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (c.code == code) out.push_back(c.arg);
    return out;
}

void RecordingReceiver::onAnswer(int tag, const char* value) {
    got.emplace_back(tag, value);
    if (std::this_thread::get_id() != g_testThread) onOtherThread = true;
}

void BridgeTest::SetUp() {
    GameTest::SetUp();
    g_testThread = std::this_thread::get_id();
    ZKUtils::resetState();
    ZKUtils::resetBridge();
    // GameTest::SetUp has already started the bridge without these handlers, so its state is reset
    // and it is started again once they are registered.
    host_.install();
    ZKUtils::start("", 0);
    receiver_ = new RecordingReceiver();
    // Drops what starting up asked of the host, so that a test counts its own requests from zero.
    host_.calls.clear();
    clearLogs();
}

void BridgeTest::TearDown() {
    ZKUtils::resetBridge();
    // The handlers hold a pointer to host_, so they have to go before the fixture does.
    stage::HostMethods::clear();
    receiver_->release();
    GameTest::TearDown();
}

void BridgeTest::hostAnswers(int tag, const char* value, int action) {
    stage::NativeEnv env;
    // A null value goes on as a null Java string, which differs from an empty one.
    Java_zk_utils_ZKUtils_cppcallback(&env, nullptr, tag, value ? env.newString(value) : nullptr,
                                      action);
}

void BridgeGLTest::SetUpTestSuite() {
    view_.reset(stage::HeadlessGLView::create(64, 64));
}

void BridgeGLTest::TearDownTestSuite() {
    // Textures have to be deleted while their GL context still exists, so the view goes last.
    stage::AutoreleasePool::current().clear();
    stage::TextureCache::destroyInstance();
    view_.reset();
}

void BridgeGLTest::SetUp() {
    BridgeTest::SetUp();
    // Checked after the base set-up because gtest skips the test body on failure but still runs
    // TearDown, which releases receiver_.
    ASSERT_NE(view_, nullptr) << "no surfaceless EGL context";
}

void BridgeGLTest::TearDown() {
    ZKUtils::releaseLastScreenShot();
    BridgeTest::TearDown();
}

std::string BridgeGLTest::writePicture(const std::string& name, int w, int h, uint8_t r, uint8_t g,
                                       uint8_t b, uint8_t a) {
    stage::Image image;
    image.initWithSize(w, h, stage::Color4B{r, g, b, a});
    std::string path = writable_ + "/" + name;
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}
