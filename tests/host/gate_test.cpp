// The grown-ups' gate: what it asks, how its pad answers, that it lets a
// request through only after the right answer, and that random fingers (the
// host's own monkey) do not get through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "game/ScreenTestFixture.h"
#include "game/bridge/ZKUtils.h"
#include "host/GateQuestion.h"
#include "host/GrownUpGate.h"
#include "host/HostServices.h"
#include "host/MonkeyStep.h"

using salon_host::GateQuestion;
using salon_host::GateReply;
using salon_host::GrownUpGate;
using Key = GateQuestion::Key;
using State = GateQuestion::State;

namespace fs = std::filesystem;

namespace {

// The keys that type `value`.
std::vector<Key> typed(int value) {
    std::vector<Key> keys;
    for (char c : std::to_string(value)) keys.push_back(GateQuestion::digitKey(c - '0'));
    return keys;
}

}  // namespace

// Two numbers from 3 to 9 whose product has two digits, and never the same
// pair twice running.
TEST(GateQuestionTest, AsksNewTwoDigitProductsEachTime) {
    GateQuestion q(11);
    std::set<std::pair<int, int>> seen;
    std::pair<int, int> before{0, 0};
    for (int i = 0; i < 500; ++i) {
        q.start();
        const std::pair<int, int> pair{q.left(), q.right()};
        EXPECT_GE(q.left(), 3);
        EXPECT_LE(q.left(), 9);
        EXPECT_GE(q.right(), 3);
        EXPECT_LE(q.right(), 9);
        EXPECT_GE(q.answer(), 10);
        EXPECT_NE(pair, before);
        before = pair;
        seen.insert(pair);
    }
    EXPECT_EQ(seen.size(), 48u) << "every pair but 3 x 3 comes up";
    EXPECT_EQ(q.text(), std::to_string(q.left()) + " \u00d7 " + std::to_string(q.right()) + " = ?");
}

// What a run of keys leaves behind. "right"/"wrong" stand for the answer of
// the question then up, typed in full.
TEST(GateQuestionTest, KeysOfThePad) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        State state;
        int triesLeft;
        std::string entry;  // "*" when any
    } cases[] = {
        {"two right answers", {"right", "ok", "right", "ok"}, State::Passed, 3, "*"},
        {"one right answer is not enough", {"right", "ok"}, State::Asking, 3, ""},
        {"OK on nothing does nothing", {"ok", "ok", "ok"}, State::Asking, 3, ""},
        {"a wrong answer costs a try", {"wrong", "ok"}, State::Asking, 2, ""},
        {"right twice after two wrong ones",
         {"wrong", "ok", "right", "ok", "wrong", "ok", "right", "ok"},
         State::Passed,
         1,
         "*"},
        {"three wrong answers shut it",
         {"wrong", "ok", "wrong", "ok", "wrong", "ok"},
         State::Refused,
         0,
         "*"},
        {"three wrong answers between right ones",
         {"right", "ok", "wrong", "ok", "wrong", "ok", "wrong", "ok"},
         State::Refused,
         0,
         "*"},
        {"keys after it shut do nothing",
         {"wrong", "ok", "wrong", "ok", "wrong", "ok", "right", "ok", "right", "ok"},
         State::Refused,
         0,
         "*"},
        {"no third digit", {"1", "2", "3"}, State::Asking, 3, "12"},
        {"delete takes the last digit", {"4", "5", "del"}, State::Asking, 3, "4"},
        {"delete on nothing", {"del", "del", "7"}, State::Asking, 3, "7"},
        {"a digit too few is wrong", {"first", "ok"}, State::Asking, 2, ""},
        {"not now", {"4", "cancel"}, State::Cancelled, 3, "*"},
    };
    for (const Case& c : cases) {
        GateQuestion q(5);
        q.start();
        for (const std::string& k : c.keys) {
            if (k == "right" || k == "wrong") {
                for (Key d : typed(k == "right" ? q.answer() : q.answer() + 1)) q.press(d);
            } else if (k == "first") {
                q.press(typed(q.answer())[0]);
            } else if (k == "ok") {
                q.press(Key::Ok);
            } else if (k == "del") {
                q.press(Key::Delete);
            } else if (k == "cancel") {
                q.press(Key::Cancel);
            } else {
                q.press(GateQuestion::digitKey(std::stoi(k)));
            }
        }
        EXPECT_EQ(q.state(), c.state) << c.what;
        EXPECT_EQ(q.triesLeft(), c.triesLeft) << c.what;
        if (std::string(c.entry) != "*") {
            EXPECT_EQ(q.entry(), c.entry) << c.what;
        }
    }
}

namespace {

class GateTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The game's design, so that the card and the monkey's areas lie
        // where they do on a phone.
        stage::Director::getInstance()->setDesignResolutionSize(768, 1152,
                                                                stage::ResolutionPolicy::ShowAll);
        gate_ = GrownUpGate::create(3);
        gate_->retain();
        scene()->addChild(gate_);
    }
    void TearDown() override {
        gate_->removeFromParent();
        gate_->release();
        ScreenTest::TearDown();
    }
    void ask(const std::string& what = "share a picture") {
        gate_->ask(what, [this, what] { through_.push_back(what); });
    }
    void press(Key key) { tap(gate_->keyRect(key).center()); }
    void type(int value) {
        for (Key k : typed(value)) press(k);
    }

    GrownUpGate* gate_ = nullptr;
    std::vector<std::string> through_;
};

}  // namespace

// Taps on the drawn pad: the right answer lets the request through once,
// with one log line; the spoken line asked for a grown-up when it came up.
TEST_F(GateTest, TheRightAnswerOnThePadLetsTheRequestThrough) {
    ask();
    ASSERT_TRUE(gate_->isShowing());
    EXPECT_EQ(countPlays(GrownUpGate::kVoice), 1u);
    type(gate_->question().answer() + 1);
    press(Key::Ok);
    EXPECT_TRUE(gate_->isShowing());
    EXPECT_TRUE(through_.empty());
    EXPECT_TRUE(logged("grown-ups' gate wrong answer, 2 tries left: share a picture"));
    type(gate_->question().answer());
    press(Key::Ok);
    EXPECT_TRUE(gate_->isShowing()) << "a second question";
    EXPECT_TRUE(through_.empty());
    type(gate_->question().answer());
    press(Key::Ok);
    EXPECT_FALSE(gate_->isShowing());
    EXPECT_EQ(through_, std::vector<std::string>{"share a picture"});
    EXPECT_EQ(countLogs("grown-ups' gate passed: share a picture"), 1u);
    EXPECT_EQ(gate_->passes(), 1);
}

// Every way out but the answer leaves nothing done: "Not now", a tap beside
// the card, three wrong answers. A drag from one key to another presses
// neither; a tap on the card between keys does nothing.
TEST_F(GateTest, EveryOtherWayOutDoesNothing) {
    ask();
    press(Key::Cancel);
    EXPECT_FALSE(gate_->isShowing());

    ask();
    const stage::Rect card = gate_->cardRect();
    tap({card.getMinX() - 10, card.getMidY()});
    EXPECT_FALSE(gate_->isShowing());

    ask();
    drag(gate_->keyRect(Key::Digit1).center(), gate_->keyRect(Key::Ok).center());
    tap({card.getMidX(), card.getMaxY() - 5});
    EXPECT_TRUE(gate_->isShowing());
    EXPECT_EQ(gate_->question().entry(), "");
    for (int i = 0; i < 3; ++i) {
        type(gate_->question().answer() + 1);
        press(Key::Ok);
    }
    EXPECT_FALSE(gate_->isShowing());
    EXPECT_TRUE(logged("closed after three wrong answers"));
    EXPECT_TRUE(through_.empty());
    EXPECT_EQ(gate_->passes(), 0);
}

// Requests asked for while a gate is up wait behind it, each with its own
// question; the game beneath gets no touch meanwhile.
TEST_F(GateTest, RequestsWaitTheirTurnAndTheGameGetsNoTouch) {
    int gameTouches = 0;
    struct Catcher : stage::TouchDelegate {
        int* count;
        bool touchBegan(stage::Touch*) override { return ++*count, true; }
    } catcher;
    catcher.count = &gameTouches;
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&catcher, 0, true);
    ask("share a picture");
    ask("open an address");
    gate_->answer(true);
    EXPECT_TRUE(gate_->isShowing());
    press(Key::Cancel);
    EXPECT_FALSE(gate_->isShowing());
    EXPECT_EQ(through_, std::vector<std::string>{"share a picture"});
    EXPECT_EQ(gameTouches, 0);
    tap({10, 10});
    EXPECT_EQ(gameTouches, 1);
    stage::Director::getInstance()->getTouchDispatcher()->removeDelegate(&catcher);
}

namespace {

// Plays the monkey's fingers into the touch dispatcher, as the host does.
class Fingers : public salon_host::ScriptHost {
public:
    void touchBegan(int id, stage::Point p) override {
        stage::Director::getInstance()->getTouchDispatcher()->touchesBegan(id, p);
    }
    void touchMoved(int id, stage::Point p) override {
        stage::Director::getInstance()->getTouchDispatcher()->touchesMoved(id, p);
    }
    void touchEnded(int id, stage::Point p) override {
        stage::Director::getInstance()->getTouchDispatcher()->touchesEnded(id, p);
    }
    void backKey() override {}
    void screenshot(const std::string&) override {}
};

}  // namespace

// The host's monkey, aimed as a child plays (and so at the middle of the
// screen, where the pad is), in front of a gate that is asked again each time
// it closes: it never gets through. SALON_GATE_MONKEY_EVENTS plays a longer run.
TEST_F(GateTest, TheMonkeyDoesNotGetThrough) {
    const char* env = std::getenv("SALON_GATE_MONKEY_EVENTS");
    const long events = env ? std::atol(env) : 3000;
    salon_host::MonkeyStep monkey(events, 1,
                                  [] { return stage::Director::getInstance()->getVisibleRect(); });
    Fingers fingers;
    long asked = 0;
    while (!monkey.tick(fingers, 1.0 / 60)) {
        if (!gate_->isShowing()) {
            ask();
            ++asked;
            stage::AutoreleasePool::current().clear();
        }
    }
    EXPECT_EQ(gate_->passes(), 0);
    EXPECT_TRUE(through_.empty());
    EXPECT_GT(asked, events / 10) << "the monkey met the gate often";
    std::printf(
        "monkey: %ld events, the gate asked %ld times, %zu wrong answers, %zu right ones, passed "
        "%ld times\n",
        events, asked, countLogs("wrong answer") + countLogs("three wrong"),
        countLogs("right answer"), gate_->passes());
}
