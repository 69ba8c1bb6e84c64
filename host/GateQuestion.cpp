/*
 * Runs the multiplication quiz as a small state machine driven by press(). start() must come
 * first, since a new object is Cancelled and ignores keys. From then on OK on a typed answer
 * either draws new numbers or ends in Passed or Refused, and a closed state stays until the next
 * start().
 */
#include "host/GateQuestion.h"

namespace salon_host {

void GateQuestion::start() {
    triesLeft_ = kTries;
    rightAnswers_ = 0;
    state_ = State::Asking;
    newNumbers();
}

void GateQuestion::newNumbers() {
    const int span = kHighest - kLowest + 1;
    // Times 16 keeps pairs apart, as right_ is at most 9: 7 and 8 give 120, 8 and 7 give 135.
    const int before = left_ * 16 + right_;
    do {
        left_ = kLowest + static_cast<int>(random_() % span);
        right_ = kLowest + static_cast<int>(random_() % span);
    } while (answer() < 10 || left_ * 16 + right_ == before);
    entry_.clear();
}

void GateQuestion::press(Key key) {
    if (state_ != State::Asking) return;
    switch (key) {
        case Key::Cancel:
            state_ = State::Cancelled;
            return;
        case Key::Delete:
            if (!entry_.empty()) entry_.pop_back();
            return;
        case Key::Ok:
            if (entry_.empty()) return;
            // The entry holds one or two digits here, so stoi cannot throw.
            if (std::stoi(entry_) == answer()) {
                if (++rightAnswers_ == kQuestions)
                    state_ = State::Passed;
                else
                    newNumbers();
                return;
            }
            if (--triesLeft_ == 0) {
                state_ = State::Refused;
                return;
            }
            newNumbers();
            return;
        default:
            if (entry_.size() < kDigits) entry_ += static_cast<char>('0' + static_cast<int>(key));
            return;
    }
}

std::string GateQuestion::text() const {
    return std::to_string(left_) + " \u00d7 " + std::to_string(right_) + " = ?";
}

}  // namespace salon_host
