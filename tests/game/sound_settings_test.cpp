/*
 * Checks the sound helpers through the calls that reach the audio backend, which records them with
 * path, volume and flag. The two mute switches are read from UserDefault at first use and then
 * held in memory, and setting one writes it to disk and changes the volumes. Muting silences sound
 * without preventing it from starting, so the requested volume has to be remembered until the
 * switch goes back. Effects must be registered by file before they can be played by key. The tests
 * rely on starting with no stored switch and no registered effect.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTestFixture.h"
#include "engine/io/UserDefault.h"
#include "game/sound/KPUtils.h"

namespace {

using stage::UserDefault;

class SoundSettingsTest : public GameTest {};

// Reads the switch back from the file, so an unflushed write is caught.
int storedOnDisk(const char* key) {
    // Dropping the instance forces the next getInstance() to load the file again. The default of
    // -7 is neither 0 nor 1, so a key that was not written cannot pass for a stored switch.
    UserDefault::destroyInstance();
    return UserDefault::getInstance()->getIntegerForKey(key, -7);
}

TEST_F(SoundSettingsTest, SwitchesAreOnWhenNothingIsStoredAndReadOnlyOnce) {
    EXPECT_FALSE(KPUtils::getIsBGMusicMute());
    EXPECT_FALSE(KPUtils::getIsEffectMute());
    // Written behind the back of KPUtils after both switches were read, so the getters must go on
    // answering from memory.
    UserDefault::getInstance()->setIntegerForKey("isBGMusicMute", 1);
    UserDefault::getInstance()->setIntegerForKey("isEffectMute", 1);
    EXPECT_FALSE(KPUtils::getIsBGMusicMute());
    EXPECT_FALSE(KPUtils::getIsEffectMute());
}

TEST_F(SoundSettingsTest, StoredSwitchIsReadAtFirstUse) {
    UserDefault::getInstance()->setIntegerForKey("isEffectMute", 1);
    EXPECT_TRUE(KPUtils::getIsEffectMute());
    // The other key is absent and keeps its default, which shows that the two switches are read
    // separately.
    EXPECT_FALSE(KPUtils::getIsBGMusicMute());
}

struct SwitchCase {
    const char* key;
    void (*set)(bool);
    bool (*get)();
};

TEST_F(SoundSettingsTest, EachSwitchIsStoredAndFlushedUnderItsKey) {
    const SwitchCase cases[] = {
        {"isBGMusicMute", KPUtils::setIsBGMusicMute, KPUtils::getIsBGMusicMute},
        {"isEffectMute", KPUtils::setIsEffectMute, KPUtils::getIsEffectMute}};
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(true);
        EXPECT_TRUE(c.get());
        EXPECT_EQ(storedOnDisk(c.key), 1);
        c.set(false);
        // Switching off stores an explicit 0; a removed key would come back as -7.
        EXPECT_EQ(storedOnDisk(c.key), 0);
    }
}

TEST_F(SoundSettingsTest, MutingMusicZeroesTheVolumeAndKeepsTheTrackRunning) {
    KPUtils::playBackgroundMusic("sound/BGM_hair.mp3", 1.0f);
    KPUtils::setBackgroundMusicVolume(0.6f);
    KPUtils::setIsBGMusicMute(true);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // A volume set while muted waits for the switch.
    KPUtils::setBackgroundMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    KPUtils::setIsBGMusicMute(false);
    // The latest requested volume returns, 0.3 and not the 0.6 that was in force when the music
    // was muted.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    // Still the one start from the beginning: muting and unmuting work through the volume and do
    // not play the track again.
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 1u);
}

TEST_F(SoundSettingsTest, MusicRequestedWhileMutedStartsSilently) {
    KPUtils::setIsBGMusicMute(true);
    KPUtils::playBackgroundMusic("sound/BGM_hair.mp3", 1.0f);
    // Stops the test before the index below could reach into an empty list.
    ASSERT_EQ(audio().callsOf("playBackgroundMusic").size(), 1u);
    EXPECT_FLOAT_EQ(audio().callsOf("playBackgroundMusic")[0].volume, 0.0f);
    KPUtils::setIsBGMusicMute(false);
    // The 1.0 from the play request was kept although the backend was started with 0.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
}

TEST_F(SoundSettingsTest, MutedEffectsStillStartAtVolumeZero) {
    KPUtils::addEffect("sound/Common_touch.mp3");
    KPUtils::setIsEffectMute(true);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    unsigned id = KPUtils::playEffect("Common_touch", false, 1.0f);
    // A silent effect still gets a real id, so a caller can treat it like an audible one.
    ASSERT_NE(id, KPUtils::kNoEffect);
    EXPECT_FLOAT_EQ(audio().callsOf("playEffect").back().volume, 0.0f);
    KPUtils::setIsEffectMute(false);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
}

TEST_F(SoundSettingsTest, RepeatedMusicRequestDoesNotRestartTheTrack) {
    KPUtils::playBackgroundMusic("sound/BGM_hair.mp3", 1.0f);
    KPUtils::playBackgroundMusic("sound/BGM_hair.mp3", 1.0f);
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 1u);
    KPUtils::playBackgroundMusic("sound/BGM_mainPage.mp3", 1.0f);
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 2u);
    KPUtils::stopBackgroundMusic();
    ASSERT_EQ(audio().callsOf("stopBackgroundMusic").size(), 1u);
    EXPECT_FALSE(audio().callsOf("stopBackgroundMusic")[0].flag);  // data kept
    KPUtils::playBackgroundMusic("sound/BGM_mainPage.mp3", 1.0f);
    // After a stop the same path counts as a new request. The starts so far are hair, main page,
    // and main page again, with the repeated hair request left out.
    EXPECT_EQ(audio().callsOf("playBackgroundMusic").size(), 3u);
}

TEST_F(SoundSettingsTest, EffectKeyIsTheBaseNameWithoutExtension) {
    // Just the last extension goes, so "c.d.mp3" keeps its inner dot, and a dot in a directory
    // name such as "dir.v2" does not cut the path.
    const std::pair<const char*, const char*> cases[] = {
        {"sound/Common_touch.mp3", "Common_touch"},
        {"a/b/c.d.mp3", "c.d"},
        {"plain", "plain"},
        {"dir.v2/name", "name"},
        {"", ""},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(KPUtils::getEffectKeyByFileName(path), key) << path;
}

TEST_F(SoundSettingsTest, MissingFileIsNotRegistered) {
    KPUtils::addEffect("sound/nope.mp3");
    EXPECT_TRUE(logged("WARNING addEffect: Not found sound file: sound/nope.mp3"));
    EXPECT_EQ(KPUtils::getEffectIndexByKey("nope"), -1);
    EXPECT_EQ(KPUtils::getEffectFileNameByKey("nope"), "");
    EXPECT_EQ(KPUtils::playEffect("nope", false, 1.0f), KPUtils::kNoEffect);
    // Nothing was registered, so even index 0 is out of range and gives the same result as an
    // unknown key.
    EXPECT_EQ(KPUtils::playEffectByIndex(0, false, 1.0f), KPUtils::kNoEffect);
    EXPECT_TRUE(audio().callsOf("playEffect").empty());
}

TEST_F(SoundSettingsTest, FileGoneAfterRegistrationStartsNothing) {
    KPUtils::addEffect("sound/Common_touch.mp3");
    // Removed after registration has accepted it, so the failure happens when the backend tries to
    // start the file.
    std::filesystem::remove(resourceRoot_ + "/sound/Common_touch.mp3");
    // The backend's failed start must not read as an effect id.
    EXPECT_EQ(KPUtils::playEffect("Common_touch", false, 1.0f), KPUtils::kNoEffect);
}

// Pause sound stops everything and resume sound starts the track anew.
TEST_F(SoundSettingsTest, PauseStopsAllAndResumeRestartsTheTrack) {
    KPUtils::playBackgroundMusic("sound/BGM_hair.mp3", 1.0f);
    KPUtils::pauseSound();
    EXPECT_EQ(audio().callsOf("stopBackgroundMusic").size(), 1u);
    EXPECT_EQ(audio().callsOf("stopAllEffects").size(), 1u);
    // resumeSound() takes no path, so the one from the last play request has to survive the stop
    // made by pauseSound().
    KPUtils::resumeSound();
    auto plays = audio().callsOf("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].path, "sound/BGM_hair.mp3");
    EXPECT_TRUE(plays[1].flag);
}

TEST_F(SoundSettingsTest, FirstRegistrationOfAKeyWins) {
    KPUtils::addEffect("sound/Common_touch.mp3");
    KPUtils::addEffect("Common_touch", "sound/Common_wipe.mp3");
    EXPECT_EQ(KPUtils::getEffectIndexByKey("Common_touch"), 0);
    EXPECT_EQ(KPUtils::getEffectFileNameByKey("Common_touch"), "sound/Common_touch.mp3");
    KPUtils::addEffectOnce("sound/Common_touch.mp3");
    KPUtils::addEffect("sound/Common_wipe.mp3");
    // Index 2 means that one of the two calls in between took a slot although its key was known
    // already. Lookup by a repeated key gives the first slot.
    EXPECT_EQ(KPUtils::getEffectIndexByKey("Common_wipe"), 2);
}

TEST_F(SoundSettingsTest, ClearingKeepsKeysAndPathsTogether) {
    // A key unlike the file name makes sure that clearing compares paths, not keys. Removing slot
    // 0 must shift keys and paths alike, or "Common_wipe" would no longer lead to its own file.
    KPUtils::addEffect("custom", "sound/Common_touch.mp3");
    KPUtils::addEffect("sound/Common_wipe.mp3");
    // The arguments are file paths to keep, and the closing nullptr ends the list.
    KPUtils::clearAllEffectExcept("sound/Common_wipe.mp3", nullptr);
    EXPECT_EQ(KPUtils::getEffectIndexByKey("custom"), -1);
    EXPECT_EQ(KPUtils::getEffectFileNameByKey("Common_wipe"), "sound/Common_wipe.mp3");
    EXPECT_EQ(audio().callsOf("unloadEffect").size(), 1u);

    // An empty list keeps nothing, so the last effect goes too.
    KPUtils::clearAllEffectExcept(std::vector<std::string>{});
    EXPECT_EQ(KPUtils::getEffectIndexByKey("Common_wipe"), -1);
}

}  // namespace
