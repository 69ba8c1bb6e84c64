/*
 * Tests the sound controller with the game's sound table, a virtual clock and a backend that
 * records calls instead of playing. A request may start an effect at once, start a wait or be
 * refused; waits and timed stops then run out as frames advance. So the timing tests make a
 * request, advance to just before and just after the expected moment, and compare the recorded
 * starts and stops. The tolerances leave room for an event being noticed a little after it is due.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameTestFixture.h"
#include "engine/core/Clock.h"
#include "game/sound/KPAudioControllerT.h"
#include "game/sound/SoundTemplate.h"

namespace {

using Controller = KPAudioControllerT<SoundTemplate>;

class AudioControllerTest : public GameTest {
protected:
    // Starts of effects, in order, as file paths.
    std::vector<std::string> startedFiles() const {
        std::vector<std::string> out;
        // The cast is needed because audio() is not const; the recorded calls are only read.
        for (const auto& call :
             const_cast<AudioControllerTest*>(this)->audio().callsOf("playEffect"))
            out.push_back(call.path);
        return out;
    }
    // at() throws if there is no such call, so a missing one fails the test instead of reading
    // past the end.
    double timeOf(const char* op, size_t index = 0) { return audio().callsOf(op).at(index).time; }

    // A controller of the fixture's own, apart from KPAudio::sound, so no sound state is carried
    // from one test to the next.
    Controller sound;
};

TEST_F(AudioControllerTest, WipeBlocksItselfUntilItsTimedStop) {
    const double t0 = now();
    const int first = sound.play("Common:wipe");
    EXPECT_GT(first, 0);
    advance(0.3);
    // At 0.3 s the wipe has not been stopped yet, so the request is refused and no second start
    // reaches the backend.
    EXPECT_EQ(sound.play("Common:wipe"), -1);
    EXPECT_EQ(countPlays("sound/Common_wipe.mp3"), 1u);

    advance(0.4);
    auto stops = audio().callsOf("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, static_cast<unsigned>(first));
    // Accepts 0.45 to 0.65 s, for a stop that is due at 0.5 s.
    EXPECT_NEAR(stops[0].time - t0, 0.55, 0.1);

    const int again = sound.play("Common:wipe");
    EXPECT_GT(again, first);
}

// Delayed voice starts about two seconds later and alternates files.
TEST_F(AudioControllerTest, DelayedVoiceWaitsTwoSecondsAndAlternates) {
    const double t0 = now();
    // Nothing has started yet and there is no earlier effect, so there is no id to return.
    EXPECT_EQ(sound.play("Freemode:001"), -1);
    advance(1.9);
    EXPECT_TRUE(startedFiles().empty());
    advance(0.3);
    ASSERT_EQ(startedFiles().size(), 1u);
    EXPECT_NEAR(timeOf("playEffect") - t0, 2.05, 0.1);
    const unsigned firstId = audio().callsOf("playEffect")[0].id;

    // The next request answers with the previous effect's id.
    EXPECT_EQ(sound.play("Freemode:001"), static_cast<int>(firstId));
    // Each round lets the waiting voice start and then asks for the next. One start before the
    // loop, six in it and one after the last wait make 8.
    for (int i = 0; i < 6; ++i) {
        advance(2.2);
        sound.play("Freemode:001");
    }
    advance(2.2);
    auto files = startedFiles();
    ASSERT_EQ(files.size(), 8u);
    for (size_t i = 1; i < files.size(); ++i) EXPECT_NE(files[i], files[i - 1]) << i;
}

TEST_F(AudioControllerTest, RepeatedDelayedRequestRestartsTheWait) {
    sound.play("Freemode:001");
    advance(1.5);
    // The first request was due at 2.0 s; this one, at 1.5 s, moves the start to 3.5 s. Nothing
    // has played at 3.4 s, and by 3.7 s there is one start, not two.
    sound.play("Freemode:001");
    advance(1.9);
    EXPECT_TRUE(startedFiles().empty());
    advance(0.3);
    EXPECT_EQ(startedFiles().size(), 1u);
}

TEST_F(AudioControllerTest, DelayedStartWithATimedStopIsStoppedAfterItsTime) {
    // Here 0.3 is the wait and 0.5 the playing time, counted from the start and not from the
    // request: the effect has started by 0.45 s, still plays at 0.85 s and is stopped by 1.15 s.
    EXPECT_EQ(sound.play("Common:touch", 0.5f, 0.3f, false, nullptr, 1.0f), -1);
    advance(0.45);
    ASSERT_EQ(startedFiles().size(), 1u);
    EXPECT_EQ(sound.findConParam("Common:touch")->state, ConParam::kPlayingTimed);
    advance(0.4);
    EXPECT_TRUE(audio().callsOf("stopEffect").empty());
    advance(0.3);
    ASSERT_EQ(audio().callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(audio().callsOf("stopEffect")[0].id, audio().callsOf("playEffect")[0].id);
    EXPECT_EQ(sound.findConParam("Common:touch")->state, ConParam::kFinished);
}

TEST_F(AudioControllerTest, LoopingToolSoundLastsUntilStopAll) {
    const int id = sound.play("Common:scissors");
    // Has to end the test on failure, as -1 cast to unsigned below would name no real effect.
    ASSERT_GT(id, 0);
    EXPECT_TRUE(audio().effectLoops(static_cast<unsigned>(id)));
    // Frames of 0.1 s cover the 20 s in about 200 steps instead of 1200.
    advance(20, 0.1);
    EXPECT_EQ(audio().effectState(static_cast<unsigned>(id)),
              stage::RecordingAudioBackend::EffectState::Playing);
    sound.stopAll();
    EXPECT_EQ(audio().effectState(static_cast<unsigned>(id)),
              stage::RecordingAudioBackend::EffectState::Stopped);
    EXPECT_EQ(sound.findConParam("Common:scissors")->state, ConParam::kFinished);
}

TEST_F(AudioControllerTest, StopAllCancelsPendingStarts) {
    sound.play("Freemode:001");
    advance(1.0);
    sound.stopAll();
    // Goes well past the 2 s at which the voice was due, so a start that was only put off would
    // show.
    advance(3.0);
    EXPECT_TRUE(startedFiles().empty());
}

TEST_F(AudioControllerTest, EmptyFileListPlaysNothingAndWarnsOnce) {
    EXPECT_EQ(sound.play("Common:choose_01"), -1);
    EXPECT_EQ(sound.play("Common:choose_01"), -1);
    // The key is known but has no files, so both requests fail while the warning is logged just
    // for the first.
    EXPECT_EQ(countLogs("WARNING addEffect: Not found sound file: "), 1u);
    EXPECT_TRUE(audio().callsOf("playEffect").empty());
}

TEST_F(AudioControllerTest, NoRepetitionRandomNeverRepeatsAFile) {
    // Starts empty, which no file name equals, so the first round passes. Only neighbours are
    // compared: an older file may come back.
    std::string previous;
    for (int i = 0; i < 30; ++i) {
        sound.play("Princess_Rating:001");
        std::string file = startedFiles().back();
        EXPECT_NE(file, previous) << i;
        previous = file;
    }
}

TEST_F(AudioControllerTest, PlayModesChooseFiles) {
    // Templates made by hand go straight to getSoundFilePath, which tests the choice of file
    // without the table and without playing.
    SoundTemplate ordered;
    ordered.key = "Test:order";
    ordered.files = "a.mp3:b.mp3:c.mp3";
    ordered.playMode = "Order";
    std::vector<std::string> walked;
    // Five draws from three files show the walk wrapping round to the first.
    for (int i = 0; i < 5; ++i) walked.push_back(sound.getSoundFilePath(ordered.key, &ordered));
    EXPECT_EQ(walked, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "a.mp3", "b.mp3"}));

    SoundTemplate single = ordered;
    single.key = "Test:single";
    single.files = "only.mp3";
    // With a single file there is nothing to change to, so the rule against repeats has to give
    // way and return it again.
    single.playMode = "NoRepetitionRandom";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sound.getSoundFilePath(single.key, &single), "only.mp3");
}

TEST_F(AudioControllerTest, UnknownKeyIsLoggedAndPlaysNothing) {
    EXPECT_EQ(sound.play("Nope:001"), -1);
    EXPECT_EQ(countLogs("KPAudioControllerT ____ Can not find key: [Nope:001] "), 1u);
    ASSERT_FALSE(logs_.empty());
    // Compared from the controller's name onwards, so that anything the logger puts before the
    // message does not matter. The closing space belongs to the message.
    EXPECT_EQ(logs_.back().substr(logs_.back().find("KPAudioControllerT")),
              "KPAudioControllerT ____ Can not find key: [Nope:001] ");
    // A failed request must not leave an entry for the key behind.
    EXPECT_EQ(sound.findConParam("Nope:001"), nullptr);
    EXPECT_EQ(sound.getSoundFilePath("Nope:001", nullptr), "");

    sound.playMusic("BGM:nope");
    EXPECT_EQ(countLogs("Can not find key: [BGM:nope]"), 1u);
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(AudioControllerTest, FirstPlaySeedsTheGeneratorOnceFromTheClock) {
    // The controller is scheduled by its first play, not when it is made.
    EXPECT_FALSE(sound.isScheduled());
    stage::Clock::getInstance()->setVirtualTime(1000.75);
    sound.play("Common:touch");  // draws once
    // The generator is global, so its next number tells how it was seeded. The lines below repeat
    // the steps by hand: seed with 1000, the clock's 1000.75 without its fraction, drop the one
    // number play used, and the next must be equal.
    const long seeded = lrand48();
    srand48(1000);
    lrand48();
    EXPECT_EQ(seeded, lrand48());
    EXPECT_TRUE(sound.isScheduled());

    stage::Clock::getInstance()->setVirtualTime(5000);
    // A second seeding would use 5000 and replace this 42, and the numbers compared below would no
    // longer agree.
    srand48(42);
    sound.play("Common:touch");  // must not seed again
    const long next = lrand48();
    srand48(42);
    lrand48();
    EXPECT_EQ(next, lrand48());
}

TEST_F(AudioControllerTest, PauseAllFreezesDelaysAndStops) {
    sound.play("Freemode:001");
    const int wipe = sound.play("Common:wipe");
    advance(0.2);
    sound.pauseAll();
    advance(5.0);
    EXPECT_TRUE(audio().callsOf("stopEffect").empty());
    EXPECT_EQ(startedFiles().size(), 1u);  // the wipe only
    // The 5 s of pause must not count. After 0.2 s before it, 0.45 s more make 0.65 and the wipe
    // is stopped; 1.2 more make 1.85 and the voice still waits; 0.4 more make 2.25 and it has
    // started.
    sound.resumeAll();
    advance(0.45);
    ASSERT_EQ(audio().callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(audio().callsOf("stopEffect")[0].id, static_cast<unsigned>(wipe));
    advance(1.2);
    EXPECT_EQ(startedFiles().size(), 1u);
    advance(0.4);
    EXPECT_EQ(startedFiles().size(), 2u);
}

TEST_F(AudioControllerTest, MusicByKeyIsNotRestartedByARepeatedRequest) {
    sound.playMusic("BGM:hair");
    sound.playMusic("BGM:hair");
    auto plays = audio().callsOf("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "sound/BGM_hair.mp3");
    EXPECT_TRUE(plays[0].flag);
}

// The sound table's file lists and the tool panel's colours are both split here.
TEST_F(AudioControllerTest, SplitKeepsEmptyPiecesAndAppends) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    };
    // There is one piece more than there are delimiters, and a longer delimiter is matched as a
    // whole: "x::y::::z" holds three, so it gives four pieces, one of them empty. An empty
    // delimiter leaves the text in one piece.
    const Case cases[] = {
        {"a:b", ":", {"a", "b"}},
        {"", ":", {""}},
        {"a::b", ":", {"a", "", "b"}},
        {"a:", ":", {"a", ""}},
        {"255|105|180", "|", {"255", "105", "180"}},
        {"1::2", "::", {"1", "2"}},
        {"x::y::::z", "::", {"x", "y", "", "z"}},
        {"ab::", "::", {"ab", ""}},
        {"no delimiter", "", {"no delimiter"}},
    };
    for (const Case& c : cases) {
        // Begins with an entry of its own, to show that split adds to the list and does not clear
        // it.
        std::vector<std::string> out{"kept"};
        Controller::split(c.text, c.delimiter, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}

}  // namespace
