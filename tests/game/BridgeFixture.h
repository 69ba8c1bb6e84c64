#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "engine/base/Ref.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/platform/HostMethods.h"
#include "game/bridge/HostActions.h"

// A host that records every request and answers string requests from a table.
struct FakeHost {
    struct Call {
        std::string method;  // "void", "callback" or "retstr"
        int code = 0;
        int tag = 0;
        std::string arg;
    };
    std::vector<Call> calls;
    std::map<int, stage::HostValue> answers;  // string requests by code
    stage::HostValue shotPath;                // getShotTempPath's answer
    // Runs at each request, as it arrives: what the host would do with it then.
    std::function<void(const Call&)> onCall;

    void install();
    void record(Call call);
    // The argument texts of every request with this code, in order.
    std::vector<std::string> argsOf(int code) const;
    std::vector<std::string> argsOf(HostAction action) const { return argsOf(hostCode(action)); }
    size_t count(HostAction action) const { return argsOf(action).size(); }
};

// Records the answers the bridge delivers to it, and the thread they came on.
class RecordingReceiver : public stage::Ref {
public:
    void onAnswer(int tag, const char* value);
    std::vector<std::pair<int, std::string>> got;
    bool onOtherThread = false;
};

// A game world with the bridge's state as at load, and the fake host
// registered as "zk/utils/ZKUtils" and "com/vemlo/BaseActivity".
class BridgeTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The host answering through the exported entry point.
    static void hostAnswers(int tag, const char* value, int action);
    // One frame of the game's main thread.
    void frame() { advance(1.0 / 60); }

    FakeHost host_;
    RecordingReceiver* receiver_ = nullptr;
};

// The same with a surfaceless GL context for the suite, for what draws.
class BridgeGLTest : public BridgeTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A w x h picture of one colour written as `name` into the writable folder;
    // its full path.
    std::string writePicture(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                             uint8_t a = 255);

    static inline std::unique_ptr<stage::HeadlessGLView> view_;
};
