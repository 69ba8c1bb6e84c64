/*
 * Checks the audio code at three levels: a backend that keeps a record of the calls made to it,
 * the engine singleton that owns the current backend, and the SDL_mixer backend together with the
 * bus that sums and limits its output. The recording tests need only files that exist, while the
 * SDL tests decode real sound through the dummy or disk driver. Search paths, clock mode,
 * environment variables and the engine's backend belong to the whole process, so a test that
 * changes one can affect those that run after it. The bus tests feed constant levels, so each
 * expected output can be worked out by hand.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixBus.h"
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
    // Saves the process-wide resource root and search paths before pointing them at the temporary
    // tree. Paths are built by plain joining, so root.path() has to end with a separator. With
    // "sound" as search path, a file can be asked for as "a.mp3" or, from the root, as
    // "sound/a.mp3".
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
    // The clock goes back to wall time here rather than in the test that changes it, because a
    // failed ASSERT leaves the test body early and would skip a reset placed at its end.
    void TearDown() override {
        FileUtils::getInstance()->setResourceRoot(savedRoot);
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        Clock::getInstance()->setMode(Clock::Mode::Wall);
    }
    testsupport::TempDir root;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    // GoogleTest builds a new fixture for each test, so the ids start from 1 again and the record
    // of calls is empty.
    RecordingAudioBackend audio;
};

TEST_F(RecordingAudioTest, IdsCountUpFromOneAndMissingFilesGiveZero) {
    testsupport::LogCapture log;
    EXPECT_EQ(audio.playEffect("a.mp3", false), 1u);
    EXPECT_EQ(audio.playEffect("missing.mp3", false), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    // The failed play used up no id: 1 is followed by 2, not 3.
    EXPECT_EQ(audio.playEffect("a.mp3", false), 2u);
    EXPECT_EQ(audio.playEffect("sound/b.mp3", true), 3u);
    // 0 is the answer for a failed play, so it must not name any effect.
    EXPECT_EQ(audio.effectState(0), State::Unknown);
    // Failed plays are recorded too: four calls in all, the one at index 1 with id 0 and an empty
    // full path.
    auto plays = audio.callsOf("playEffect");
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[1].id, 0u);
    EXPECT_EQ(plays[1].fullPath, "");
    EXPECT_EQ(plays[3].fullPath, root.path() + "sound/b.mp3");
    // path keeps the name as the caller gave it, fullPath the file it was found as.
    EXPECT_EQ(plays[3].path, "sound/b.mp3");
    EXPECT_TRUE(plays[3].flag);
}

TEST_F(RecordingAudioTest, AnHourOfPlayKeepsABoundedRecordOfTheNewest) {
    // The first play, so its id is 1 and loop + 1 below is the oldest one-shot.
    const unsigned loop = audio.playEffect("a.mp3", true);
    unsigned last = 0;
    // Twenty times the limit, with two calls recorded per round, so the record has to be trimmed
    // many times over.
    const size_t plays = 20 * RecordingAudioBackend::kKeepCalls;
    for (size_t i = 0; i < plays; ++i) {
        last = audio.playEffect("sound/b.mp3", false);
        audio.setEffectsVolume(i % 2 ? 0.5f : 1.0f);
    }
    // The calls: at most twice the number kept, the newest last and in order.
    const auto& calls = audio.calls();
    // The range between one and two times the limit leaves room for dropping old calls in batches
    // instead of one at each call.
    EXPECT_GE(calls.size(), RecordingAudioBackend::kKeepCalls);
    EXPECT_LE(calls.size(), 2 * RecordingAudioBackend::kKeepCalls);
    EXPECT_EQ(calls.back().op, "setEffectsVolume");
    // Each round plays first and sets the volume second, so the newest play is the last call but
    // one.
    EXPECT_EQ(calls[calls.size() - 2].id, last);
    const auto kept = audio.callsOf("playEffect");
    // Ids that rise by exactly one show that trimming cut only from the old end and left no gap.
    // ASSERT stops at the first gap instead of reporting thousands.
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i].id, kept[i - 1].id + 1);
    // The effects: the newest known, the oldest one-shots forgotten, the loop kept.
    EXPECT_LE(audio.playingEffects().size(), 2 * RecordingAudioBackend::kKeepEffects + 1);
    // The one-shots were never finished, so the limit must also drop effects still marked as
    // playing. The extra 1 in the bound above is the loop, which is kept however old it is.
    EXPECT_EQ(audio.effectState(last), State::Playing);
    EXPECT_EQ(audio.effectState(loop + 1), State::Unknown);
    EXPECT_EQ(audio.effectState(loop), State::Playing);
    EXPECT_TRUE(audio.effectLoops(loop));
}

TEST_F(RecordingAudioTest, EffectStatesFollowStopsPausesAndResumes) {
    unsigned loop = audio.playEffect("a.mp3", true);
    unsigned once = audio.playEffect("b.mp3", false);
    EXPECT_TRUE(audio.effectLoops(loop));
    EXPECT_FALSE(audio.effectLoops(once));
    EXPECT_EQ(audio.effectPath(once), "b.mp3");

    // Every step starts from the states the one before it left, so the order of the rows matters.
    // The two states are those expected after the action, for the looping and the one-shot effect.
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
    // Both effects are checked after each action, so an action on one that also touches the other
    // shows up. Resuming all wakes the loop although it was paused singly as well, and resuming a
    // finished one-shot leaves it stopped.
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
    // Unloading works by file: it drops the preloaded mark and stops both plays of a.mp3, looping
    // or not, while b.mp3 plays on.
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
    // Clamped to 1, as -2 is clamped to 0 below. Each play keeps the volume in force when it was
    // made, so the second still reads 1 after the later change to 0.
    audio.setEffectsVolume(1.7f);
    audio.playEffect("a.mp3", false);
    audio.setEffectsVolume(-2);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    audio.playBackgroundMusic("music.mp3", true);
    auto plays = audio.callsOf("playEffect");
    EXPECT_EQ(plays[0].volume, 0.0f);
    EXPECT_EQ(plays[1].volume, 1.0f);
    EXPECT_EQ(audio.callsOf("playBackgroundMusic")[0].volume, 0.25f);
}

TEST_F(RecordingAudioTest, CallsCarryTheClockTimeInOrder) {
    Clock::getInstance()->setMode(Clock::Mode::Virtual);
    // Time stands at 100 until advance(2.5) makes it 102.5. Both values are exact in binary, so
    // they can be compared without a tolerance.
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
    // Paused counts as not playing, so a separate query tells a paused track from a stopped one.
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The recorded flag is the argument given to stopBackgroundMusic.
    EXPECT_FALSE(audio.callsOf("stopBackgroundMusic")[0].flag);
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume does not restart a stopped track";

    // The capture starts only now, so the single line counted is the one for the missing track.
    testsupport::LogCapture log;
    audio.playBackgroundMusic("nothing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioEngineTest, DefaultsToRecordingAndSwapsBackends) {
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&AudioEngine::getInstance()->getBackend()),
              nullptr);
    auto mine = std::make_unique<RecordingAudioBackend>();
    // Ownership moves into the engine on the next line, so the plain pointer is kept to compare
    // identities.
    AudioBackend* raw = mine.get();
    auto previous = AudioEngine::getInstance()->replaceBackend(std::move(mine));
    EXPECT_EQ(&AudioEngine::getInstance()->getBackend(), raw);
    // replaceBackend hands back the backend it displaced. Putting the first one back matters
    // because the engine outlives this test, and the check for the default backend relies on
    // finding it there.
    auto back = AudioEngine::getInstance()->replaceBackend(std::move(previous));
    EXPECT_EQ(back.get(), raw);
}

TEST(SdlMixerAudioTest, PlaysAnMp3WithTheDummyDriver) {
    // SDL reads this variable when its audio starts, so it has to be set before the backend opens
    // the device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerAudioBackend audio;
    if (!audio.ensureOpen()) GTEST_SKIP() << "SDL audio cannot open even the dummy driver";
    // Flags of 0 load nothing and only report the decoders already initialised, so the question is
    // asked after ensureOpen().
    if (!(Mix_Init(0) & MIX_INIT_MP3)) GTEST_SKIP() << "SDL_mixer has no mp3 decoder";
    const std::string tone = SALON_SOURCE_DIR "/tests/data/tone.mp3";

    unsigned id = audio.playEffect(tone, true);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    // The same file can sound twice at once under separate ids, and stopping the first must leave
    // the second playing.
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
    testsupport::LogCapture log;
    // A file that is missing and one that cannot be decoded end alike: id 0 and one log line each.
    // The lines are counted before the music call, so whatever that logs does not matter.
    EXPECT_EQ(audio.playEffect(dir.path() + "missing.mp3", false), 0u);
    EXPECT_EQ(audio.playEffect(dir.path() + "junk.mp3", false), 0u);
    EXPECT_EQ(log.lines.size(), 2u);
    audio.playBackgroundMusic(dir.path() + "junk.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace

namespace {

// A block of `count` samples all at `level` (a share of full scale).
std::vector<int16_t> steady(float level, size_t count) {
    // level must lie within -1 to 1, or the product does not fit in 16 bits. The cast cuts towards
    // zero, so 0.5 gives 16383 and -1 gives -32767.
    return std::vector<int16_t>(count, static_cast<int16_t>(level * 32767));
}

// Each sample is widened to int first, since the absolute value of -32768 does not fit in 16 bits.
// An empty block gives 0.
int peakOf(const int16_t* samples, size_t count) {
    int peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

}  // namespace

// Music already in the block plus any number of effects: the block leaves at
// the fixed headroom while it fits under the ceiling, and at the ceiling at
// most when it does not, whatever piles up.
TEST(MixBusTest, NoSumPassesTheCeiling) {
    struct Case {
        float music;
        int effects;
        float effectLevel, gain;
        float expected;  // the output level, as a share of full scale
    };
    const float headroom = MixBus::kHeadroom, ceiling = MixBus::kCeiling;
    // The expected level is the plain sum times the headroom while that fits, and the ceiling
    // otherwise. An effect of 0.7 at gain 0.5 over music at 0.5 sums to 0.85, while forty effects
    // over full-scale music sum to 41. The last row sums to -3.7, and its peak is compared as an
    // absolute value.
    const Case cases[] = {
        {0.5f, 0, 0, 1, 0.5f * headroom},         // music alone, only the headroom
        {0, 1, 0.7f, 1, 0.7f * headroom},         // one effect alone
        {0.5f, 1, 0.7f, 0.5f, 0.85f * headroom},  // an effect at half volume over music
        {1.0f, 1, 1.0f, 1, ceiling},              // two at full scale
        {1.0f, 40, 1.0f, 1, ceiling},             // forty effects over full-scale music
        {0, MixBus::kSources, 1.0f, 1, ceiling},  // every channel at once
        {-1.0f, 3, -0.9f, 1, ceiling},            // and the same going down
    };
    constexpr size_t kBlock = 2048;
    for (const Case& c : cases) {
        // A new bus for each case, because the limiter carries its gain from block to block and a
        // loud case would lower the next.
        MixBus bus(44100, 2);
        std::vector<int16_t> stream = steady(c.music, kBlock);
        const std::vector<int16_t> effect = steady(c.effectLevel, kBlock);
        // Each effect needs a source number of its own: adding twice to one source puts the second
        // piece after the first instead of mixing them.
        for (int source = 0; source < c.effects; ++source)
            bus.add(source, effect.data(), effect.size(), c.gain);
        // The stream goes in holding the music and comes out holding the whole mix.
        bus.finish(stream.data(), stream.size());
        const int peak = peakOf(stream.data(), stream.size());
        EXPECT_LE(peak, static_cast<int>(ceiling * 32768) + 1) << c.music << " " << c.effects;
        // The tolerance of 40 steps, about 0.1% of full scale, absorbs rounding and the difference
        // between scaling by 32767 and by 32768.
        EXPECT_NEAR(peak, c.expected * 32767, 40) << c.music << " " << c.effects;
    }
}

// A channel that loops within a block arrives in pieces, each after the last;
// the block after a loud one starts where the limiter left it and comes back
// to the plain headroom within its release time, without a jump.
TEST(MixBusTest, PiecesFollowEachOtherAndTheLimiterRecoversGradually) {
    MixBus bus(1000, 1);  // 1000 samples a second: the release is 300 samples
    const std::vector<int16_t> a = steady(0.2f, 4), b = steady(-0.2f, 4);
    // Four samples up, then four down on the same source, fill the block of eight. Mixed on top of
    // each other they would cancel to silence.
    bus.add(7, a.data(), a.size(), 1);
    bus.add(7, b.data(), b.size(), 1);
    std::vector<int16_t> stream(8, 0);
    bus.finish(stream.data(), stream.size());
    // Starts from the sample after its cut to 16 bits, 6553 for 0.2, so the comparison below can
    // be exact.
    const auto level = static_cast<int16_t>(std::lround(a[0] * MixBus::kHeadroom));
    const int16_t down = static_cast<int16_t>(-level);
    EXPECT_EQ(stream, (std::vector<int16_t>{level, level, level, level, down, down, down, down}));

    // Used both as the data of four sources and as the music, which makes five signals at full
    // scale.
    std::vector<int16_t> loud = steady(1.0f, 100);
    for (int source = 0; source < 4; ++source) bus.add(source, loud.data(), loud.size(), 1);
    bus.finish(loud.data(), loud.size());
    const float lowered = bus.limiterGain();
    // Being below 0.3 also matters to the loop: two blocks add at most 2/3, reaching less than
    // 0.97, so the third still has something to recover.
    EXPECT_LT(lowered, 0.3f);
    float previous = lowered;
    // Each block of 100 samples is a third of the 300-sample release, so the gain may rise by at
    // most 1/3 per block.
    for (int block = 0; block < 3; ++block) {
        std::vector<int16_t> quiet = steady(0.3f, 100);
        bus.finish(quiet.data(), quiet.size());
        EXPECT_GT(bus.limiterGain(), previous);
        EXPECT_LE(bus.limiterGain() - previous, 100.0f / 300 + 1e-4f) << "no faster than release";
        // The first sample is no quieter than the gain left by the last block allows, so there is
        // no dip at the border. The 1 subtracted is for rounding.
        EXPECT_GE(quiet.front(), std::lround(0.3f * 32767 * MixBus::kHeadroom * previous) - 1);
        previous = bus.limiterGain();
    }
    // After three blocks the full 300 samples have passed, and the gain must be back at exactly 1.
    EXPECT_EQ(bus.limiterGain(), 1.0f);
}

// Every sound of the game at once: the loudest music track with every effect
// and voice started twice over it, mixed by the real mixer into the file of
// SDL's disk driver. Not one sample reaches full scale, and it is loud.
TEST(SdlMixerAudioTest, EverySoundAtOnceStaysUnderFullScale) {
    testsupport::TempDir dir;
    const std::string raw = dir.path() + "mix.raw";
    // The disk driver writes the mixed output to the named file. As with the dummy driver, the
    // variables must be set before the device opens.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);  // a block every 2 ms: ten times faster than it plays
    std::vector<std::string> music, effects;
    for (const auto& entry :
         std::filesystem::directory_iterator(SALON_SOURCE_DIR "/resources/sound")) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and picks the list the path joins.
        const std::string name = entry.path().filename().string();
        (name.rfind("BGM_", 0) == 0 ? music : effects).push_back(entry.path().string());
    }
    // Without these two checks an empty or thin folder would let the test pass without any real
    // pile-up.
    ASSERT_FALSE(music.empty());
    ASSERT_GT(effects.size(), 20u);
    {
        // The inner scope destroys the backend before the file is opened for reading.
        SdlMixerAudioBackend audio;
        ASSERT_TRUE(audio.ensureOpen()) << "SDL's disk audio driver";
        std::string loudest;
        int loudestPeak = -1;
        for (const std::string& track : music) {
            // Mix_LoadWAV converts to the format of the open device, so it comes after
            // ensureOpen(). alen counts bytes, hence the halving for 16-bit samples.
            Mix_Chunk* whole = Mix_LoadWAV(track.c_str());
            ASSERT_NE(whole, nullptr) << track;
            int peak = peakOf(reinterpret_cast<const int16_t*>(whole->abuf), whole->alen / 2);
            // Starting from -1 lets even a silent track be chosen, and on a tie the earlier track
            // stays.
            if (peak > loudestPeak) loudestPeak = peak, loudest = track;
            Mix_FreeChunk(whole);
        }
        for (const std::string& effect : effects) audio.preloadEffect(effect);
        audio.playBackgroundMusic(loudest, true);
        // With more than 20 effects this makes at least 42 plays over the music, and each must get
        // an id.
        for (int twice = 0; twice < 2; ++twice)
            for (const std::string& effect : effects)
                EXPECT_NE(audio.playEffect(effect, false), 0u);
        // At 2 ms a block this leaves time for up to about 750 blocks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // One second is 44100 frames of two 16-bit channels, 4 bytes each, or 176400 bytes.
    ASSERT_GT(bytes.size(), 44100u * 4) << "at least a second of sound";
    const auto* mixed = reinterpret_cast<const int16_t*>(bytes.data());
    const size_t count = bytes.size() / 2;
    int atFullScale = 0;
    // Counts both ends of the range, with -32767 treated as full scale as well as -32768.
    for (size_t i = 0; i < count; ++i) atFullScale += mixed[i] >= 32767 || mixed[i] <= -32767;
    EXPECT_EQ(atFullScale, 0);
    const int peak = peakOf(mixed, count);
    EXPECT_LE(peak, static_cast<int>(MixBus::kCeiling * 32768) + 1);
    // The lower bound keeps a mix that is silent, or turned down far too much, from passing.
    EXPECT_GT(peak, 0.7 * MixBus::kCeiling * 32768) << "the sum is heard, not silenced";
}
