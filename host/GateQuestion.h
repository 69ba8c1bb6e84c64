#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace salon_host {

// What the grown-ups' gate asks and how far an answer has got: the product
// of two numbers from 3 to 9, typed on a number pad and confirmed with OK,
// twice in a row with new numbers. Every answer has two digits (3 x 3 is
// never asked), so a single key never answers one. A wrong answer uses one of
// three tries and brings new numbers; the third wrong answer shuts the gate.
// Random fingers type a right answer about once in a few hundred tries that
// they make at all; needing two in a row makes that once in a few hundred
// thousand, while a grown-up spends a few seconds more. Numbers come from our
// own mt19937, read raw, so a seed asks the same questions on every machine.
class GateQuestion {
public:
    static constexpr int kLowest = 3;
    static constexpr int kHighest = 9;
    static constexpr int kTries = 3;
    static constexpr int kQuestions = 2;  // right answers in a row to pass
    static constexpr size_t kDigits = 2;

    // The digits first, so that a digit's key is its value.
    enum class Key {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Delete,
        Ok,
        Cancel
    };
    enum class State { Asking, Passed, Refused, Cancelled };

    explicit GateQuestion(uint32_t seed = 1) : random_(seed) {}

    // New numbers (never the pair asked just before), an empty entry, all
    // tries left.
    void start();
    // A key of the pad. Digits past the second and OK on an empty entry do
    // nothing; keys after the gate has closed do nothing.
    void press(Key key);

    State state() const { return state_; }
    int left() const { return left_; }
    int right() const { return right_; }
    int answer() const { return left_ * right_; }
    const std::string& entry() const { return entry_; }
    int triesLeft() const { return triesLeft_; }
    // Right answers given so far (0 .. kQuestions - 1 while asking).
    int rightAnswers() const { return rightAnswers_; }
    // "7 × 8 = ?"
    std::string text() const;

    static Key digitKey(int digit) { return static_cast<Key>(digit); }

private:
    void newNumbers();

    std::mt19937 random_;
    int left_ = 0, right_ = 0;
    std::string entry_;
    int triesLeft_ = kTries;
    int rightAnswers_ = 0;
    State state_ = State::Cancelled;
};

}  // namespace salon_host
