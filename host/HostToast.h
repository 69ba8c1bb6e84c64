#pragma once

#include <deque>
#include <string>

#include "engine/scene/Node.h"

namespace salon_host {

// A phone's toast: a short text on a dark pill near the bottom of the screen,
// fading in, staying two seconds and fading out, without taking touches.
// Toasts asked for meanwhile follow one by one.
class HostToast : public stage::Node {
public:
    static constexpr float kSeconds = 2.0f;

    static HostToast* create();
    void show(const std::string& text);
    bool isShowing() const { return showing_; }
    const std::string& text() const { return text_; }

private:
    void showNext();

    std::deque<std::string> queue_;
    std::string text_;
    bool showing_ = false;
};

}  // namespace salon_host
