/*
 * Puts a modal quiz card over the game and runs a request's callback only after the quiz is
 * passed. ask() shows a request or queues it behind the current one; touches, scripted answers and
 * direct key presses all meet in press(), which hands the key to question_ and then reads its
 * state. While that is Asking the labels are refreshed, otherwise close() takes the card down and
 * shows the next request in line. Card geometry is kept in local units, and toDesign() places it
 * for drawing and hit testing alike.
 */
#include "host/GrownUpGate.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "host/HostCard.h"

namespace salon_host {

using Key = GateQuestion::Key;
using stage::Point;
using stage::Rect;
using stage::Size;

namespace {

// The card's layout, in its own units around its centre; scaled down as a
// whole when the visible part of the design is smaller than the card.
const Size kCard{560, 900};
const Size kKey{140, 90};
constexpr float kKeyGap = 16;
// Four rows and three gaps take 408 units, so the pad ends at -333, above the top edge of kCancel
// at -360.
constexpr float kPadTop = 75;  // the top row's upper edge
const Rect kCancel{-120, -430, 240, 70};
const Rect kEntry{-110, 138, 220, 84};
constexpr float kMargin = 30;  // kept free around the card on a short screen

// The pad: 1 2 3 / 4 5 6 / 7 8 9 / Del 0 OK.
const Key kPad[4][3] = {
    {Key::Digit1, Key::Digit2, Key::Digit3},
    {Key::Digit4, Key::Digit5, Key::Digit6},
    {Key::Digit7, Key::Digit8, Key::Digit9},
    {Key::Delete, Key::Digit0, Key::Ok},
};
// Cancel must stay the last Key: loops count from 0 to kKeys - 1 and cast the index back to a Key.
constexpr int kKeys = static_cast<int>(Key::Cancel) + 1;

std::string keyLabel(Key key) {
    if (key == Key::Delete) return "Del";
    if (key == Key::Ok) return "OK";
    if (key == Key::Cancel) return "Not now";
    return std::string(1, static_cast<char>('0' + static_cast<int>(key)));
}

Rect localKeyRect(Key key) {
    if (key == Key::Cancel) return kCancel;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            if (kPad[row][col] == key) {
                const float width = 3 * kKey.width + 2 * kKeyGap;
                // Digit5, in row 1 and column 1, gets x = -226 + 156 = -70 and y = 75 - 180 - 16 =
                // -121, as y grows upwards.
                return Rect(-width / 2 + col * (kKey.width + kKeyGap),
                            kPadTop - (row + 1) * kKey.height - row * kKeyGap, kKey.width,
                            kKey.height);
            }
    return Rect();
}

void gateLog(const char* what, const std::string& request) {
    stage::log("salon: host: grown-ups' gate %s: %s", what, request.c_str());
}

}  // namespace

GrownUpGate* GrownUpGate::create(uint32_t seed) {
    auto* gate = stage::createAutoreleased<GrownUpGate>();
    gate->question_ = GateQuestion(seed);
    return gate;
}

void GrownUpGate::ask(const std::string& what, Passed passed) {
    Request r{what, std::move(passed)};
    if (showing_)
        queue_.push_back(std::move(r));
    else
        show(std::move(r));
}

void GrownUpGate::show(Request request) {
    current_ = std::move(request);
    showing_ = true;
    pressed_ = kNone;
    finger_ = -1;
    // Comes before the counters are copied below; press() later compares those copies to see what
    // a key changed.
    question_.start();
    tries_ = question_.triesLeft();
    rightAnswers_ = 0;
    status_.clear();
    gateLog("shown", current_.what);
    build();
    setTouches(true);
    stage::AudioEngine::getInstance()->getBackend().playEffect(kVoice, false);
}

void GrownUpGate::press(Key key) {
    if (!showing_) return;
    question_.press(key);
    switch (question_.state()) {
        case GateQuestion::State::Asking:
            // Digits and Delete change neither counter, so the last message stays while the next
            // answer is typed. The texts count on kTries being 3 and kQuestions being 2.
            if (question_.triesLeft() != tries_) {
                tries_ = question_.triesLeft();
                status_ = tries_ == 1 ? "Not quite. Last try" : "Not quite. 2 tries left";
                gateLog(tries_ == 1 ? "wrong answer, 1 try left" : "wrong answer, 2 tries left",
                        current_.what);
            } else if (question_.rightAnswers() != rightAnswers_) {
                rightAnswers_ = question_.rightAnswers();
                status_ = "Right! One more";
                gateLog("right answer, one more question", current_.what);
            }
            return refresh();
        case GateQuestion::State::Passed:
            ++passes_;
            gateLog("passed", current_.what);
            break;
        case GateQuestion::State::Refused:
            gateLog("closed after three wrong answers, nothing done", current_.what);
            break;
        case GateQuestion::State::Cancelled:
            gateLog("cancelled, nothing done", current_.what);
            break;
    }
    // The outcome and the callback are both taken before close(), which may show the next request
    // and so restart question_ and replace current_.
    const bool through = question_.state() == GateQuestion::State::Passed;
    Passed passed = std::move(current_.passed);
    close();
    // Runs last, so an ask() made from the callback finds the gate free or joins the queue.
    if (through && passed) passed();
}

bool GrownUpGate::answer(bool right) {
    if (!showing_) return false;
    // Every question of this request when right; one wrong answer otherwise.
    const long before = passes_;
    // After a pass a queued request may already be up and Asking, so only passes_ tells that this
    // one is through.
    do {
        while (!question_.entry().empty()) press(Key::Delete);
        // A wrong answer is one more than the right one: still two digits.
        const int value = right ? question_.answer() : question_.answer() + 1;
        for (char c : std::to_string(value)) press(GateQuestion::digitKey(c - '0'));
        press(Key::Ok);
    } while (right && showing_ && passes_ == before &&
             question_.state() == GateQuestion::State::Asking);
    return true;
}

void GrownUpGate::close() {
    showing_ = false;
    removeAllChildren();
    // The labels go with the children; null pointers make refresh() return early.
    questionLabel_ = entryLabel_ = statusLabel_ = nullptr;
    if (!queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        show(std::move(next));
    } else {
        // Only with an empty queue; otherwise the gate keeps taking touches from one card to the
        // next.
        setTouches(false);
    }
}

float GrownUpGate::scale() const {
    const Size vs = stage::Director::getInstance()->getVisibleSize();
    // A visible size of 640 x 800 gives min(1, 1.04, 0.82), so the card shrinks to 740 units high;
    // it is never enlarged.
    return std::min(
        {1.0f, (vs.width - 2 * kMargin) / kCard.width, (vs.height - 2 * kMargin) / kCard.height});
}

Rect GrownUpGate::toDesign(const Rect& local) const {
    const float s = scale();
    return Rect(HostCard::visibleCentre() + Point{local.origin.x * s, local.origin.y * s},
                Size{local.size.width * s, local.size.height * s});
}

Rect GrownUpGate::keyRect(Key key) const {
    return toDesign(localKeyRect(key));
}

Rect GrownUpGate::cardRect() const {
    return toDesign(Rect(-kCard.width / 2, -kCard.height / 2, kCard.width, kCard.height));
}

void GrownUpGate::build() {
    removeAllChildren();
    const float s = scale();
    const HostCard draw(*this, s);
    const Point c = HostCard::visibleCentre();
    // y is in card units from the centre and scaled here; draw already holds the scale.
    auto label = [&](const std::string& text, float size, float y, stage::Color3B colour) {
        return draw.label(text, size, c + Point{0, y * s}, colour);
    };
    draw.dim(160);
    draw.card(cardRect(), {90, 120, 200, 255}, {246, 248, 255, 255});

    label("Ask a grown-up", 44, 400, {60, 80, 170});
    label("For grown-ups: type the answer", 28, 345, {90, 90, 120});
    questionLabel_ = label("", 60, 272, {40, 40, 70});
    draw.box(toDesign(kEntry), {225, 230, 245, 255});
    entryLabel_ = label("", 56, kEntry.getMidY(), {40, 40, 70});
    statusLabel_ = label("", 26, 106, {190, 70, 70});
    for (int k = 0; k < kKeys; ++k) {
        const Key key = static_cast<Key>(k);
        const bool digit = k <= static_cast<int>(Key::Digit9);
        draw.button(keyRect(key), keyLabel(key), digit ? 44 : 34,
                    digit            ? stage::Color4B{120, 140, 210, 255}
                    : key == Key::Ok ? stage::Color4B{70, 160, 110, 255}
                                     : stage::Color4B{150, 150, 170, 255});
    }
    // The labels start empty, so this call fills them and logs the first question.
    refresh();
}

void GrownUpGate::refresh() {
    if (!questionLabel_) return;
    // At the debug level (--verbose) only: a test that drives the page from
    // outside reads the question here and answers it on the pad.
    if (questionLabel_->getString() != question_.text())
        stage::logAt(stage::LogLevel::Debug, "salon: host: grown-ups' gate asks %s",
                     question_.text().c_str());
    // Set after the comparison above, so a question is logged once and not at each key.
    questionLabel_->setString(question_.text());
    entryLabel_->setString(question_.entry().empty() ? "_" : question_.entry());
    statusLabel_->setString(status_);
}

int GrownUpGate::hit(Point p) const {
    // Keys come first: they lie on the card, so testing the card alone would report kNone for
    // them.
    for (int k = 0; k < kKeys; ++k)
        if (keyRect(static_cast<Key>(k)).containsPoint(p)) return k;
    return cardRect().containsPoint(p) ? kNone : kOutside;
}

// A key is pressed by a finger that goes down and comes up on it; a finger
// that goes down and comes up beside the card is "Not now". One finger at a
// time: the others are taken and ignored.
bool GrownUpGate::touchBegan(stage::Touch* touch) {
    if (!showing_) return false;
    if (finger_ < 0) {
        finger_ = touch->getID();
        pressed_ = hit(touch->getLocation());
    }
    return true;  // the game sees nothing while the gate is up
}

void GrownUpGate::touchEnded(stage::Touch* touch) {
    if (touch->getID() != finger_) return;
    const int at = hit(touch->getLocation());
    const int pressed = pressed_;
    // Cleared before press(), which can run the request's callback or bring up the next card.
    finger_ = -1;
    pressed_ = kNone;
    // Down on 5 and up on 6 presses nothing.
    if (!showing_ || at != pressed) return;
    if (at == kOutside) return press(Key::Cancel);
    // kNone, the bare card, presses nothing either.
    if (at >= 0) press(static_cast<Key>(at));
}

void GrownUpGate::touchCancelled(stage::Touch* touch) {
    if (touch->getID() != finger_) return;
    // Forgotten without a press, so the next finger down is followed.
    finger_ = -1;
    pressed_ = kNone;
}

}  // namespace salon_host
