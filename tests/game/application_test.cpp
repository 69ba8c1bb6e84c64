/*
 * Tests how the application launches, goes to the background, comes back and ends. The tests call
 * its lifecycle methods directly, in the order a host would, and judge the outcome by log lines,
 * recorded audio calls, the director's state and stored defaults. Time is virtual, so minutes away
 * from the game take no real time.
 */
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/app/GameApplication.h"
#include "game/sound/KPAudio.h"
#include "game/ui/MultiResolutionSupport.h"

namespace {

// The log line of the request to the host is what shows that an interstitial was asked for.
constexpr const char* kInterstitial = "callaction_void: actiontype 31";

class ApplicationTest : public GameTest {};

TEST_F(ApplicationTest, InterstitialAfterNinetySecondsAway) {
    // The limit itself counts as long enough: 89.999 s away shows none, 90.0 s shows one.
    const std::pair<double, size_t> cases[] = {{89.9, 0}, {89.999, 0}, {90.0, 1}, {600.0, 1}};
    for (const auto& [away, shown] : cases) {
        SCOPED_TRACE(away);
        GameApplication app;
        advance(0.5);  // frames move the clock off round numbers
        app.applicationDidEnterBackground();
        EXPECT_FALSE(stage::Director::getInstance()->isAnimating());
        // Moves the clock without stepping frames, since the director is not animating while the
        // game is away.
        stage::Clock::getInstance()->advance(away);
        // Leaves only the lines logged by the return itself to be counted.
        clearLogs();
        app.applicationWillEnterForeground();
        EXPECT_TRUE(stage::Director::getInstance()->isAnimating());
        EXPECT_EQ(countLogs(kInterstitial), shown);
    }
}

// Foreground without a background before it shows no interstitial.
TEST_F(ApplicationTest, ForegroundWithoutBackgroundShowsNoInterstitial) {
    GameApplication app;
    clearLogs();
    app.applicationWillEnterForeground();
    EXPECT_EQ(countLogs(kInterstitial), 0u);
}

TEST_F(ApplicationTest, BackgroundFreezesCountdownsAndPausesSound) {
    GameApplication app;
    KPAudio::sound.play("Freemode:001");                  // due in 2 s
    const int wipe = KPAudio::sound.play("Common:wipe");  // stopped after 0.5 s
    advance(0.3);
    app.applicationDidEnterBackground();
    advance(10.0);  // a host that keeps stepping frames must not advance them
    EXPECT_TRUE(audio().callsOf("stopEffect").empty());
    // The one start is the wipe; the voice is still waiting.
    EXPECT_EQ(audio().callsOf("playEffect").size(), 1u);

    // The 10 s away must not count. With 0.3 s run before, the next 0.3 s make 0.6 and the wipe's
    // stop at 0.5 is past; 1.2 more make 1.8 and the voice still waits; the last 0.4 make 2.2 and
    // it has started.
    app.applicationWillEnterForeground();
    advance(0.3);
    ASSERT_EQ(audio().callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(audio().callsOf("stopEffect")[0].id, static_cast<unsigned>(wipe));
    advance(1.2);
    EXPECT_EQ(audio().callsOf("playEffect").size(), 1u);
    advance(0.4);
    EXPECT_EQ(audio().callsOf("playEffect").size(), 2u);

    // Effects pause before the music, and resume in the same order.
    std::vector<std::string> order;
    for (const auto& call : audio().calls())
        if (call.op.find("ause") != std::string::npos || call.op.find("esume") != std::string::npos)
            order.push_back(call.op);
    EXPECT_EQ(order, (std::vector<std::string>{"pauseAllEffects", "pauseBackgroundMusic",
                                               "resumeAllEffects", "resumeBackgroundMusic"}));
}

TEST_F(ApplicationTest, LaunchSetsTheCanvasAndRunsTheFirstScene) {
    GameApplication app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    stage::Director* d = stage::Director::getInstance();
    EXPECT_EQ(d->getDesignResolutionSize().width, 768);
    EXPECT_EQ(d->getDesignResolutionSize().height, 1152);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(d->isDisplayStats());
    std::vector<std::string> paths;
    for (std::string p : stage::FileUtils::getInstance()->getSearchPaths()) {
        // A closing slash is cut off, so the comparison does not depend on whether the paths are
        // kept with one.
        if (!p.empty() && p.back() == '/') p.pop_back();
        paths.push_back(p);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"image", "cols", "datalist", "fonts", "particles"}));
    advance(0.1);
    EXPECT_NE(d->getRunningScene(), nullptr);
    // The default is true, so false proves that a value was really stored.
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("_firstRun2", true));
}

TEST_F(ApplicationTest, DestructionMarksLevelModeAsPlayed) {
    { GameApplication app; }
    // The next getInstance makes a new object, so the flag has to have been saved outside the old
    // one.
    stage::UserDefault::destroyInstance();
    EXPECT_TRUE(stage::UserDefault::getInstance()->getBoolForKey("GuideHander_isPlayedCopyMode"));
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("GuideHander_isPlayedFreeMode"));
}

TEST_F(ApplicationTest, NoBorderCutsTheLongerSide) {
    struct Case {
        stage::Size frame;
        bool cutTopAndBottom;
    };
    // The 768 x 1152 canvas is scaled by the larger of the two ratios. For 1536 x 2048 that is 2,
    // which leaves 1024 of the height visible and cuts 64 at top and bottom. For 1080 x 1920 it is
    // 1.667, which leaves 648 of the width and cuts 60 on each side.
    const Case cases[] = {{{1536, 2048}, true}, {{1080, 1920}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        stage::Director* d = stage::Director::getInstance();
        // The frame size comes first, because the visible area follows from both it and the
        // canvas.
        d->setFrameSize(c.frame);
        MultiResolutionSupport::setMultiResolutionEnable();
        stage::Size visible = d->getVisibleSize();
        stage::Point origin = d->getVisibleOrigin();
        if (c.cutTopAndBottom) {
            EXPECT_FLOAT_EQ(visible.width, 768);
            EXPECT_GT(origin.y, 0);
            EXPECT_LT(visible.height, 1152);
        } else {
            EXPECT_FLOAT_EQ(visible.height, 1152);
            EXPECT_GT(origin.x, 0);
            EXPECT_LT(visible.width, 768);
        }
    }
}

}  // namespace
