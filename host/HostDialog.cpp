/*
 * Puts yes/no questions over the game one at a time and hands each result to the asker's callback.
 * A request is shown at once or waits in queue_, and current_ holds the one on screen. An answer
 * comes from a tap through touchEnded or from a direct call to answer, which takes the card down,
 * shows the next request and then runs the callback. Drawing and hit testing share yesRect and
 * noRect, so the two cannot drift apart.
 */
#include "host/HostDialog.h"

#include "engine/core/Touch.h"
#include "host/HostCard.h"

namespace salon_host {

using stage::Point;
using stage::Rect;
using stage::Size;

namespace {

const Size kCard{600, 360};
const Size kButton{200, 76};
constexpr float kButtonLift = 34;  // from the card's bottom edge
constexpr float kButtonGap = 40;

}  // namespace

HostDialog* HostDialog::create() {
    return stage::createAutoreleased<HostDialog>();
}

void HostDialog::ask(const std::string& title, const std::string& text, const std::string& yes,
                     const std::string& no, Answer answer) {
    Request r{title, text, yes, no, std::move(answer)};
    if (showing_)
        queue_.push_back(std::move(r));
    else
        show(std::move(r));
}

void HostDialog::show(Request request) {
    current_ = std::move(request);
    showing_ = true;
    // Forgets a press begun on the previous dialog; otherwise lifting that finger could answer
    // this one.
    pressed_ = 0;
    build();
    setTouches(true);
}

bool HostDialog::answer(bool yes) {
    if (!showing_) return false;
    // The callback and the result are taken out of current_ now, because show() below overwrites
    // it with the next request.
    Answer done = std::move(current_.answer);
    const bool result = yes || current_.no.empty();  // OK alone is a yes
    showing_ = false;
    removeAllChildren();
    if (!queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        show(std::move(next));
    } else {
        setTouches(false);
    }
    // Called last, when the state is settled: a callback may itself call ask, which then queues
    // behind the next dialog or shows at once.
    if (done) done(result);
    return true;
}

Rect HostDialog::yesRect() const {
    Point c = HostCard::visibleCentre();
    float bottom = c.y - kCard.height / 2 + kButtonLift;
    if (current_.no.empty())
        return Rect(c.x - kButton.width / 2, bottom, kButton.width, kButton.height);
    // With the centre at (384, 576) the bottom is 576 - 180 + 34 = 430; Yes spans x 164 to 364 and
    // No 404 to 604, leaving the gap of 40 around the centre.
    return Rect(c.x - kButtonGap / 2 - kButton.width, bottom, kButton.width, kButton.height);
}

Rect HostDialog::noRect() const {
    if (current_.no.empty()) return Rect();
    Point c = HostCard::visibleCentre();
    float bottom = c.y - kCard.height / 2 + kButtonLift;
    return Rect(c.x + kButtonGap / 2, bottom, kButton.width, kButton.height);
}

void HostDialog::build() {
    removeAllChildren();
    const HostCard draw(*this);
    const Point c = HostCard::visibleCentre();
    draw.dim(135);
    draw.card(Rect(c - Point{kCard.width / 2, kCard.height / 2}, kCard), {230, 80, 160, 255},
              {255, 246, 250, 255});
    draw.label(current_.title, 40, c + Point{0, kCard.height / 2 - 48}, {200, 40, 130});
    draw.paragraph(current_.text, 32, Size{kCard.width - 60, 150}, c + Point{0, 20}, {70, 50, 90});
    draw.button(yesRect(), current_.yes, 36, {230, 80, 160, 255});
    if (!current_.no.empty()) draw.button(noRect(), current_.no, 36, {150, 130, 175, 255});
}

bool HostDialog::touchBegan(stage::Touch* touch) {
    if (!showing_) return false;
    Point p = touch->getLocation();
    pressed_ = yesRect().containsPoint(p) ? 1 : noRect().containsPoint(p) ? -1 : 0;
    return true;  // the game sees nothing while the dialog is up
}

void HostDialog::touchEnded(stage::Touch* touch) {
    Point p = touch->getLocation();
    int at = yesRect().containsPoint(p) ? 1 : noRect().containsPoint(p) ? -1 : 0;
    // A button counts when the touch begins and ends on it, so sliding off before lifting cancels
    // the press.
    if (showing_ && pressed_ != 0 && at == pressed_) answer(at == 1);
    pressed_ = 0;
}

}  // namespace salon_host
