#pragma once

// What the level export dialog tells the screen that opened it. Empty by
// default.
class OutputConfirmDelegate {
public:
    virtual ~OutputConfirmDelegate() = default;

    // The author confirmed the zero-based index of the level to write.
    virtual void outputConfirmOK(int /*level*/) {}
};
