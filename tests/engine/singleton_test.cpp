#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Singleton.h"
#include "engine/core/Clock.h"
#include "engine/core/NotificationCenter.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/EngineObjects.h"
#include "engine/scene/Director.h"

namespace stage {
namespace {

std::string ends;  // the order in which the probes below were ended

struct Early : Singleton<Early, Teardown::First> {
    ~Early() { ends += 'E'; }
};
struct Base : Singleton<Base> {
    ~Base() { ends += 'B'; }
};
// Reaches the Base while it ends, as a cache flushing through the files would.
struct User : Singleton<User> {
    ~User() {
        ends += 'U';
        Base::getInstance();
    }
};
struct ClosingBackend : RecordingAudioBackend {
    ~ClosingBackend() override { ends += 'A'; }
};
// Asks for itself while it ends, as nodes unregistering from the Director do.
struct SelfAsking : Singleton<SelfAsking> {
    ~SelfAsking() { ends += SelfAsking::getInstance() == this ? 'S' : '?'; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyAllInstances();
        ends.clear();
    }
};

TEST_F(SingletonTest, AllEndFirstMarkedThenNewestFirst) {
    User::getInstance();
    Early::getInstance();
    Base::getInstance();
    SelfAsking::getInstance();
    destroyAllInstances();
    // The User's end makes a fresh Base, which is ended too.
    EXPECT_EQ(ends, "ESBUB");
    EXPECT_FALSE(Base::hasInstance());
    EXPECT_FALSE(User::hasInstance());
}

TEST_F(SingletonTest, OneEndsAloneAndComesBackFresh) {
    Base* first = Base::getInstance();
    EXPECT_EQ(Base::getInstance(), first);
    Base::destroyInstance();
    Base::destroyInstance();  // a second end is harmless
    EXPECT_EQ(ends, "B");
    EXPECT_FALSE(Base::hasInstance());
    Base::getInstance();
    destroyAllInstances();
    EXPECT_EQ(ends, "BB");  // the remade one was listed again
}

TEST_F(SingletonTest, EngineObjectsAllEndThroughOneCall) {
    Clock::getInstance()->setMode(Clock::Mode::Virtual);
    FileUtils::getInstance();
    UserDefault::getInstance();
    NotificationCenter::getInstance();
    ArmatureDataManager::getInstance();
    AudioEngine::getInstance()->replaceBackend(std::make_unique<ClosingBackend>());
    Director::getInstance();
    destroyAllInstances();
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_FALSE(AudioEngine::hasInstance());
    EXPECT_FALSE(ArmatureDataManager::hasInstance());
    EXPECT_FALSE(NotificationCenter::hasInstance());
    EXPECT_FALSE(UserDefault::hasInstance());
    EXPECT_FALSE(FileUtils::hasInstance());
    EXPECT_FALSE(Clock::hasInstance());
    EXPECT_EQ(ends, "A");  // the sound device was closed
    // Made afresh: the clock tells wall time again.
    EXPECT_EQ(Clock::getInstance()->getMode(), Clock::Mode::Wall);
}

// After the owner's end an object that is gone is never made again from
// defaults (a store in the default folder): asking stops the process with a
// line that names it. A new owner makes them all again.
TEST(EngineObjectsDeathTest, AskingAfterTheEndIsLoud) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, void (*)()> asks[] = {
        {"stage::FileUtils", [] { FileUtils::getInstance(); }},
        {"stage::UserDefault", [] { UserDefault::getInstance(); }},
        {"stage::Director", [] { Director::getInstance(); }},
        {"stage::AudioEngine", [] { AudioEngine::getInstance(); }},
    };
    for (const auto& [name, ask] : asks) {
        EXPECT_DEATH(
            {
                EngineObjects engine{EngineObjects::Settings{}};
                engine.end();
                ask();
            },
            std::string(name) + " asked for after the engine's end")
            << name;
    }
    {
        EngineObjects engine{EngineObjects::Settings{}};
        engine.end();
        EXPECT_FALSE(UserDefault::hasInstance());
        EXPECT_TRUE(instancesEnded());
    }
    EngineObjects again{EngineObjects::Settings{}};
    EXPECT_TRUE(UserDefault::hasInstance());
    EXPECT_FALSE(instancesEnded());
}

}  // namespace
}  // namespace stage
