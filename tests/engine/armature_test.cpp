/*
 * Takes skeletal animation from JSON text to posed bones. The fixture registers one small armature
 * file with the shared data manager, builds an armature from it and steps its time by hand; tests
 * then read back bone poses and the animation's state. Registration has to come before creation,
 * because Armature::create looks the name up in the manager. The ArmatureParse tests bypass the
 * manager and check the parser's defaults, clamping and rejected numbers directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/Bone.h"
#include "engine/fx/TweenEasing.h"
#include "fx_support.h"

namespace stage {
namespace {

// 10 frames a second, so 0.1 s is one frame.
const char* kBlinker = R"({
  "version": 1, "frameRate": 10,
  "armatures": [{
    "name": "blinker",
    "bones": [
      {"name": "face", "x": 5, "y": 0, "displays": ["face.png"]},
      {"name": "lid", "parent": "face", "x": 1, "y": 2, "z": 1, "displays": ["open.png", "shut.png"]}
    ],
    "movements": [
      {"name": "look", "duration": 10, "loop": true,
       "bones": {"lid": [{"frame": 0, "x": 0}, {"frame": 10, "x": 10}]}},
      {"name": "blink", "duration": 4, "loop": false,
       "bones": {"lid": [{"frame": 0, "display": 0}, {"frame": 2, "display": 1}, {"frame": 4, "y": -4}]}},
      {"name": "eased", "duration": 10, "tweenEasing": 4,
       "bones": {"lid": [{"frame": 0, "x": 0}, {"frame": 10, "x": 10}]}}
    ]
  }]
})";

// Gives the test body one registered file and one armature in its setup pose. The data manager is
// a singleton, so it is cleared before and after a test; a leftover registration would change the
// per-file count the next test sees.
class ArmatureTest : public testing::FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        ArmatureDataManager::getInstance()->clear();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileText("blinker.ExportJson",
                                                                            kBlinker));
        armature_ = Armature::create("blinker");
        ASSERT_NE(armature_, nullptr);
        anim_ = armature_->getAnimation();
        lid_ = armature_->getBone("lid");
        ASSERT_NE(lid_, nullptr);
    }
    void TearDown() override {
        ArmatureDataManager::getInstance()->clear();
        FxFixture::TearDown();
    }
    // Updates the armature directly, without the Director. At the blinker's rate of 10 and a speed
    // scale of 1, a step of 0.1 s is one frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) armature_->update(0.1f);
    }
    // Key frames hold offsets added to the setup pose: with "look" at frame 5 the bone stands at x
    // 6 and this returns 5.
    float lidX() const { return lid_->getPositionX() - 1; }  // minus the setup x

    Armature* armature_ = nullptr;
    ArmatureAnimation* anim_ = nullptr;
    Bone* lid_ = nullptr;
};

TEST_F(ArmatureTest, BonesFollowTheirParentsAndSetupPose) {
    Bone* face = armature_->getBone("face");
    EXPECT_EQ(lid_->getParent(), face);
    EXPECT_EQ(lid_->getPosition(), (Point{1, 2}));
    EXPECT_EQ(armature_->getBone("nose"), nullptr);
    EXPECT_EQ(lid_->getDisplayCount(), 2u);
    EXPECT_EQ(lid_->getDisplayIndex(), 0);
}

TEST_F(ArmatureTest, SwitchingMovementsChangesTheCurrentName) {
    EXPECT_EQ(anim_->getCurrentMovementID(), "");
    anim_->play("look");
    EXPECT_EQ(anim_->getCurrentMovementID(), "look");
    frames(5);
    EXPECT_NEAR(lidX(), 5, 1e-4);
    anim_->play("blink");
    EXPECT_EQ(anim_->getCurrentMovementID(), "blink");
    EXPECT_NEAR(lidX(), 0, 1e-4);  // no blend by default: frame 0 of the new movement
    anim_->play("wink");           // unknown: reported, nothing changes
    EXPECT_EQ(anim_->getCurrentMovementID(), "blink");
    EXPECT_TRUE(logged("wink"));
    // Indices count from zero in the file's order, so 2 is "eased". Index 3 is past the end and,
    // like an unknown name, leaves the current movement alone.
    anim_->playWithIndex(2);
    EXPECT_EQ(anim_->getCurrentMovementID(), "eased");
    anim_->playWithIndex(3);
    EXPECT_EQ(anim_->getCurrentMovementID(), "eased");
    anim_->stop();
    EXPECT_EQ(anim_->getCurrentMovementID(), "");
}

TEST_F(ArmatureTest, PlaysOnTheDirectorsFramesOnceOnTheTree) {
    RefPtr<Armature> keep(armature_);  // frames drain the autorelease pool
    anim_->play("look");
    Director::getInstance()->stepFrame(0.1f);
    EXPECT_NEAR(lidX(), 0, 1e-4);  // not running yet
    scene()->addChild(armature_);
    // Four director frames must move the lid by four. An armature updated twice in a frame would
    // stand at 8 here.
    for (int i = 0; i < 4; ++i) Director::getInstance()->stepFrame(0.1f);
    EXPECT_NEAR(lidX(), 4, 1e-3);
    armature_->removeFromParentAndCleanup(true);
    scene()->addChild(armature_);  // cleaned up and back: still animated
    Director::getInstance()->stepFrame(0.1f);
    EXPECT_NEAR(lidX(), 5, 1e-3);
}

TEST_F(ArmatureTest, LoopingWrapsAndReportsEachLoop) {
    std::vector<MovementEventType> events;
    anim_->setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string& id) {
        EXPECT_EQ(id, "look");
        events.push_back(t);
    });
    anim_->play("look");
    // Thirteen frames of a ten-frame loop wrap once and leave 3; ten more make 23 in total and
    // wrap again. The overshoot is carried into the next round, so a loop does not drift.
    frames(13);
    EXPECT_NEAR(anim_->getCurrentFrame(), 3, 1e-3);
    EXPECT_NEAR(lidX(), 3, 1e-3);
    frames(10);
    EXPECT_EQ(events, (std::vector<MovementEventType>{MovementEventType::Start,
                                                      MovementEventType::LoopComplete,
                                                      MovementEventType::LoopComplete}));
    EXPECT_TRUE(anim_->isPlaying());
}

TEST_F(ArmatureTest, OneShotCompletesOnceAndHoldsItsLastFrame) {
    int completes = 0;
    anim_->setMovementEventCallFunc([&](Armature*, MovementEventType t, const std::string&) {
        if (t == MovementEventType::Complete) ++completes;
    });
    anim_->play("blink");
    frames(2);
    EXPECT_EQ(lid_->getDisplayIndex(), 1);  // key frame 2 switches the picture
    // Twelve frames in total run far past the end at 4. Complete must still come once, and the
    // pose stays at the last key frame, whose y of -4 is added to the setup y of 2.
    frames(10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(anim_->isComplete());
    EXPECT_FALSE(anim_->isPlaying());
    EXPECT_NEAR(lid_->getPositionY() - 2, -4, 1e-4);
    EXPECT_EQ(anim_->getCurrentMovementID(), "blink");
}

// A one-shot movement completes on the frame that reaches its end, whatever
// the file's frame rate does to the float frame steps.
TEST_F(ArmatureTest, OneShotCompletesOnTheFrameThatReachesItsEnd) {
    // The movement lasts as many frames as the rate, which is one second in each case. At rate 24
    // a step of 1/60 s is 0.4 frames, which a float cannot hold exactly; sixty rounded steps may
    // sum to just under 24, and a plain comparison with the duration could then finish one step
    // late.
    for (int rate : {10, 24, 30, 60}) {
        SCOPED_TRACE(rate);
        const std::string json = R"({"frameRate": )" + std::to_string(rate) +
                                 R"(, "armatures": [{"name": "r",
            "bones": [{"name": "b"}],
            "movements": [{"name": "m", "duration": )" +
                                 std::to_string(rate) + R"(, "loop": false,
            "bones": {"b": [{"frame": 0}, {"frame": )" +
                                 std::to_string(rate) + "}]}}]}]}";
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileText("r.ExportJson", json));
        Armature* a = Armature::create("r");
        ASSERT_NE(a, nullptr);
        a->getAnimation()->play("m");  // one second long
        for (int i = 0; i < 59; ++i) a->update(1.0f / 60);
        EXPECT_FALSE(a->getAnimation()->isComplete());
        a->update(1.0f / 60);
        EXPECT_TRUE(a->getAnimation()->isComplete());
        // Registrations are counted per file name, so this one is given back before the next
        // rate's text comes under the same name.
        ArmatureDataManager::getInstance()->removeArmatureFileInfo("r.ExportJson");
    }
}

TEST_F(ArmatureTest, ArgumentsOverrideTheMovementsOwnValues) {
    struct Case {
        const char* movement;
        int durationTween, loop, easing;
        int framesRun;
        float expectX;
        bool playing;
    };
    // A -1 keeps the file's value. Stretched to 20 frames, "look" is half done after 10, at x 5.
    // With its loop off, 12 frames hold x 10 where a loop would have wrapped to 2. Quad-in at half
    // time is 0.5 * 0.5 = 0.25 of the way to 10, or 2.5.
    const Case cases[] = {
        {"look", -1, -1, -1, 5, 5, true},         // file values
        {"look", 20, -1, -1, 10, 5, true},        // stretched to 20 frames
        {"look", -1, 0, -1, 12, 10, false},       // loop switched off: holds the end
        {"eased", -1, -1, 10000, 5, 2.5f, true},  // 10000 = the movement's quad-in
        {"eased", -1, -1, 0, 5, 5, true},         // linear asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " tween " + std::to_string(c.durationTween));
        // The cases share one armature, so they rely on play starting again from frame 0 even when
        // the same movement is already current.
        anim_->play(c.movement, -1, c.durationTween, c.loop, c.easing);
        frames(c.framesRun);
        EXPECT_NEAR(lidX(), c.expectX, 1e-3);
        EXPECT_EQ(anim_->isPlaying(), c.playing);
    }
}

TEST_F(ArmatureTest, BlendsFromTheCurrentPoseOverDurationTo) {
    anim_->play("look");
    frames(8);  // lid at x 8
    // The second argument is the blend time in frames: from x 8 to 0 over four frames, two frames
    // give 8 * 0.5 = 4.
    anim_->play("blink", 4);
    frames(2);  // halfway back to blink's frame 0 (x 0)
    EXPECT_NEAR(lidX(), 4, 1e-3);
    frames(2);
    EXPECT_NEAR(lidX(), 0, 1e-3);
}

TEST_F(ArmatureTest, ReplacedDisplayZeroIsShownAndSurvivesAnimation) {
    RefPtr<Node> pupil(Node::create());
    pupil->setContentSize({30, 20});
    pupil->setAnchorPoint({0.1f, 0.8f});
    // Display 0 is showing now, so the new node becomes the bone's child at once. It loses that
    // parent while display 1 shows.
    lid_->replaceDisplay(0, pupil.get());
    EXPECT_EQ(lid_->getDisplayRenderNode(), pupil.get());
    EXPECT_EQ(pupil->getParent(), lid_);
    anim_->play("blink");
    frames(2);
    EXPECT_EQ(lid_->getDisplayIndex(), 1);
    EXPECT_EQ(pupil->getParent(), nullptr);  // display 1 shown instead
    anim_->play("blink");                    // frame 0 asks for display 0 again
    EXPECT_EQ(lid_->getDisplayRenderNode(), pupil.get());
    EXPECT_EQ(pupil->getParent(), lid_);
    EXPECT_EQ(pupil->getAnchorPoint(), (Point{0.1f, 0.8f}));  // drawn as given
}

TEST_F(ArmatureTest, ContentBoxFollowsDisplays) {
    RefPtr<Node> face(Node::create());
    face->setContentSize({40, 30});
    face->setAnchorPoint({0.5f, 0.5f});
    armature_->getBone("face")->replaceDisplay(0, face.get());
    // Index -1 shows no display, which leaves the face alone to decide the box.
    lid_->changeDisplayWithIndex(-1);
    // The face is centred on its bone at (5, 0), so its lower-left corner starts at (5 - 20, 0 -
    // 15) = (-15, -15). The refresh has to shift the drawing by that much as well as take the
    // size.
    armature_->refreshContentBox();
    EXPECT_EQ(armature_->getContentSize(), (Size{40, 30}));
    // Its lower-left corner lands on the armature's origin.
    EXPECT_EQ(face->convertToWorldSpace({0, 0}), armature_->convertToWorldSpace({0, 0}));
}

TEST_F(ArmatureTest, RegistrationIsCountedPerFile) {
    auto* mgr = ArmatureDataManager::getInstance();
    // SetUp made the first registration. One removal therefore leaves the data in place and the
    // second drops it, so users of a file must pair their adds and removes.
    ASSERT_TRUE(mgr->addArmatureFileText("blinker.ExportJson", kBlinker));  // second holder
    mgr->removeArmatureFileInfo("blinker.ExportJson");
    EXPECT_NE(Armature::create("blinker"), nullptr);
    mgr->removeArmatureFileInfo("blinker.ExportJson");
    EXPECT_FALSE(mgr->isFileRegistered("blinker.ExportJson"));
    EXPECT_EQ(Armature::create("blinker"), nullptr);
    EXPECT_TRUE(logged("blinker"));
    anim_->play("look");  // an armature made before keeps its data
    frames(3);
    EXPECT_NEAR(lidX(), 3, 1e-3);
}

TEST_F(ArmatureTest, BadFilesAreReportedAndRegisterNothing) {
    const char* bad[] = {"", "not json", "[]", R"({"armatures": 3})",
                         R"({"armatures": [{"bones": []}]})"};
    auto* mgr = ArmatureDataManager::getInstance();
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Cleared for each text, so that an earlier message cannot satisfy the check below.
        logs_.clear();
        EXPECT_FALSE(mgr->addArmatureFileText("bad.ExportJson", text));
        EXPECT_FALSE(mgr->isFileRegistered("bad.ExportJson"));
        EXPECT_FALSE(logs_.empty());
    }
    EXPECT_FALSE(mgr->addArmatureFileInfo("missing.ExportJson"));
    EXPECT_TRUE(logged("missing.ExportJson"));
}

TEST(ArmatureParse, DefaultsAndBadEntries) {
    auto list = parseArmatureFile(R"({"armatures": [{"name": "a",
        "bones": [{"name": "b", "parent": "nowhere"}, {"x": 1}, {"name": "b"}],
        "movements": [{"name": "m", "bones": {"b": [{"frame": 7}, {"frame": 3}]}}]}]})",
                                  "t");
    ASSERT_EQ(list.size(), 1u);
    const ArmatureData& a = *list[0];
    EXPECT_EQ(a.frameRate, 60);
    ASSERT_EQ(a.bones.size(), 1u);     // nameless and duplicate bones dropped
    EXPECT_EQ(a.bones[0].parent, "");  // unknown parent: attached to the root
    // The movement gives no duration and lists frame 7 before frame 3. The duration becomes the
    // highest frame, not the one listed last.
    const MovementData& m = a.movements[0];
    EXPECT_EQ(m.duration, 7);  // last key frame
    EXPECT_TRUE(m.loop);
    EXPECT_EQ(m.bones.at("b")[0].frame, 3);  // key frames sorted
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

TEST(ArmatureParse, HugeNumbersAreClamped) {
    auto list =
        parseArmatureFile(R"({"armatures": [{"name": "a", "bones": [{"name": "b", "z": 1e300}],
        "movements": [{"name": "m", "duration": -1e300, "bones": {"b": [{"frame": 1e300, "display": -1e300}]}}]}]})",
                          "t");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->bones[0].z, 1000000000);
    EXPECT_EQ(list[0]->movements[0].duration, 1);
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

// A rate or speed that is not a finite number must not reach the frame lookup:
// the movement time would be NaN and the key-frame search would run off its list.
TEST(ArmatureParse, NonFiniteFrameRatesAreRejected) {
    // 1e39 is a valid double but beyond the largest float, about 3.4e38, where it would become
    // infinity. 0 and -5 are finite, yet time would stand still or run backwards.
    for (const char* rate : {"1e39", "-1e39", "0", "-5"}) {
        testsupport::LogCapture log;
        auto list = parseArmatureFile(
            std::string(R"({"frameRate": )") + rate + R"(, "armatures": [{"name": "a"}]})", "t");
        ASSERT_EQ(list.size(), 1u) << rate;
        EXPECT_EQ(list[0]->frameRate, 60) << rate;
        EXPECT_EQ(log.lines.size(), 1u) << rate;
    }
}

TEST_F(ArmatureTest, NonFiniteSpeedsAreRefusedAndHugeStepsStaySafe) {
    testsupport::LogCapture log;
    anim_->setSpeedScale(2);
    for (float bad : {INFINITY, -INFINITY, NAN}) anim_->setSpeedScale(bad);
    EXPECT_EQ(anim_->getSpeedScale(), 2);
    EXPECT_EQ(log.lines.size(), 3u);

    // Finite factors whose product overflows: the pose stays a real pose.
    anim_->setSpeedScale(3e38f);
    // One 0.1 s step at this speed is about 3e38 frames, just inside a float's range; three of
    // them summed would overflow to infinity.
    anim_->play("look");
    frames(3);
    EXPECT_TRUE(std::isfinite(lidX()));
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

// The file's easing numbers name the engine's curves: sine, quad, cubic, each in,
// out and in-out; anything else is linear, and progress is clamped to 0..1.
TEST(ArmatureTweenEasing, NumbersNameTheCurves) {
    const float pi = 3.14159265f;
    // Quad-out at 0.5 is 1 - 0.5^2 = 0.75, and cubic in-out at 0.25 is 4 * 0.25^3 = 0.0625. The
    // in-out curves are sampled away from the middle, where they all give 0.5 and could not be
    // told from linear. The last two rows need the clamp: quad-in at 1.5 would otherwise give
    // 2.25.
    struct Case {
        int kind;
        float t, eased;
    } cases[] = {
        {0, 0.3f, 0.3f},
        {1, 0.5f, 1 - std::cos(pi / 4)},
        {2, 0.5f, std::sin(pi / 4)},
        {3, 0.25f, 0.5f * (1 - std::cos(pi / 4))},
        {4, 0.5f, 0.25f},
        {5, 0.5f, 0.75f},
        {6, 0.75f, 0.875f},
        {7, 0.5f, 0.125f},
        {8, 0.5f, 0.875f},
        {9, 0.25f, 0.0625f},
        {42, 0.3f, 0.3f},
        {4, 1.5f, 1.0f},
        {8, -0.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(applyTweenEasing(c.kind, c.t), c.eased, 1e-5f) << c.kind << " at " << c.t;
}

}  // namespace
}  // namespace stage
