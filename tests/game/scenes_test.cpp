/*
 * Runs the logo, home and start scenes on a simulated clock and checks when each one speaks, shows
 * a guide or popup, reacts to the back key and gives way to the next. Most tests build one scene
 * layer through enter, advance the clock, send taps or back keys, and then read children, recorded
 * plays and log lines. Sound switches, guide progress and photo assignments live outside the
 * layers, so a test that depends on them sets them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "ScreenTestFixture.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/HomeScene.h"
#include "game/app/LogoScene.h"
#include "game/app/StartScene.h"
#include "game/photos/PhotoView.h"
#include "game/photos/PhotosLocationHander.h"
#include "game/play/CheckPointOption.h"
#include "game/play/GuideHander.h"
#include "game/sound/KPUtils.h"
#include "game/sound/SoundTemplate.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/SpringMenuItem.h"

using stage::Point;

namespace {

// Matched against the log, which is how the tests see that the host was asked to quit.
constexpr const char* kQuitRequest = "callaction_void: actiontype 16";

class ScenesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The photo assignments are static, so they are purged on both sides of a test: one that
        // moves a photo into a frame must not change the wall of the next.
        PhotosLocationHander::purgeSharedDic();
        SpringMenuItem::lastActivationTime = 0;
    }
    void TearDown() override {
        // Let go before the base tears down; as a member, layer_ would otherwise hold the layer
        // until the fixture itself is destroyed.
        layer_.reset();
        ScreenTest::TearDown();
        PhotosLocationHander::purgeSharedDic();
    }

    // A key can stand for several files joined by ':', and the plays of all of them are added up:
    // for "a:b", one play of a and two of b give 3. An unknown key yields an empty list and so 0.
    size_t timesPlayed(const std::string& key) const {
        const SoundTemplate* tem = SoundTemplateTable::Tem(key);
        size_t n = 0;
        std::stringstream files(tem ? tem->files : "");
        for (std::string file; std::getline(files, file, ':');) n += countPlays(file);
        return n;
    }
    static void backKey() { stage::Director::getInstance()->getKeypadDispatcher()->dispatchBack(); }
    template <class T>
    static T* childOf(stage::Node* parent) {
        for (stage::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // A layer of the running scene, initialised as the curtain would.
    template <class T>
    T* enter(T* layer) {
        // layer_ takes its reference before the one from new is released; the other way round the
        // layer could be destroyed at once. Because the fixture keeps holding it, a test can still
        // ask a layer for its parent after the scene has dropped it. Only the latest layer is held
        // this way.
        layer_ = layer;
        layer->release();
        EXPECT_TRUE(layer->init());
        scene()->addChild(layer);
        layer->setKeypadEnabled(true);
        return layer;
    }
    static void setPlayed(bool copyMode, bool freeMode) {
        auto* store = stage::UserDefault::getInstance();
        store->setBoolForKey("GuideHander_isPlayedCopyMode", copyMode);
        store->setBoolForKey("GuideHander_isPlayedFreeMode", freeMode);
    }

    stage::RefPtr<stage::Layer> layer_;
};

TEST_F(ScenesTest, TheLogoJingleIsSilentWhenEitherSoundSwitchIsOff) {
    struct Case {
        bool musicMuted, effectsMuted;
        size_t jingles;
    };
    // The jingle needs both switches on, so only the first of the four combinations plays it.
    for (const Case c :
         {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}, Case{true, true, 0}}) {
        KPUtils::setIsBGMusicMute(c.musicMuted);
        KPUtils::setIsEffectMute(c.effectsMuted);
        audio().clearCalls();
        // The count is read without advancing the clock, so the jingle has to start while the
        // scene is being built.
        stage::RefPtr<stage::Scene> logo(LogoScene::scene());
        EXPECT_EQ(countPlays(LogoScene::kJingle), c.jingles) << c.musicMuted << c.effectsMuted;
    }
}

TEST_F(ScenesTest, TheHomeSceneComesThreeSecondsAfterLaunchWhateverIsTouched) {
    stage::Director* director = stage::Director::getInstance();
    director->replaceScene(LogoScene::scene());
    const double launch = now();
    advance(1.0 / 60);
    for (int i = 0; i < 12; ++i) {
        tap(Point(50.0f * i + 20, 80.0f * i + 30));
        backKey();
        advance(0.2);
    }
    EXPECT_FALSE(logged(kQuitRequest)) << "the logo ignores the back key";
    // The wait is worked out from now() rather than from the twelve 0.2 s steps, so time spent
    // inside the taps is counted too. It ends 0.05 s before the logo is due to go.
    advance(LogoScene::kShownSeconds - (now() - launch) - 0.05);
    EXPECT_NE(childOf<LogoScene>(director->getRunningScene()), nullptr) << "still the logo";
    // The 0.1 s passes the due time by 0.05 s, and the rest lets the fade finish. The running
    // scene is fetched again afterwards because it has been replaced.
    advance(0.1 + LogoScene::kFadeSeconds);
    stage::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(childOf<HomeScene>(running), nullptr);
    EXPECT_EQ(childOf<LogoScene>(running), nullptr);
}

TEST_F(ScenesTest, HomeAsksToQuitOnTheBackKeyOnlyAfterItsTitleVoice) {
    HomeScene* home = enter(new HomeScene());
    home->setKeypadEnabled(false);  // as opened from the logo scene
    // The first press comes at 0.4 s, before the title voice, and must do nothing; the voice has
    // played by 0.6 s, and the key works from then on although the test switched the keypad off.
    advance(0.4);
    backKey();
    EXPECT_FALSE(logged(kQuitRequest));
    advance(0.2);
    EXPECT_EQ(timesPlayed("HomePage:001"), 1u);
    // Asking does not put home into a leaving state, so a second press asks again.
    for (int i = 0; i < 2; ++i) backKey();
    EXPECT_EQ(countLogs(kQuitRequest), 2u);
    EXPECT_EQ(timesPlayed("Common:button02"), 2u);
    EXPECT_EQ(scene()->getChildrenCount(), 1u) << "nothing leaves while the host asks";
}

TEST_F(ScenesTest, PlayWhileFadingInLeavesAtOnceForTheStartScene) {
    HomeScene* home = enter(new HomeScene());
    advance(1.7);
    SpringMenuItem* play = home->getPlayButton();
    EXPECT_LT(play->getOpacity(), 255) << "still fading in";
    tap(worldCentre(play));
    EXPECT_TRUE(home->isLeaving);
    EXPECT_EQ(play->numberOfRunningActions(), 0u) << "the fade and the pulse stop";
    EXPECT_NE(childOf<LoadingLayer>(scene()), nullptr);
    EXPECT_EQ(timesPlayed("Common:button03"), 1u);
    backKey();
    EXPECT_FALSE(logged(kQuitRequest)) << "a leaving home scene does not ask to quit";
    // Long enough for the curtain to close and swap the scenes; home is still held by layer_, so
    // its parent can be read.
    advance(2.6);
    EXPECT_EQ(home->getParent(), nullptr);
    EXPECT_NE(childOf<StartScene>(scene()), nullptr);
}

TEST_F(ScenesTest, TheGuideSparklePointsAtWhatToTryNext) {
    struct Case {
        bool copyPlayed, freePlayed;
        int storedIdx;
        int expected;  // 0 level button, 1 free play, 2 a photo frame
        const char* voice;
    };
    // Until a level has been played the tip is 0 whatever is stored: a stored 1 still gives 0.
    // With the level played but not free play it is 1. Once both are played the stored index moves
    // on by one and wraps after 2, so 0 gives 1, 1 gives 2 and 2 gives 0.
    const Case cases[] = {{false, false, 2, 0, "Main:011"}, {false, true, 1, 0, "Main:011"},
                          {true, false, 0, 1, "Main:010"},  {true, true, 0, 1, "Main:010"},
                          {true, true, 1, 2, "Main:012"},   {true, true, 2, 0, "Main:011"}};
    for (const Case& c : cases) {
        setPlayed(c.copyPlayed, c.freePlayed);
        stage::UserDefault::getInstance()->setIntegerForKey("GuideHander_tip_idx", c.storedIdx);
        StartScene* start = enter(new StartScene(false));
        // The sparkle is due between 5.4 s and 5.55 s. Plays are cleared in between, so that only
        // the guide's own voice is counted.
        advance(5.4);
        EXPECT_EQ(start->getGuideSparkle(), nullptr);
        audio().clearCalls();
        advance(0.15);
        stage::Node* sparkle = start->getGuideSparkle();
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(GuideHander::getGuideIdx(), c.expected);
        stage::Rect target = c.expected == 0   ? start->getCopyButton()->boundingBox()
                             : c.expected == 1 ? start->getFreeButton()->boundingBox()
                                               : stage::Rect();
        // Which frame the sparkle picks is not fixed, so the one of the five that contains it
        // becomes the target. If none does, target stays the default rect and there is no frame to
        // match.
        if (c.expected == 2) {
            for (int i = 1; i <= 5; ++i)
                if (StartScene::getFrameRectWithIdx(i).containsPoint(sparkle->getPosition()))
                    target = StartScene::getFrameRectWithIdx(i);
        }
        EXPECT_TRUE(target.containsPoint(sparkle->getPosition())) << c.expected;
        EXPECT_EQ(timesPlayed(c.voice), 1u) << c.voice;
        start->removeFromParent();
    }
}

TEST_F(ScenesTest, NoGuideWhileTheLevelListOrAFrameIsOpen) {
    setPlayed(true, true);
    for (bool photo : {false, true}) {
        StartScene* start = enter(new StartScene(false));
        // The popup opens well before the guide is due at about 5.5 s; the 12 s that follow run
        // far past that moment.
        advance(2);
        if (photo)
            start->openPhotos(start->getPhotoMenu()->getChildByTag(3));
        else
            start->showCPO();
        ASSERT_NE(start->getChildByTag(StartScene::kPopupTag), nullptr);
        audio().clearCalls();
        advance(12);
        EXPECT_EQ(start->getGuideSparkle(), nullptr);
        for (const char* voice : {"Main:010", "Main:011", "Main:012"})
            EXPECT_EQ(timesPlayed(voice), 0u) << voice;
        // One key press must close the popup and go no further: a loading layer in the scene would
        // mean that the start scene had taken it as well.
        backKey();
        advance(0.5);
        EXPECT_EQ(start->getChildByTag(StartScene::kPopupTag), nullptr) << "the popup took the key";
        EXPECT_EQ(childOf<LoadingLayer>(scene()), nullptr) << "the start scene did not leave";
        start->removeFromParent();
    }
}

TEST_F(ScenesTest, ReturningFromALevelOpensTheLevelListWithoutTheOpening) {
    StartScene* start = enter(new StartScene(true));
    EXPECT_EQ(timesPlayed("Main:009"), 0u);
    bool masked = false;
    for (stage::Node* child : start->getChildren())
        masked = masked || shows(dynamic_cast<stage::Sprite*>(child), "ss_mask.png");
    EXPECT_FALSE(masked);
    // The list opens by itself between 0.95 s and 1.05 s, under the same tag as a popup opened by
    // hand.
    advance(0.95);
    EXPECT_EQ(childOf<CheckPointOption>(start), nullptr);
    advance(0.1);
    CheckPointOption* list = childOf<CheckPointOption>(start);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTag(), StartScene::kPopupTag);
}

TEST_F(ScenesTest, TheStartScenesBackKeyAndHomeButtonLeadHome) {
    StartScene* start = enter(new StartScene(false));
    advance(1);
    clearLogs();
    // The second press arrives while the scene is already leaving and must not start another
    // curtain. The logs are cleared first so that only these presses count.
    backKey();
    backKey();
    EXPECT_EQ(countLogs("actiontype 31"), 1u) << "one interstitial, one curtain";
    advance(2.6);
    EXPECT_EQ(start->getParent(), nullptr);
    EXPECT_NE(childOf<HomeScene>(scene()), nullptr);
}

TEST_F(ScenesTest, AFrameThatChangedShowsItsNewPictureOnTheWall) {
    StartScene* start = enter(new StartScene(false));
    auto* frame = dynamic_cast<SpringMenuItem*>(start->getPhotoMenu()->getChildByTag(2));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(shows(dynamic_cast<stage::Sprite*>(frame->getNormalImage()), "phv_defFrame2.jpg"));
    // Kept to show that the new picture is fitted to the wall at the same scale as the default
    // one.
    const float scale = frame->getScale();
    EXPECT_FLOAT_EQ(frame->boundingBox().getMaxY(), StartScene::getFrameRectWithIdx(2).getMaxY());

    const std::string kept = PhotosLocationHander::getPhotoNameWithAbleIdx(1);
    // Puts a picture file where photo 1 is kept. Without options copy_file does not overwrite, so
    // that place has to be empty beforehand.
    ASSERT_TRUE(
        std::filesystem::copy_file(SALON_SOURCE_DIR "/resources/image/phv_defFrame4.jpg", kept));
    ASSERT_TRUE(PhotosLocationHander::addWaitIdx(1));
    // The photo is put on the waiting list and then moved to frame 2 before the view reports its
    // close, since the start scene looks up the frame's picture at that point.
    PhotosLocationHander::moveWaitToFrame(1, 2);
    audio().clearCalls();
    start->onPhotoViewClose(2, true);
    EXPECT_TRUE(shows(dynamic_cast<stage::Sprite*>(frame->getNormalImage()), kept.c_str()));
    EXPECT_FLOAT_EQ(frame->getScale(), scale);
    EXPECT_EQ(timesPlayed("Main:007"), 1u);
    // The wall's frames run from 1 to 5, so 7 has no button; the call must log this and return.
    start->onPhotoViewClose(7, true);
    EXPECT_TRUE(logged("StartScene: no frame button 7"));
}

}  // namespace
