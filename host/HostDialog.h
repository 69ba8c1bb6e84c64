#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/platform/TouchOverlay.h"

namespace salon_host {

// The host's own dialogs, drawn over the game as a phone's system dialogs
// would be: the screen dimmed, a card with a title and the text, and a Yes
// and a No button (or one OK). While one is up it claims every touch, before
// any handler of the game; dialogs asked for meanwhile follow one by one.
class HostDialog : public stage::TouchOverlay {
public:
    static constexpr int kTouchPriority = -100001;  // before the engine's message box
    HostDialog() : stage::TouchOverlay(kTouchPriority) {}
    // true for Yes (or OK), false for No.
    using Answer = std::function<void(bool yes)>;

    static HostDialog* create();

    // `no` empty: a single button `yes`.
    void ask(const std::string& title, const std::string& text, const std::string& yes,
             const std::string& no, Answer answer);
    // Answers the dialog that is up; false when there is none.
    bool answer(bool yes);
    bool isShowing() const { return showing_; }
    const std::string& text() const { return current_.text; }
    // The buttons' rectangles in design coordinates (no: empty for OK only).
    stage::Rect yesRect() const;
    stage::Rect noRect() const;

    bool touchBegan(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;

private:
    struct Request {
        std::string title, text, yes, no;
        Answer answer;
    };
    void show(Request request);
    void build();

    std::deque<Request> queue_;
    Request current_;
    bool showing_ = false;
    int pressed_ = 0;  // 1 yes, -1 no, 0 neither
};

}  // namespace salon_host
