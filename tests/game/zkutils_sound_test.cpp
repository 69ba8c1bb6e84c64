/*
 * Checks the sound half of ZKUtils by counting the calls that reach the fixture's audio object. It
 * covers restarting and resuming the track, the effect registry, the restore the host asks for,
 * and the separation from KPUtils, which keeps its own track, registry and volume. The mute
 * switches go through UserDefault as the integers 0 and 1.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "engine/io/UserDefault.h"
#include "game/bridge/ZKUtils.h"
#include "game/sound/KPUtils.h"

namespace {

class ZKUtilsSoundTest : public BridgeTest {};

TEST_F(ZKUtilsSoundTest, TheOlderMusicInterfaceRestartsAndKeepsTheTrack) {
    ZKUtils::playBackgroundMusic("sound/bgm.mp3");
    ZKUtils::playBackgroundMusic("sound/bgm.mp3");
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 2u) << "restarted, not kept";
    ZKUtils::stopBackgroundMusic();
    ZKUtils::resumeMusic();
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 3u) << "the track name is kept";
    ZKUtils::setIsBGMusicMute(true);
    // With music muted both calls do nothing, so the counts stay where they were: no effects
    // stopped and still three plays.
    ZKUtils::pauseMusic();
    ZKUtils::resumeMusic();
    EXPECT_EQ(audio().callsOf("stopAllEffects").size(), 0u) << "nothing while music is muted";
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 3u);
    EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("isBGMusicMute", 0), 1);
}

TEST_F(ZKUtilsSoundTest, EffectsAreRegisteredWithoutAFileTestAndPreloaded) {
    ZKUtils::addEffect("sound/none.mp3");
    ZKUtils::addEffect("sound/popup.mp3");
    // The key is the file name without folder and extension. The first effect added gets index 0,
    // and -1 means the key is unknown.
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("none"), 0);
    EXPECT_EQ(audio().callsOf("preloadEffect").size(), 2u);
    // 0xffffffff is what playEffect returns when the key is not registered, as for "other" below.
    EXPECT_NE(ZKUtils::playEffect("popup", false), 0xffffffffu);
    EXPECT_EQ(ZKUtils::playEffect("other", false), 0xffffffffu);
    ZKUtils::clearEffect();
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("none"), -1);
    EXPECT_EQ(audio().callsOf("unloadEffect").size(), 2u);
}

// One piece of code, two states: the library's registry, track and volume are
// not the game's.
TEST_F(ZKUtilsSoundTest, TheLibraryAndTheGameKeepStatesOfTheirOwn) {
    KPUtils::addEffect("sound/popup.mp3");
    ZKUtils::addEffect("sound/none.mp3");
    EXPECT_GE(KPUtils::getEffectIndexByKey("popup"), 0);
    EXPECT_EQ(ZKUtils::getEffectIndexByKey("popup"), -1);
    EXPECT_EQ(KPUtils::getEffectIndexByKey("none"), -1);

    KPUtils::setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(ZKUtils::getBackgroundMusicVolume(), 1.0f);

    KPUtils::playBackgroundMusic("sound/bgm.mp3", 1);
    // The library has no track of its own here, so stopping and resuming must not touch the one
    // the game started.
    ZKUtils::stopBackgroundMusic();
    ZKUtils::resumeMusic();
    EXPECT_EQ(audio().callsOf("stopBackgroundMusic").size(), 0u) << "the library plays nothing";
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 1u);
    // The game's form leaves a track alone that is already playing. The count would rise to 2 if
    // the library's stop had cleared the game's record of it.
    KPUtils::playBackgroundMusic("sound/bgm.mp3", 1);
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 1u) << "the game's track goes on";
}

TEST_F(ZKUtilsSoundTest, RestoringTheAudioFollowsTheStoredSwitches) {
    struct Case {
        bool volume0;
        bool musicMuted;
        bool effectsMuted;
        size_t musicVolumes, effectVolumes, resumes;
    };
    // With volume0 set, a restore sets the volume again for each side that is not muted. Without
    // it, music is resumed once instead, here even with both sides muted.
    const Case cases[] = {
        {true, false, false, 1, 1, 0},
        {true, true, false, 0, 1, 0},
        {true, true, true, 0, 0, 0},
        {false, true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The library's state outlives a pass of the loop, so each case starts from a reset.
        ZKUtils::resetState();
        stage::UserDefault* store = stage::UserDefault::getInstance();
        store->setIntegerForKey("isBGMusicMute", c.musicMuted ? 1 : 0);
        store->setIntegerForKey("isEffectMute", c.effectsMuted ? 1 : 0);
        ZKUtils::setVolume0ToMute(c.volume0);
        ZKUtils::start("", 0);
        ZKUtils::setBackgroundMusicVolume(0.5f);
        // Cleared after the set-up, so that only calls made by the restore are counted.
        audio().clearCalls();
        hostAnswers(0, "", hostCode(HostAction::RestoreAudio));
        frame();
        EXPECT_EQ(audio().callsOf("setBackgroundMusicVolume").size(), c.musicVolumes);
        EXPECT_EQ(audio().callsOf("setEffectsVolume").size(), c.effectVolumes);
        EXPECT_EQ(audio().callsOf("resumeBackgroundMusic").size(), c.resumes);
        // The list of calls is empty in the other cases, so its first entry is read only where one
        // is expected. The volume must be the 0.5 set before the restore.
        if (c.musicVolumes) {
            EXPECT_FLOAT_EQ(audio().callsOf("setBackgroundMusicVolume")[0].volume, 0.5f);
        }
    }
}

}  // namespace
