#pragma once

#include <deque>
#include <string>
#include <utility>

#include "engine/platform/TouchOverlay.h"

namespace stage {

class Label;

// The dialog a window host shows for showMessageBox: the screen dimmed, a card
// with the title and the text, and an OK button. While shown it claims every
// touch; OK closes it, and messages that came meanwhile follow one by one.
// The host draws it after the game's scene (visit with the renderer).
class MessageBoxOverlay : public TouchOverlay {
public:
    static constexpr int kTouchPriority = -100000;  // before any handler of the game
    static MessageBoxOverlay* create();
    bool init() override;
    MessageBoxOverlay() : TouchOverlay(kTouchPriority) {}

    // Makes this overlay the message box handler (the previous one is dropped).
    void install();
    void show(const std::string& text, const std::string& title);
    void dismiss();
    bool isShowing() const { return showing_; }
    size_t waiting() const { return queue_.size(); }
    const std::string& getText() const { return text_; }
    const std::string& getTitle() const { return title_; }
    // The OK button's rectangle in design coordinates.
    Rect okButtonRect() const;

    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void visit(Renderer& r, const AffineTransform& parent) override;
    using Node::visit;

private:
    void build();

    std::deque<std::pair<std::string, std::string>> queue_;  // (text, title)
    std::string text_, title_;
    bool showing_ = false;
    bool pressed_ = false;
};

}  // namespace stage
