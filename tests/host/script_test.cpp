// The host's script steps, run against a recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostSteps.h"
#include "host/Script.h"

using salon_host::Script;
using salon_host::ScriptHost;
using salon_host::ScriptLine;
using salon_host::ScriptStep;

namespace {

// Each call as "frame:what".
class RecordingHost : public ScriptHost {
public:
    int frame = 0;
    std::vector<std::string> calls;
    void touchBegan(int, stage::Point p) override { add("began", p); }
    void touchMoved(int, stage::Point p) override { add("moved", p); }
    void touchEnded(int, stage::Point p) override { add("ended", p); }
    void backKey() override { calls.push_back(std::to_string(frame) + ":back"); }
    void screenshot(const std::string& n) override {
        calls.push_back(std::to_string(frame) + ":shot " + n);
    }
    // A dialog comes up at this frame (-1: none ever); no gate ever does.
    int dialogFrom = -1;
    bool answerDialog(bool yes) override {
        if (dialogFrom < 0 || frame < dialogFrom) return false;
        calls.push_back(std::to_string(frame) + (yes ? ":yes" : ":no"));
        return true;
    }

private:
    // Coordinates are cut to whole numbers, so a fraction of a pixel does not show in the expected
    // strings.
    void add(const char* what, stage::Point p) {
        calls.push_back(std::to_string(frame) + ":" + what + " " + std::to_string(int(p.x)) + "," +
                        std::to_string(int(p.y)));
    }
};

std::vector<std::string> play(const std::string& text, int maxFrames = 100, int dialogFrom = -1) {
    Script s;
    std::string err;
    EXPECT_TRUE(s.parse(text, err)) << err;
    RecordingHost h;
    h.dialogFrom = dialogFrom;
    for (; h.frame < maxFrames && !s.isFinished(); ++h.frame) s.tick(h, 0.25);
    return h.calls;
}

}  // namespace

TEST(ScriptTest, StepsRunFrameByFrame) {
    auto calls =
        play("# comment\n\nwait 0.5\ntap 10 20\nshot a.png\nback\ndrag 0 0 100 0 0.5\nback\n");
    // The drag lasts 0.5 s, two ticks: it begins in frame 3, is halfway at 50 in frame 4 and
    // reaches 100 in frame 5. The last back key shares that frame, since a finished drag leaves
    // the rest of the frame to the next step.
    std::vector<std::string> want = {
        // wait 0.5 ends in frame 1 (two frames of 0.25 s) and the tap presses
        // in that frame, releasing in the next; the shot follows at once and ends the frame.
        "1:began 10,20", "2:ended 10,20", "2:shot a.png",
        // back, then the drag starts in the same frame and moves evenly.
        "3:back", "3:began 0,0", "4:moved 50,0", "5:moved 100,0", "5:ended 100,0", "5:back"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptTest, BadLinesAreRejectedWithTheirNumber) {
    using namespace std::string_literals;  // texts that hold a NUL
    const std::pair<std::string, const char*> cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown step \"jump\""},
        {"tap 10\n", "line 1: tap needs X Y"},
        {"tap 10 abc\n", "line 1: tap: \"abc\" is not a number"},
        {"wait -1\n", "line 1: wait: negative time"},
        {"shot ../x.png\n", "line 1: shot needs a plain file name such as home.png"},
        {"shot x.bmp\n", "line 1: shot: the name must end in .png or .jpg"},
        // Numbers a float cannot hold, or that would make a wait without end.
        {"wait 1e400\n", "line 1: wait: \"1e400\" is not a number"},
        {"wait inf\n", "line 1: wait: \"inf\" is not a number"},
        {"wait nan\n", "line 1: wait: \"nan\" is not a number"},
        {"tap nan inf\n", "line 1: tap: \"nan\" is not a number"},
        {"tap 10 -1e7\n", "line 1: tap: \"-1e7\" is not a number"},
        {"drag 0 0 1 1 1e30\n", "line 1: drag: \"1e30\" is not a number"},
        // A binary file's bytes come out escaped, a NUL does not cut the line.
        {"\x7f"
         "ELF\x01\n",
         "line 1: unknown step \"\\x7fELF\\x01\""},
        {"ju\0mp\\ 1\n"s, "line 1: unknown step \"ju\\x00mp\\x5c\""},
    };
    for (auto& [text, want] : cases) {
        Script s;
        std::string err;
        EXPECT_FALSE(s.parse(text, err)) << text;
        EXPECT_EQ(err, want);
        EXPECT_TRUE(s.isFinished());  // nothing half-loaded
    }
}

TEST(ScriptTest, OtherPartsAddVerbsThatSeeTheRestOfTheLine) {
    struct Say : ScriptStep {
        std::string text;
        // Returning true ends the step; with false it would be ticked again in the next frame and
        // record its text once more.
        bool tick(ScriptHost& h, double) override {
            h.screenshot(text);
            return true;
        }
    };
    // Registration belongs to the Script class, not to one object, which is how the Script that
    // play() creates knows the verb.
    Script::registerStep("say", [](const ScriptLine& l, std::string&) {
        auto s = std::make_unique<Say>();
        s->text = l.rest;
        return std::unique_ptr<ScriptStep>(std::move(s));
    });
    // Only the blanks between the verb and its text are dropped; the double blank inside and the
    // one at the end are kept.
    EXPECT_EQ(play("say  hello  world \n"), (std::vector<std::string>{"0:shot hello  world "}));
}

// `answer` and `gate` wait for what they answer to come up, and give up after
// five seconds of game time so that the script goes on.
TEST(ScriptTest, RepliesWaitForWhatTheyAnswer) {
    salon_host::registerHostSteps();
    // 0.25 s a frame: the dialog comes up in frame 3; the gate never does,
    // so the back key follows after the 5 s of the next 20 frames.
    EXPECT_EQ(play("answer no\ngate right\nback\n", 100, 3),
              (std::vector<std::string>{"3:no", "23:back"}));
}

// A '#' that begins a word ends the step, after a step as on a line of its
// own; one inside a word is text.
TEST(ScriptTest, TrailingCommentsAndLeftOverWords) {
    // One tick of 0.25 s covers the 0.2 s wait, so the tap already presses in frame 0. It releases
    // in frame 1, where the back key follows.
    EXPECT_EQ(play("wait 0.2 # a comment\ntap 1 2\t# lift\nback #\n"),
              (std::vector<std::string>{"0:began 1,2", "1:ended 1,2", "1:back"}));
    // Registered again here so that this test does not depend on the previous one having run.
    Script::registerStep("say", [](const ScriptLine& l, std::string&) {
        struct Say : ScriptStep {
            std::string text;
            bool tick(ScriptHost& h, double) override {
                h.screenshot(text);
                return true;
            }
        };
        auto s = std::make_unique<Say>();
        s->text = l.rest;
        return std::unique_ptr<ScriptStep>(std::move(s));
    });
    // With a trailing comment the blanks before the '#' go too, so the text ends at "c".
    EXPECT_EQ(play("say a#b c  # the name\n"), (std::vector<std::string>{"0:shot a#b c"}));

    // Comments are removed before words are counted: in the tap case the surplus word is "3", not
    // the '#'.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 0.2 extra\n", "line 1: wait needs SECONDS; \"extra\" is one word too many"},
        {"tap 1 2 3 # three\n", "line 1: tap needs X Y; \"3\" is one word too many"},
        {"back now\n", "line 1: back takes no arguments, not \"now\""},
    };
    for (auto& [text, want] : cases) {
        Script s;
        std::string err;
        EXPECT_FALSE(s.parse(text, err)) << text;
        EXPECT_EQ(err, want);
    }
}
