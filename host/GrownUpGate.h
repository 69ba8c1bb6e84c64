#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/platform/TouchOverlay.h"
#include "host/GateQuestion.h"

namespace stage {
class Label;
}

namespace salon_host {

// The grown-ups' gate in front of everything that leaves the game (a picture
// shared, an address opened, an e-mail): a card over the dimmed game asking
// twice for the product of two numbers on a number pad the host draws, with a
// spoken line asking for a grown-up. A right answer lets the request through;
// "Not now", a tap beside the card, the back key or a third wrong answer
// closes the gate and the game goes on as if nothing had been asked. While it
// is up it takes every touch, before the host's dialogs; requests made
// meanwhile wait their turn.
class GrownUpGate : public stage::TouchOverlay {
public:
    static constexpr int kTouchPriority = -100002;  // before the host's dialogs
    GrownUpGate() : stage::TouchOverlay(kTouchPriority) {}
    static constexpr const char* kVoice = "sound/Host_grownup.mp3";
    using Passed = std::function<void()>;

    static GrownUpGate* create(uint32_t seed);

    // `what` names the request in the log ("share a picture").
    void ask(const std::string& what, Passed passed);
    bool isShowing() const { return showing_; }
    // A key as a tap on it would press it.
    void press(GateQuestion::Key key);
    // Types the right answer and OK (`right`), or a wrong one, as a grown-up
    // on the pad would; false when no gate is up.
    bool answer(bool right);
    const GateQuestion& question() const { return question_; }
    // The pad's key rectangles and the card's, in design coordinates.
    stage::Rect keyRect(GateQuestion::Key key) const;
    stage::Rect cardRect() const;
    // How many requests got through since the start (each one is logged).
    long passes() const { return passes_; }

    bool touchBegan(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override;

private:
    struct Request {
        std::string what;
        Passed passed;
    };
    // The key under `p`, kOutside beside the card, kNone on the card itself.
    static constexpr int kNone = -1;
    static constexpr int kOutside = -2;
    int hit(stage::Point p) const;
    void show(Request request);
    void close();
    void build();
    void refresh();
    // Design units per unit of the card's own layout (less than 1 on short screens).
    float scale() const;
    stage::Rect toDesign(const stage::Rect& local) const;

    GateQuestion question_;
    std::deque<Request> queue_;
    Request current_;
    bool showing_ = false;
    int pressed_ = kNone;
    int finger_ = -1;  // the touch that pressed, -1 for none
    // What the card says under the entry: the last answer's outcome.
    int tries_ = GateQuestion::kTries;
    int rightAnswers_ = 0;
    std::string status_;
    long passes_ = 0;
    stage::Label* questionLabel_ = nullptr;
    stage::Label* entryLabel_ = nullptr;
    stage::Label* statusLabel_ = nullptr;
};

}  // namespace salon_host
