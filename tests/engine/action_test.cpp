/*
 * Runs actions on nodes and checks where they leave the node, how time is shared out between them,
 * and when nodes and actions are freed. Most tests follow one path: an action is given to a probe
 * on a running scene, the Director is stepped by chosen frame lengths, and the node is read back.
 * A table of one-second actions shares a single overshoot test, while the easing curves are
 * checked as plain functions with no Director. The tests share the Director singleton and a static
 * count of live probes, so each fixture test starts with a new Director and destroys it before the
 * count is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace stage {
namespace {

// A node that counts live instances and can be mirrored.
class Probe : public Node, public Flippable {
public:
    // Shared by all probes: TearDown expects it back at 0, and the lifetime tests read it to see
    // when a node really goes.
    static inline int alive = 0;
    static Probe* create() { return createAutoreleased<Probe>(); }
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    // The flips are only stored here, so a test can read back what a flip action set without
    // anything being drawn.
    void setFlippedX(bool f) override { flippedX_ = f; }
    bool isFlippedX() const override { return flippedX_; }
    void setFlippedY(bool f) override { flippedY_ = f; }
    bool isFlippedY() const override { return flippedY_; }

private:
    bool flippedX_ = false, flippedY_ = false;
};

// A running scene with one probe on it; frames go through the Director.
class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops a Director left over from earlier, so no scene or action from another test is
        // stepped here.
        Director::destroyInstance();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        // A zero-length frame before any action exists uses up none of the time that the tests
        // count.
        director->stepFrame(0);
        node = Probe::create();
        node->setPosition(10, 20);
        scene->addChild(node);
    }
    void TearDown() override {
        // Must come before the count: the scene and its probes are held through the Director. The
        // probe pointer is not touched here, as a test may have let its node go.
        Director::destroyInstance();
        EXPECT_EQ(Probe::alive, 0) << "nodes leaked";
    }
    // Steps in equal frames of dt for `seconds`.
    void advance(double seconds, float dt) {
        // Steps whole frames until the sum reaches the time asked for, so it may run past it by
        // part of a frame. With 0.9 and 0.3f the sums before each step are 0, 0.3 and 0.6, which
        // makes three frames; the 1e-9 keeps a sum that rounds just below the target from adding
        // another.
        for (double t = 0; t + 1e-9 < seconds; t += dt) director->stepFrame(dt);
    }
    bool running() const { return node->numberOfRunningActions() > 0; }

    Director* director = nullptr;
    Scene* scene = nullptr;
    Probe* node = nullptr;
};

// One row of the end-state table. The rows are built before any fixture is set up, so each holds a
// function that makes its action inside the test body, not the action itself.
struct EndCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> check;
};

// Cases print as their name in test output.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionEnds : public Actions, public ::testing::WithParamInterface<EndCase> {};

// Land exactly on the target even when the last frame overshoots.
TEST_P(ActionEnds, LandExactlyOnTarget) {
    // 0.3 s frames against 1 s actions: the last frame passes the end by 0.2 s.
    node->setRotation(30);
    // The relative rows and the clamping row count from these values, the rotation of 30 and the
    // position (10, 20) from SetUp. Changing one changes the results those rows expect.
    node->setScale(2);
    node->setOpacity(100);
    node->setColor({100, 100, 100});
    node->runAction(GetParam().make());
    // After three frames 0.9 s have gone and the action must still run; the fourth brings the time
    // to 1.2 s. A new row must therefore last more than 0.9 s and no more than 1.2 s in all.
    advance(0.9, 0.3f);
    EXPECT_TRUE(running());
    director->stepFrame(0.3f);
    EXPECT_FALSE(running());
    GetParam().check(node);
}

// Makes a new action at each call, so no two rows share one; the type is ActionInterval so that
// the easing rows can wrap it.
ActionInterval* moveTo() {
    return MoveTo::create(1, {3, 7});
}
void atMoveTarget(Node* n) {
    EXPECT_EQ(n->getPosition(), Point(3, 7));
}

// The lambda at the end turns each row's name into part of its test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionEnds,
    ::testing::Values(
        EndCase{"MoveTo", moveTo, atMoveTarget},
        EndCase{"MoveBy",
                [] {
                    // The check adds the same floats instead of writing 10.1 and 19.3, so both
                    // sides round alike.
                    return MoveBy::create(1, {0.1f, -0.7f});
                },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Point(10, 20) + Point(0.1f, -0.7f)); }},
        EndCase{"ScaleTo", [] { return ScaleTo::create(1, 0.3f); },
                [](Node* n) {
                    EXPECT_EQ(n->getScaleX(), 0.3f);
                    EXPECT_EQ(n->getScaleY(), 0.3f);
                }},
        EndCase{"ScaleToPerAxis", [] { return ScaleTo::create(1, 0.3f, 1.7f); },
                [](Node* n) {
                    EXPECT_EQ(n->getScaleX(), 0.3f);
                    EXPECT_EQ(n->getScaleY(), 1.7f);
                }},
        EndCase{"ScaleBy", [] { return ScaleBy::create(1, 1.5f, 0.5f); },
                [](Node* n) {
                    // From the starting scale of 2: 2 * 1.5 = 3 across and 2 * 0.5 = 1 down.
                    EXPECT_EQ(n->getScaleX(), 3.0f);
                    EXPECT_EQ(n->getScaleY(), 1.0f);
                }},
        EndCase{"RotateToShortWay", [] { return RotateTo::create(1, -5); },
                [](Node* n) { EXPECT_EQ(n->getRotation(), -5.0f); }},
        EndCase{"RotateBy", [] { return RotateBy::create(1, 370); },
                [](Node* n) { EXPECT_EQ(n->getRotation(), 400.0f); }},
        EndCase{"FadeTo", [] { return FadeTo::create(1, 7); },
                [](Node* n) { EXPECT_EQ(n->getOpacity(), 7); }},
        EndCase{"FadeIn", [] { return FadeIn::create(1); },
                [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        EndCase{"FadeOut", [] { return FadeOut::create(1); },
                [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        EndCase{"TintTo", [] { return TintTo::create(1, 1, 2, 255); },
                [](Node* n) {
                    EXPECT_EQ(n->getColor(), Color3B({1, 2, 255}));
                }},
        EndCase{"TintByClamps", [] { return TintBy::create(1, -200, 50, 1); },
                [](Node* n) {
                    // From 100 in each channel: 100 - 200 is held at 0, 100 + 50 = 150 and 100 + 1
                    // = 101.
                    EXPECT_EQ(n->getColor(), Color3B({0, 150, 101}));
                }},
        EndCase{"BezierTo",
                [] {
                    return BezierTo::create(1, {{50, 90}, {-40, 3}, {1.1f, 2.3f}});
                },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Point(1.1f, 2.3f)); }},
        EndCase{"BezierBy",
                [] {
                    // The last point is the end as an offset from the start: (10, 20) + (5, 5) =
                    // (15, 25). The two control points bend the path but do not move its end.
                    return BezierBy::create(1, {{50, 90}, {-40, 3}, {5, 5}});
                },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Point(15, 25)); }},
        EndCase{"Sequence",
                [] {
                    // The delay lasts from 0.4 s to 0.5 s, wholly inside the second 0.3 s frame,
                    // so that frame ends the first move, passes the delay and starts the last
                    // move.
                    return Sequence::create(MoveBy::create(0.4f, {1, 0}), DelayTime::create(0.1f),
                                            MoveTo::create(0.5f, {3, 7}));
                },
                atMoveTarget},
        EndCase{"Spawn", [] { return Spawn::create(moveTo(), FadeTo::create(0.2f, 9)); },
                [](Node* n) {
                    atMoveTarget(n);
                    // The fade ends at 0.2 s, inside the first frame, and its value must hold
                    // while the longer move goes on.
                    EXPECT_EQ(n->getOpacity(), 9);
                }},
        EndCase{"Repeat",
                [] {
                    // Rounds end at 0.25, 0.5, 0.75 and 1 s, so each of the four frames crosses
                    // one round's end. Four steps of 1 take x from 10 to 14.
                    return Repeat::create(MoveBy::create(0.25f, {1, 0}), 4);
                },
                [](Node* n) { EXPECT_EQ(n->getPosition(), Point(14, 20)); }},
        EndCase{"EaseIn", [] { return EaseIn::create(moveTo(), 2.5f); }, atMoveTarget},
        EndCase{"EaseOut", [] { return EaseOut::create(moveTo(), 3); }, atMoveTarget},
        EndCase{"EaseInOut", [] { return EaseInOut::create(moveTo(), 2); }, atMoveTarget},
        EndCase{"EaseSineIn", [] { return EaseSineIn::create(moveTo()); }, atMoveTarget},
        EndCase{"EaseSineOut", [] { return EaseSineOut::create(moveTo()); }, atMoveTarget},
        EndCase{"EaseSineInOut", [] { return EaseSineInOut::create(moveTo()); }, atMoveTarget},
        EndCase{"EaseExponentialIn", [] { return EaseExponentialIn::create(moveTo()); },
                atMoveTarget},
        EndCase{"EaseExponentialOut", [] { return EaseExponentialOut::create(moveTo()); },
                atMoveTarget},
        EndCase{"EaseBackIn", [] { return EaseBackIn::create(moveTo()); }, atMoveTarget},
        EndCase{"EaseBackOut", [] { return EaseBackOut::create(moveTo()); }, atMoveTarget},
        EndCase{"EaseBounceOut", [] { return EaseBounceOut::create(moveTo()); }, atMoveTarget},
        EndCase{"EaseElasticOut", [] { return EaseElasticOut::create(moveTo()); }, atMoveTarget},
        EndCase{"EasedSequence",
                [] {
                    // This curve goes above 1 before it comes back, so the sequence inside is
                    // driven past its own end in the middle frames and must still finish on its
                    // last target.
                    return EaseBackOut::create(Sequence::create(MoveTo::create(0.5f, {0, 0}),
                                                                MoveTo::create(0.5f, {3, 7})));
                },
                atMoveTarget}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(EaseCurves, MatchTheirFormulasMidway) {
    // No Director drains a pool in this test, so a pool of its own keeps the autoreleased actions
    // until the checks are done.
    AutoreleasePool pool;
    struct Row {
        const char* name;
        ActionEase* ease;
        float t, expected;
    };
    // One inner action serves every row, as only the curves are evaluated and nothing is run.
    auto* m = [] { return MoveBy::create(1, {1, 1}); }();
    // Some of the values worked out: EaseIn 0.5^2 = 0.25; EaseOut 0.25^(1/2) = 0.5; EaseInOut 0.5
    // * (2 * 0.25)^2 = 0.125; EaseSineIn 1 - cos(45 degrees) = 0.29289; EaseExponentialIn 2^(10 *
    // (0.5 - 1)) = 0.03125. The back curves leave the range 0 to 1 on purpose.
    const Row rows[] = {
        {"EaseIn", EaseIn::create(m, 2), 0.5f, 0.25f},
        {"EaseOut", EaseOut::create(m, 2), 0.25f, 0.5f},
        {"EaseInOut", EaseInOut::create(m, 2), 0.25f, 0.125f},
        {"EaseInOutLate", EaseInOut::create(m, 2), 0.75f, 0.875f},
        {"EaseSineIn", EaseSineIn::create(m), 0.5f, 0.29289f},
        {"EaseSineOut", EaseSineOut::create(m), 0.5f, 0.70711f},
        {"EaseSineInOut", EaseSineInOut::create(m), 0.25f, 0.14645f},
        {"EaseExponentialIn", EaseExponentialIn::create(m), 0.5f, 0.03125f},
        {"EaseExponentialOut", EaseExponentialOut::create(m), 0.5f, 0.96875f},
        {"EaseBackIn", EaseBackIn::create(m), 0.5f, -0.08770f},
        {"EaseBackOut", EaseBackOut::create(m), 0.5f, 1.08770f},
        {"EaseBounceOut", EaseBounceOut::create(m), 0.5f, 0.765625f},
        {"EaseElasticOut", EaseElasticOut::create(m, 0.3f), 0.5f, 1.015625f},
    };
    // The tolerance covers the expected values that are rounded to five places.
    for (const Row& r : rows) EXPECT_NEAR(r.ease->ease(r.t), r.expected, 1e-4) << r.name;
}

TEST_F(Actions, BezierFollowsTheCubicThroughItsControlPoints) {
    node->setPosition(0, 0);
    node->runAction(BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}}));
    // Halfway, the four points weigh 1/8, 3/8, 3/8 and 1/8: x = 37.5 + 12.5 = 50 and y = 37.5 +
    // 37.5 = 75.
    director->stepFrame(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({50, 75}, 1e-4f));
}

// Frame lengths whose float sum lands just above one second (1/60) and just
// below it (0.01: a hundred of them make 0.99999998).
TEST_F(Actions, AOneSecondActionFinishesOnTheFrameThatReachesOneSecond) {
    for (int frames : {60, 100}) {
        const float dt = 1.0f / static_cast<float>(frames);
        node->setPosition(10, 20);
        node->runAction(MoveTo::create(1, {70, 20}));
        for (int i = 1; i < frames; ++i) director->stepFrame(dt);
        // One frame short of a second the action must still run. With 0.01 s frames, a strict
        // comparison of the summed time with 1 would then need a 101st frame.
        EXPECT_TRUE(running()) << frames;
        director->stepFrame(dt);
        EXPECT_FALSE(running()) << frames;
        EXPECT_EQ(node->getPosition(), Point(70, 20)) << frames;
    }
}

TEST_F(Actions, SequenceHandsLeftoverTimeToTheNextActionInTheSameFrame) {
    node->runAction(Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})));
    // The first move takes 1 s and ends at x = 10 + 10; the 0.5 s left give half of the second, y
    // = 20 + 5.
    director->stepFrame(1.5f);
    EXPECT_EQ(node->getPositionX(), 20.0f);
    EXPECT_NEAR(node->getPositionY(), 25.0f, 1e-4);
}

TEST_F(Actions, EaseOvershootIsKeptUntilTheEnd) {
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(MoveTo::create(1, {100, 0})));
    director->stepFrame(0.5f);
    // The curve is about 1.0877 here, so x is near 108.77; holding the progress to 1 would lose
    // the overshoot.
    EXPECT_GT(node->getPositionX(), 100.0f);
    director->stepFrame(0.5f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(Actions, CallbacksRunInSequenceOrderWithinOneLongFrame) {
    std::string log;
    Node* seen = nullptr;
    node->runAction(Sequence::create({CallFunc::create([&] { log += 'a'; }),
                                      DelayTime::create(0.5f), CallFunc::create([&](Node* n) {
                                          seen = n;
                                          log += 'b';
                                      }),
                                      CallFunc::create([&] { log += 'c'; })}));
    // The first callback takes no time and runs at once, while the delay stands at 0.2 of 0.5 s.
    // The 5 s frame then ends the delay and runs both remaining callbacks in order.
    director->stepFrame(0.2f);
    EXPECT_EQ(log, "a");
    director->stepFrame(5.0f);
    EXPECT_EQ(log, "abc");
    EXPECT_EQ(seen, node);
}

TEST_F(Actions, RepeatCountsExactlyWhateverTheFrameLength) {
    // Five rounds last 0.5 s: 0.07 does not divide a round, 0.1 matches one, and 10 covers all
    // five in one frame.
    for (float frame : {0.07f, 0.1f, 10.0f}) {
        int calls = 0;
        node->setPosition(0, 0);
        node->runAction(Repeat::create(
            Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++calls; })), 5));
        // The limit of 100 frames keeps a repeat that does not finish from hanging the test.
        for (int i = 0; i < 100 && running(); ++i) director->stepFrame(frame);
        EXPECT_EQ(calls, 5) << frame;
        EXPECT_EQ(node->getPositionX(), 5.0f) << frame;
    }
    int instant = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 3));
    // A repeated action without duration does all its rounds in a single frame.
    director->stepFrame(0.1f);
    EXPECT_EQ(instant, 3);
}

TEST_F(Actions, RepeatForeverCarriesOvershootIntoTheNextRound) {
    int rounds = 0;
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, {1, 0}), CallFunc::create([&] { ++rounds; }))));
    director->stepFrame(2.5f);
    EXPECT_EQ(rounds, 2);
    // Two full rounds and half of the third; dropping the overshoot at a round's end would leave x
    // behind.
    EXPECT_NEAR(node->getPositionX(), 2.5f, 1e-5);
    // Twenty-five frames bring the total to 10 s, so the tenth round ends on the last of them.
    advance(7.5, 0.3f);
    EXPECT_EQ(rounds, 10);
    EXPECT_TRUE(running());
}

TEST_F(Actions, RemoveSelfInsideASequenceIsSafeAndTheNodeGoesAfterwards) {
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&](Node* n) {
                                         // Still alive here: the manager holds it.
                                         EXPECT_EQ(n->getParent(), nullptr);
                                         ++after;
                                     })));
    // The node is freed during the step below, so the pointer is cleared first and must not be
    // used again.
    node = nullptr;  // only the scene owned it
    director->stepFrame(0.2f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(Actions, StoppingAllActionsFromInsideAStepIsSafe) {
    int later = 0;
    node->runAction(MoveBy::create(1, {1, 1}));
    // The first callback stops its own sequence too, along with the move before it and the
    // callback added after it.
    node->runAction(Sequence::create(CallFunc::create([&](Node* n) { n->stopAllActions(); }),
                                     CallFunc::create([&] { ++later; })));
    node->runAction(CallFunc::create([&] { ++later; }));
    director->stepFrame(0.1f);
    EXPECT_FALSE(running());
    // The running sequence still finishes its frame; the third action never runs.
    EXPECT_EQ(later, 1);
    // Another frame shows that the stopped actions are gone and not merely put off.
    director->stepFrame(0.1f);
    EXPECT_EQ(later, 1);
}

TEST_F(Actions, ActionsAddedDuringAStepStartNextFrame) {
    int calls = 0;
    node->runAction(
        CallFunc::create([&](Node* n) { n->runAction(CallFunc::create([&] { ++calls; })); }));
    director->stepFrame(0.1f);
    EXPECT_EQ(calls, 0);
    director->stepFrame(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, NodeOffTheTreeIsPausedAndTheManagerKeepsItAlive) {
    Probe* loose = Probe::create();
    loose->runAction(MoveBy::create(1, {5, 0}));
    director->stepFrame(0.5f);  // also drains the pool: the manager's reference remains
    // The two are the fixture's probe and this one, which was not added to the scene.
    EXPECT_EQ(Probe::alive, 2);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    // Entering by hand stands in for joining the tree and lets the waiting action run. It ends in
    // the next frame and the probe goes with it, so its position cannot be read afterwards.
    loose->onEnter();
    director->stepFrame(1.0f);
    EXPECT_EQ(Probe::alive, 1);  // done: the last reference went with the action
}

TEST_F(Actions, TaggedActionsCanBeFoundAndRemoved) {
    // The tag is set on the pointer that runAction returns, so the lookup below finds this same
    // action.
    Action* a = node->runAction(MoveBy::create(1, {1, 0}));
    a->setTag(7);
    node->runAction(FadeOut::create(1));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(Actions, InstantActions) {
    node->runAction(Sequence::create(Hide::create(), Place::create({1, 2}), FlipX::create(true),
                                     FlipY::create(true)));
    director->stepFrame(0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Point(1, 2));
    EXPECT_TRUE(node->isFlippedX());
    EXPECT_TRUE(node->isFlippedY());
    node->runAction(Show::create());
    director->stepFrame(0);
    EXPECT_TRUE(node->isVisible());

    // A node that cannot mirror is left alone.
    Node* plain = Node::create();
    scene->addChild(plain);
    // The action must still finish on a node that is not Flippable, or it would stay in the list
    // of running actions.
    plain->runAction(FlipX::create(true));
    director->stepFrame(0);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(Actions, ReverseUndoesAndCloneRunsIndependently) {
    auto* go = Sequence::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 90),
                                ScaleBy::create(0.5f, 2));
    // Only clones and reversals of this sequence are run, so nothing else would hold it once a
    // frame drains the pool; the release at the end matches this.
    go->retain();
    node->runAction(go->clone());
    advance(1.5, 0.25f);
    EXPECT_EQ(node->getPosition(), Point(20, 20));
    // The reverse must undo the steps last to first: scale 2 to 1, rotation 90 to 0, then x from
    // 20 to 10.
    node->runAction(go->reverse());
    advance(1.5, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-5);
    EXPECT_NEAR(node->getRotation(), 0, 1e-5);
    EXPECT_NEAR(node->getScale(), 1, 1e-5);
    go->release();
}

// The angle a RotateTo sweeps, followed frame by frame (each frame turns less
// than half a turn, so folding every step into -180..180 unwraps the path).
TEST_F(Actions, RotateToSpins) {
    struct Case {
        float from, to, swept;
    };
    // The rows fit one rule: take whole turns off the start angle, subtract it from the target,
    // and if the difference is beyond half a turn, bring it one turn nearer to zero. So 0 to 1080
    // sweeps 1080 - 360 = 720, and -30 to 700 sweeps 730 - 360 = 370.
    const Case cases[] = {
        {0, -720, -360},                   // a card shrinking to its thumbnail: one turn back
        {-720, 720, 360},                  // and growing again: one turn forward
        {0, 720, 360},    {0, 1080, 720},  // a star: two turns
        {350, 10, 20},    {10, 350, -20},  // within half a turn: the short way
        {30, -5, -35},    {725, 0, -5},   {0, 180, 180}, {0, 200, -160}, {-30, 700, 370},
    };
    for (const Case& c : cases) {
        node->stopAllActions();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        float swept = 0, last = c.from;
        // Ten frames cover the 0.5 s; the longest sweep, 720 degrees, is then 72 a frame, well
        // under half a turn.
        for (int i = 0; i < 10; ++i) {
            director->stepFrame(0.05f);
            // The last frame may jump by whole turns, as the node lands on the target number
            // itself. From 0 to 720 it goes from 324 to 720, and the remainder of 396 is the 36
            // degrees really turned.
            swept += std::remainder(node->getRotation() - last, 360.0f);
            last = node->getRotation();
        }
        EXPECT_FALSE(running()) << c.from << " to " << c.to;
        EXPECT_EQ(node->getRotation(), c.to) << c.from << " to " << c.to;
        EXPECT_NEAR(swept, c.swept, 1e-2) << c.from << " to " << c.to;
    }
}

TEST_F(Actions, SequenceSkipsNullEntries) {
    Sequence* s = Sequence::create({MoveBy::create(1, {1, 0}), nullptr, FadeOut::create(1)});
    ASSERT_NE(s, nullptr);
    // The null entry neither counts nor ends the list: the fade after it is kept, and the duration
    // is 1 + 1 = 2.
    EXPECT_EQ(s->size(), 2u);
    EXPECT_FLOAT_EQ(s->getDuration(), 2);
}

}  // namespace
}  // namespace stage
