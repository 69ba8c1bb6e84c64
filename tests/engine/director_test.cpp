/*
 * Drives the Director frame by frame with chosen time steps and checks the screen geometry, the
 * order of scene life-cycle calls, the fades and the time each frame sees. A scene change is only
 * asked for at the call and takes effect in the next stepFrame(), so the tests step before they
 * compare. Scenes report what happens to them in a journal owned by the fixture, which makes order
 * and destruction visible as plain text. The Director and the clock are shared by the process, and
 * the fixture resets them around each test.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace stage {
namespace {

using Journal = std::vector<std::string>;

class DirectorTest : public ::testing::Test {
protected:
    // Drops any instance left by earlier code, so the first getInstance() in a test starts from
    // the defaults.
    void SetUp() override { Director::destroyInstance(); }
    // Runs while the fixture's members are still alive, so scenes freed here can still write their
    // last entry to the journal.
    void TearDown() override {
        Director::destroyInstance();
        Clock::getInstance()->setMode(Clock::Mode::Wall);
    }
    Journal j;  // outlives the scenes that write to it
};

// --- screen -------------------------------------------------------------------

struct ScreenCase {
    // Also becomes part of the GoogleTest name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    // The scale expected on both axes, so a policy that stretches the axes differently cannot be a
    // case here.
    float scale;
    // The design size after the policy has been applied; the fixed-width and fixed-height policies
    // change it.
    Size winSize;
    // The part of the design area that the frame shows, in design units with the origin at the
    // bottom left.
    Rect visible;
};

// Cases print as their name in test output.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class Resolution : public DirectorTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(Resolution, VisibleRectangleFollowsThePolicy) {
    const ScreenCase& c = GetParam();
    Director* d = Director::getInstance();
    d->setFrameSize(c.frame);
    d->setDesignResolutionSize(768, 1152, c.policy);
    EXPECT_FLOAT_EQ(d->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(d->getScaleY(), c.scale);
    EXPECT_EQ(d->getWinSize(), c.winSize);
    EXPECT_EQ(d->getVisibleRect(), c.visible);
    // The frame's top-left and bottom-right pixels are the visible rectangle's
    // top-left and bottom-right corners.
    const Rect v = d->getVisibleRect();
    // Frame points count down from the top and design points up from the bottom, so the frame's
    // origin meets the largest y. For the 1536 by 1152 frame, {0, 0} becomes (0, 864) and the
    // opposite corner becomes (768, 288).
    EXPECT_TRUE(d->convertToGL({0, 0}).fuzzyEquals({v.getMinX(), v.getMaxY()}, 1e-3f));
    EXPECT_TRUE(d->convertToGL({c.frame.width, c.frame.height})
                    .fuzzyEquals({v.getMaxX(), v.getMinY()}, 1e-3f));
}

// NoBorder takes the larger of the two ratios and cuts off what sticks out. In the first case
// these are 1536/768 = 2 and 1152/1152 = 1, so the scale is 2, the visible height is 1152/2 = 576
// and (1152 - 576)/2 = 288 is cut at the bottom. In the second the scale is 4/3, the visible width
// 576 and the cut on the left 96. FixedWidth and FixedHeight cut nothing and let the other side of
// the window size grow.
INSTANTIATE_TEST_SUITE_P(Cases, Resolution,
                         ::testing::Values(ScreenCase{"NoBorderWider",
                                                      {1536, 1152},
                                                      ResolutionPolicy::NoBorder,
                                                      2,
                                                      {768, 1152},
                                                      {0, 288, 768, 576}},
                                           ScreenCase{"NoBorderTaller",
                                                      {768, 1536},
                                                      ResolutionPolicy::NoBorder,
                                                      1536.0f / 1152,
                                                      {768, 1152},
                                                      {96, 0, 576, 1152}},
                                           ScreenCase{"NoBorderExact",
                                                      {768, 1152},
                                                      ResolutionPolicy::NoBorder,
                                                      1,
                                                      {768, 1152},
                                                      {0, 0, 768, 1152}},
                                           ScreenCase{"NoBorderHalfSize",
                                                      {384, 576},
                                                      ResolutionPolicy::NoBorder,
                                                      0.5f,
                                                      {768, 1152},
                                                      {0, 0, 768, 1152}},
                                           ScreenCase{"FixedWidthTaller",
                                                      {768, 1536},
                                                      ResolutionPolicy::FixedWidth,
                                                      1,
                                                      {768, 1536},
                                                      {0, 0, 768, 1536}},
                                           ScreenCase{"FixedHeightWider",
                                                      {1536, 1152},
                                                      ResolutionPolicy::FixedHeight,
                                                      1,
                                                      {1536, 1152},
                                                      {0, 0, 1536, 1152}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(DirectorTest, ShowAllLetterboxesAndExactFitStretches) {
    Director* d = Director::getInstance();
    d->setFrameSize({1536, 1152});
    // ShowAll takes the smaller ratio, 1 instead of 2. The 768 units then fill half of the 1536
    // pixels, which leaves a bar of 384 on each side.
    d->setDesignResolutionSize(768, 1152, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(d->getScaleX(), 1);
    EXPECT_EQ(d->getVisibleRect(), Rect(0, 0, 768, 1152));
    EXPECT_EQ(d->getViewportRect(), Rect(384, 0, 768, 1152));
    // ExactFit gives each axis its own ratio, 2 and 1, so the whole design area stays visible but
    // distorted.
    d->setDesignResolutionSize(768, 1152, ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(d->getScaleX(), 2);
    EXPECT_FLOAT_EQ(d->getScaleY(), 1);
    EXPECT_EQ(d->getVisibleRect(), Rect(0, 0, 768, 1152));
}

TEST_F(DirectorTest, NonsenseSizesAreIgnored) {
    Director* d = Director::getInstance();
    // A zero or negative side leaves the earlier value in place, here the defaults of a new
    // Director.
    d->setFrameSize({0, 100});
    d->setDesignResolutionSize(-1, 10, ResolutionPolicy::NoBorder);
    EXPECT_EQ(d->getFrameSize(), Size(768, 1152));
    EXPECT_EQ(d->getVisibleRect(), Rect(0, 0, 768, 1152));
}

// --- scenes -------------------------------------------------------------------

// Writes its life-cycle calls to a shared journal.
class JournalScene : public Scene {
public:
    // The journal is borrowed and must outlive the scene, whose destructor still writes to it. It
    // is set before the scene is handed out, so no life-cycle call can find it null.
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        auto* s = createAutoreleased<JournalScene>();
        s->name_ = std::move(name);
        s->journal_ = journal;
        return s;
    }
    // On the way in the note follows the base call, and on the way out it comes before it, so each
    // entry is written while the base class counts the scene as entered.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("ready");
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    // Written when the last reference goes, so a missing entry means that something still holds
    // the scene.
    ~JournalScene() override { note("gone"); }

private:
    // Entries are the name, one space and the event; the expected journals depend on this exact
    // form.
    void note(const char* what) { journal_->push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

// Replacing a scene exits the old and enters the new at the end of the frame.
TEST_F(DirectorTest, ReplaceSceneSwapsAtTheEndOfTheFrame) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &j));
    // Asking for the first scene does not run it; the step below does.
    EXPECT_EQ(d->getRunningScene(), nullptr);
    d->stepFrame(0.1f);
    EXPECT_EQ(j, (Journal{"A enter", "A ready"}));
    j.clear();
    d->replaceScene(JournalScene::create("B", &j));
    d->stepFrame(0.1f);
    // The old scene is left, cleaned up and freed before the new one is entered.
    EXPECT_EQ(j, (Journal{"A exit", "A cleanup", "A gone", "B enter", "B ready"}));
    j.clear();
    // Ending waits for the next step as well, and takes the running scene through the same exit.
    d->end();
    d->stepFrame(0.1f);
    EXPECT_EQ(j, (Journal{"B exit", "B cleanup", "B gone"}));
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_TRUE(d->isEnded());
}

TEST_F(DirectorTest, AReplacementSupersededBeforeItRanIsReleasedUnentered) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &j));
    d->replaceScene(JournalScene::create("B", &j));
    d->stepFrame(0);
    // A has no exit or cleanup entry, since those belong only to scenes that were entered. Unlike
    // in a normal swap, it is freed after the new scene has entered.
    EXPECT_EQ(j, (Journal{"B enter", "B ready", "A gone"}));  // A never entered
}

TEST_F(DirectorTest, FadeReplacementTimeline) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &j));
    d->stepFrame(0);
    auto* a = d->getRunningScene();
    auto* b = JournalScene::create("B", &j);
    // Drops A's entries, so the journal below holds only what the fade causes.
    j.clear();
    d->replaceSceneWithFade(b, 1.0f, {10, 20, 30});
    // A step of no length puts the fade in place without using up any of its second.
    d->stepFrame(0);

    // During the fade the transition itself is the running scene and holds the other two.
    auto* fade = dynamic_cast<TransitionFade*>(d->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    // The incoming scene is entered at once; the outgoing one stays entered.
    EXPECT_EQ(j, (Journal{"B enter"}));
    // Touches stay off until the new scene has taken over.
    EXPECT_FALSE(d->getTouchDispatcher()->isDispatchEnabled());
    EXPECT_EQ(fade->getOverlay()->getColor(), Color3B({10, 20, 30}));

    // The overlay covers the old scene in the first half second and clears in the second half. At
    // 0.25 s it is half covered, 0.5 × 255 = 127.5, and at 0.45 s nine tenths, 229.5.
    d->stepFrame(0.25f);
    EXPECT_NEAR(fade->getOverlay()->getOpacity(), 128, 1);
    d->stepFrame(0.2f);
    EXPECT_NEAR(fade->getOverlay()->getOpacity(), 230, 1);
    // At 0.55 s the overlay is a tenth of the way back from full, so it has the same opacity as at
    // 0.45 s.
    d->stepFrame(0.1f);  // past the middle: full colour, then fading off B
    EXPECT_NEAR(fade->getOverlay()->getOpacity(), 230, 1);
    // At 0.95 s the fade is still running and has sent no further life-cycle call.
    d->stepFrame(0.4f);
    EXPECT_EQ(d->getRunningScene(), fade);
    EXPECT_EQ(j, (Journal{"B enter"}));

    d->stepFrame(0.1f);  // the end: B takes over
    EXPECT_EQ(d->getRunningScene(), b);
    // At 1.05 s A exits before B is told the transition is over, and A is cleaned up and freed
    // only after that.
    EXPECT_EQ(j, (Journal{"B enter", "A exit", "B ready", "A cleanup", "A gone"}));
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEnabled());
}

TEST_F(DirectorTest, ReplacingAFadeMidwayLeavesNeitherOfItsScenesEntered) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &j));
    d->stepFrame(0);
    d->replaceSceneWithFade(JournalScene::create("B", &j), 1.0f, {0, 0, 0});
    d->stepFrame(0.3f);
    j.clear();
    d->replaceScene(JournalScene::create("C", &j));
    d->stepFrame(0.1f);
    // The fade passes each call on to both of its scenes before the next call comes, hence the
    // pairs. B was entered but gets no "ready", because its transition did not finish.
    EXPECT_EQ(j, (Journal{"A exit", "B exit", "A cleanup", "B cleanup", "A gone", "B gone",
                          "C enter", "C ready"}));
    // The fade turned touches off and was cut short, so leaving it must turn them on again.
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEnabled());
}

// A fade started during a fade takes over and the first never hands over.
TEST_F(DirectorTest, FadeDuringAFadeTakesOver) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &j));
    d->stepFrame(0);
    d->replaceSceneWithFade(JournalScene::create("B", &j), 1.0f, {0, 0, 0});
    d->stepFrame(0);
    d->stepFrame(0.3f);
    auto* c = JournalScene::create("C", &j);
    d->replaceSceneWithFade(c, 1.0f, {0, 0, 0});
    // C's fade has been asked for but not stepped, so clearing here loses none of C's entries.
    j.clear();
    // Two seconds in all, twice the length of the second fade, so anything the first fade still
    // did late would show up too.
    for (int i = 0; i < 20; ++i) d->stepFrame(0.1f);
    EXPECT_EQ(d->getRunningScene(), c);
    EXPECT_EQ(std::count(j.begin(), j.end(), "C enter"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "C ready"), 1);
    // Exactly one of each: none would mean a scene was leaked or left entered, two that both fades
    // ended it.
    for (const char* gone : {"A exit", "B exit", "A gone", "B gone"}) {
        EXPECT_EQ(std::count(j.begin(), j.end(), gone), 1) << gone;
    }
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEnabled());
}

// --- time ---------------------------------------------------------------------

TEST_F(DirectorTest, MainLoopTakesDtFromTheClockAndClampsLongGaps) {
    Clock& clock = *Clock::getInstance();
    clock.setMode(Clock::Mode::Virtual);
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    // The first frame has no earlier one to measure from, so its time step is 0.
    d->mainLoop();
    EXPECT_EQ(d->getDeltaTime(), 0);
    clock.advance(0.05);
    d->mainLoop();
    EXPECT_NEAR(d->getDeltaTime(), 0.05f, 1e-6);
    // A gap of 30 s, as after a long stall, is cut to the largest step allowed, so actions and
    // timers do not leap ahead.
    clock.advance(30);
    d->mainLoop();
    EXPECT_FLOAT_EQ(d->getDeltaTime(), Director::kMaxFrameDelta);
    EXPECT_EQ(d->getTotalFrames(), 3u);

    d->stopAnimation();
    clock.advance(0.05);
    // While stopped, the loop runs no frame at all and the count stays at 3.
    d->mainLoop();
    EXPECT_EQ(d->getTotalFrames(), 3u);
    // Starting again measures from now: the 0.05 s and the 5 s that passed meanwhile are dropped
    // instead of being clamped to the largest step.
    d->startAnimation();
    clock.advance(5);
    d->mainLoop();  // no jump for the time spent stopped
    EXPECT_EQ(d->getDeltaTime(), 0);
}

TEST_F(DirectorTest, PauseStopsTimeButKeepsDrawing) {
    // Counts the frames begun, which shows whether drawing goes on while time stands still.
    struct Counting : Renderer {
        int frames = 0;
        void beginFrame() override { ++frames; }
        void endFrame() override {}
    } renderer;
    Director* d = Director::getInstance();
    d->setRenderer(&renderer);
    d->runWithScene(Scene::create());
    int ticks = 0;
    // The address of ticks serves only as the key for this callback.
    d->getScheduler()->scheduleUpdate([&](float) { ++ticks; }, &ticks, 0);
    d->pause();
    d->stepFrame(0.1f);
    EXPECT_EQ(ticks, 0);
    d->resume();
    d->stepFrame(0.1f);
    EXPECT_EQ(ticks, 1);
    // Two steps drew two frames, but only the one after resume() ticked.
    EXPECT_EQ(renderer.frames, 2);
    // The renderer lives on this function's stack, and TearDown() destroys the Director later, so
    // the pointer is taken back first.
    d->setRenderer(nullptr);
}

TEST_F(DirectorTest, ResetFreesScenesNodesAndActions) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &j));
    d->stepFrame(0);
    auto* layer = LayerColor::create(Color4B{1, 2, 3, 255});
    d->getRunningScene()->addChild(layer);
    // The action and the timer are both still pending when the Director goes. If either kept its
    // node alive, or the node its scene, A would not be freed.
    layer->runAction(DelayTime::create(10));
    layer->schedule([](float) {}, "tick", 1);
    // Called in the body so the journal can be checked; TearDown() then calls it a second time
    // with no instance left.
    Director::destroyInstance();
    EXPECT_EQ(j.back(), "A gone");
}

}  // namespace
}  // namespace stage
