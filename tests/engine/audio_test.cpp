/*
 * Exercises the two audio backends and the engine object that holds the current one. The recording
 * backend makes no sound: it resolves paths through FileUtils, tracks the state of its effects and
 * music, and logs calls with the Clock's time, which the tests read back. The SDL_mixer backend
 * runs on SDL's dummy driver with a real mp3 file, and its tests are skipped where that driver or
 * the decoder is not available.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "support/TempDir.h"

using namespace stage;
using State = RecordingAudioBackend::EffectState;

namespace {

// A resource root with two sound files found through the "sound" search path.
class RecordingAudioTest : public ::testing::Test {
protected:
    // FileUtils is a singleton, so its root and search paths are saved here and put back in
    // TearDown. The directory has to exist before the streams open, as they do not create one. One
    // byte per file is enough, because the recording backend does not decode sound.
    void SetUp() override {
        FileUtils* fu = FileUtils::getInstance();
        savedRoot = fu->getResourceRoot();
        savedPaths = fu->getSearchPaths();
        std::filesystem::create_directories(root.path() + "sound");
        for (const char* f : {"sound/a.mp3", "sound/b.mp3", "sound/music.mp3"})
            std::ofstream(root.path() + f) << "x";
        fu->setResourceRoot(root.path());
        fu->setSearchPaths({"sound"});
    }
    void TearDown() override {
        FileUtils::getInstance()->setResourceRoot(savedRoot);
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        Clock::getInstance()->setMode(Clock::Mode::Wall);
    }
    testsupport::TempDir root;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    RecordingAudioBackend audio;
};

TEST_F(RecordingAudioTest, IdsCountUpFromOneAndMissingFilesGiveZero) {
    testsupport::LogCapture log;
    EXPECT_EQ(audio.playEffect("a.mp3", false), 1u);
    EXPECT_EQ(audio.playEffect("missing.mp3", false), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    // A failed play uses up no id: after 1 and a failure the next is 2. Zero stays free to mean
    // "no effect".
    EXPECT_EQ(audio.playEffect("a.mp3", false), 2u);
    EXPECT_EQ(audio.playEffect("sound/b.mp3", true), 3u);
    EXPECT_EQ(audio.effectState(0), State::Unknown);
    // Failed plays are recorded too, with id 0 and no full path. For the others, path is the name
    // as the caller gave it, fullPath the file found, and flag the loop argument.
    auto plays = audio.callsOf("playEffect");
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[1].id, 0u);
    EXPECT_EQ(plays[1].fullPath, "");
    EXPECT_EQ(plays[3].fullPath, root.path() + "sound/b.mp3");
    EXPECT_EQ(plays[3].path, "sound/b.mp3");
    EXPECT_TRUE(plays[3].flag);
}

TEST_F(RecordingAudioTest, EffectStatesFollowStopsPausesAndResumes) {
    unsigned loop = audio.playEffect("a.mp3", true);
    unsigned once = audio.playEffect("b.mp3", false);
    EXPECT_TRUE(audio.effectLoops(loop));
    EXPECT_FALSE(audio.effectLoops(once));
    EXPECT_EQ(audio.effectPath(once), "b.mp3");

    // The steps build on each other: a row gives the state of both effects after its action, on
    // top of the rows before it. Their order matters, for example where resumeEffect must not
    // revive an effect that has finished.
    struct Step {
        std::function<void()> act;
        State loopState, onceState;
    } steps[] = {
        {[&] { audio.pauseEffect(loop); }, State::Paused, State::Playing},
        {[&] { audio.pauseAllEffects(); }, State::Paused, State::Paused},
        {[&] { audio.resumeEffect(once); }, State::Paused, State::Playing},
        {[&] { audio.resumeAllEffects(); }, State::Playing, State::Playing},
        {[&] { audio.finishEffect(loop); }, State::Playing, State::Playing},  // loops never end
        {[&] { audio.finishEffect(once); }, State::Playing, State::Stopped},
        {[&] { audio.resumeEffect(once); }, State::Playing, State::Stopped},
        {[&] { audio.pauseEffect(loop); }, State::Paused, State::Stopped},
        {[&] { audio.stopEffect(loop); }, State::Stopped, State::Stopped},  // paused can stop
        {[&] { audio.resumeAllEffects(); }, State::Stopped, State::Stopped},
    };
    int n = 0;
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(audio.effectState(loop), s.loopState) << "step " << n;
        EXPECT_EQ(audio.effectState(once), s.onceState) << "step " << n;
        ++n;
    }
}

TEST_F(RecordingAudioTest, StopAllAndUnloadSilenceWhatPlays) {
    unsigned a1 = audio.playEffect("a.mp3", true);
    unsigned a2 = audio.playEffect("a.mp3", false);
    unsigned b = audio.playEffect("b.mp3", true);
    audio.preloadEffect("a.mp3");
    EXPECT_TRUE(audio.isPreloaded("a.mp3"));
    // Unloading a file drops its preload and stops both effects playing from it, the looping one
    // included; the effect from the other file goes on.
    audio.unloadEffect("a.mp3");
    EXPECT_FALSE(audio.isPreloaded("a.mp3"));
    EXPECT_EQ(audio.playingEffects(), std::vector<unsigned>{b});
    EXPECT_EQ(audio.effectState(a1), State::Stopped);
    EXPECT_EQ(audio.effectState(a2), State::Stopped);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
}

TEST_F(RecordingAudioTest, VolumesAreClampedAndRecordedWithEachPlay) {
    audio.setEffectsVolume(0);
    audio.playEffect("a.mp3", false);
    audio.setEffectsVolume(1.7f);
    audio.playEffect("a.mp3", false);
    audio.setEffectsVolume(-2);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    audio.playBackgroundMusic("music.mp3", true);
    // A recorded play keeps the volume in force when it started, after clamping to 0..1. The first
    // holds 0 and the second 1, from 1.7, although the volume has changed since.
    auto plays = audio.callsOf("playEffect");
    EXPECT_EQ(plays[0].volume, 0.0f);
    EXPECT_EQ(plays[1].volume, 1.0f);
    EXPECT_EQ(audio.callsOf("playBackgroundMusic")[0].volume, 0.25f);
}

TEST_F(RecordingAudioTest, CallsCarryTheClockTimeInOrder) {
    Clock::getInstance()->setMode(Clock::Mode::Virtual);
    // The virtual clock moves only when told to, so the second call is stamped exactly 100 + 2.5 =
    // 102.5. Binary floating point holds these values exactly, which makes plain equality usable.
    Clock::getInstance()->setVirtualTime(100);
    unsigned id = audio.playEffect("a.mp3", true);
    Clock::getInstance()->advance(2.5);
    audio.stopEffect(id);
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].op, "playEffect");
    EXPECT_EQ(audio.calls()[0].time, 100.0);
    EXPECT_EQ(audio.calls()[1].op, "stopEffect");
    EXPECT_EQ(audio.calls()[1].id, id);
    EXPECT_EQ(audio.calls()[1].time, 102.5);
}

TEST_F(RecordingAudioTest, BackgroundMusicPlaysPausesAndStops) {
    audio.playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.backgroundMusicLoops());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // A paused track counts as not playing, so this second query is what tells it from a stopped
    // one.
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.callsOf("stopBackgroundMusic")[0].flag);
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume does not restart a stopped track";

    testsupport::LogCapture log;
    audio.playBackgroundMusic("nothing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioEngineTest, DefaultsToRecordingAndSwapsBackends) {
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&AudioEngine::getInstance()->getBackend()),
              nullptr);
    auto mine = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, which leaves mine empty. The pointer stays valid because
    // replaceBackend hands the old backend back to the caller, who then owns it.
    AudioBackend* raw = mine.get();
    auto previous = AudioEngine::getInstance()->replaceBackend(std::move(mine));
    EXPECT_EQ(&AudioEngine::getInstance()->getBackend(), raw);
    // Puts the first backend back, so that later tests in this process find the default again.
    auto back = AudioEngine::getInstance()->replaceBackend(std::move(previous));
    EXPECT_EQ(back.get(), raw);
}

TEST(SdlMixerAudioTest, PlaysAnMp3WithTheDummyDriver) {
    // SDL reads this variable when audio is opened, so it must be set before ensureOpen.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerAudioBackend audio;
    if (!audio.ensureOpen()) GTEST_SKIP() << "SDL audio cannot open even the dummy driver";
    // With 0, Mix_Init loads nothing and returns the decoders already initialised, so this has to
    // come after ensureOpen.
    if (!(Mix_Init(0) & MIX_INIT_MP3)) GTEST_SKIP() << "SDL_mixer has no mp3 decoder";
    const std::string tone = SALON_SOURCE_DIR "/tests/data/tone.mp3";

    // Looping keeps the effect alive however long the checks take; a single play could end between
    // two of them.
    unsigned id = audio.playEffect(tone, true);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    unsigned second = audio.playEffect(tone, true);
    EXPECT_GT(second, id);
    audio.stopEffect(id);
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.5f);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));

    audio.playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(tone, false);  // the kept track starts again
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
}

TEST(SdlMixerAudioTest, FilesItCannotLoadGiveZero) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerAudioBackend audio;
    if (!audio.ensureOpen()) GTEST_SKIP() << "SDL audio cannot open even the dummy driver";
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "junk.mp3") << "not a sound at all";
    // Capturing starts after the device is open, so the count below holds just the two failed
    // plays: one file that does not exist and one that cannot be decoded.
    testsupport::LogCapture log;
    EXPECT_EQ(audio.playEffect(dir.path() + "missing.mp3", false), 0u);
    EXPECT_EQ(audio.playEffect(dir.path() + "junk.mp3", false), 0u);
    EXPECT_EQ(log.lines.size(), 2u);
    audio.playBackgroundMusic(dir.path() + "junk.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
