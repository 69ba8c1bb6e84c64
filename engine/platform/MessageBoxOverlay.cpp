/*
 * Draws message boxes as a node over the game, one at a time. install() routes showMessageBox
 * here; show() builds the box and turns touches on, or queues the message while another box is up.
 * A touch that begins and ends on the OK button calls dismiss(), which shows the next queued
 * message or hides the overlay and gives touches back.
 */
#include "engine/platform/MessageBoxOverlay.h"

#include "engine/core/Touch.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace stage {

namespace {
const Size kCard{560, 340};
const Size kButton{180, 70};
constexpr float kButtonLift = 30;  // from the card's bottom edge
}  // namespace

MessageBoxOverlay* MessageBoxOverlay::create() {
    return createAutoreleased<MessageBoxOverlay>();
}

bool MessageBoxOverlay::init() {
    if (!Node::init()) return false;
    setVisible(false);
    return true;
}

void MessageBoxOverlay::install() {
    // The handler holds this reference, so the overlay outlives its autorelease for as long as the
    // handler stays installed.
    RefPtr<MessageBoxOverlay> self(this);
    setMessageBoxHandler(
        [self](const std::string& text, const std::string& title) { self->show(text, title); });
}

void MessageBoxOverlay::show(const std::string& text, const std::string& title) {
    if (showing_) {
        queue_.emplace_back(text, title);
        return;
    }
    text_ = text;
    title_ = title;
    showing_ = true;
    pressed_ = false;
    build();
    setVisible(true);
    setTouches(true);
}

void MessageBoxOverlay::dismiss() {
    // Cleared before the queue is read; otherwise show() would put the next message back in the
    // queue.
    showing_ = false;
    setVisible(false);
    removeAllChildren();
    if (!queue_.empty()) {
        // Copies the pair, since pop_front() destroys the original before show() uses the texts.
        auto [text, title] = queue_.front();
        queue_.pop_front();
        show(text, title);
        return;
    }
    setTouches(false);
}

// Worked out from the visible area on each call and used for both drawing and touch tests, so the
// two agree. For a visible area of 960 x 640 at origin 0, 0 the centre is 480, 320, the bottom 320
// - 170 + 30 = 180 and the left edge 480 - 90 = 390.
Rect MessageBoxOverlay::okButtonRect() const {
    Director* d = Director::getInstance();
    Point c = d->getVisibleOrigin() +
              Point{d->getVisibleSize().width / 2, d->getVisibleSize().height / 2};
    float bottom = c.y - kCard.height / 2 + kButtonLift;
    return Rect(c.x - kButton.width / 2, bottom, kButton.width, kButton.height);
}

// Children are added from back to front: the dimmed background, the card, its texts, then the
// button and its caption. Layers are placed by their lower left corner, labels by their centre.
void MessageBoxOverlay::build() {
    removeAllChildren();
    Director* d = Director::getInstance();
    Size vs = d->getVisibleSize();
    Point o = d->getVisibleOrigin();
    Point c = o + Point{vs.width / 2, vs.height / 2};

    LayerColor* dim = LayerColor::create(Color4B{0, 0, 0, 135}, vs.width, vs.height);
    dim->setPosition(o);
    addChild(dim);
    LayerColor* card = LayerColor::create(Color4B{255, 246, 250, 255}, kCard.width, kCard.height);
    card->setPosition(c - Point{kCard.width / 2, kCard.height / 2});
    addChild(card);

    Label* title = Label::create(title_, "Helvetica", 40);
    title->setColor({200, 40, 130});
    title->setPosition(c + Point{0, kCard.height / 2 - 45});
    addChild(title);
    Label* text = Label::create(text_, "Helvetica", 32, Size{kCard.width - 60, 150},
                                TextHAlign::Center, TextVAlign::Center);
    text->setColor({70, 50, 90});
    text->setPosition(c + Point{0, 15});
    addChild(text);

    Rect ok = okButtonRect();
    LayerColor* button =
        LayerColor::create(Color4B{230, 80, 160, 255}, ok.size.width, ok.size.height);
    button->setPosition(ok.origin);
    addChild(button);
    Label* okText = Label::create("OK", "Helvetica", 36);
    okText->setPosition(ok.center());
    addChild(okText);
}

bool MessageBoxOverlay::touchBegan(Touch* touch) {
    if (!showing_) return false;
    // Remembers whether the press began on the button, so sliding onto it from elsewhere does not
    // close the box.
    pressed_ = okButtonRect().containsPoint(touch->getLocation());
    return true;  // the game sees nothing while the dialog is up
}

void MessageBoxOverlay::touchEnded(Touch* touch) {
    if (showing_ && pressed_ && okButtonRect().containsPoint(touch->getLocation())) dismiss();
    // Reset after every touch, so one press closes at most one box even when dismiss() has just
    // opened the next.
    pressed_ = false;
}

void MessageBoxOverlay::visit(Renderer& r, const AffineTransform& parent) {
    if (showing_) Node::visit(r, parent);
}

}  // namespace stage
