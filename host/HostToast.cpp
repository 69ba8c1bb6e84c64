/*
 * Shows short texts one after another from a queue. show starts the display only when nothing is
 * up; after that showNext keeps itself going with a timer on this node, until the queue is empty.
 */
#include "host/HostToast.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace salon_host {

using stage::Point;

namespace {

// Seconds, added to the staying time in showNext.
constexpr float kFadeIn = 0.15f, kFadeOut = 0.3f;

stage::FiniteTimeAction* fadeInStayOut(uint8_t opacity) {
    return stage::Sequence::create(stage::FadeTo::create(kFadeIn, opacity),
                                   stage::DelayTime::create(HostToast::kSeconds),
                                   stage::FadeTo::create(kFadeOut, 0));
}

}  // namespace

HostToast* HostToast::create() {
    return stage::createAutoreleased<HostToast>();
}

void HostToast::show(const std::string& text) {
    queue_.push_back(text);
    if (!showing_) showNext();
}

void HostToast::showNext() {
    removeAllChildren();
    // Cleared once the queue is empty, so the next show starts afresh. text_ keeps the last text
    // even then.
    showing_ = !queue_.empty();
    if (!showing_) return;
    text_ = queue_.front();
    queue_.pop_front();

    stage::Director* d = stage::Director::getInstance();
    const stage::Size vs = d->getVisibleSize();
    const Point at = d->getVisibleOrigin() + Point{vs.width / 2, vs.height * 0.16f};
    auto* label = stage::Label::create(text_, "Helvetica", 30);
    label->setColor({255, 255, 255});
    label->setPosition(at);
    // The pill leaves 30 units beside the text and 18 above and below, up to 80% of the visible
    // width: at 768 wide, a label of 400 gets 460, and no pill exceeds 614.4.
    const stage::Size box{std::min(vs.width * 0.8f, label->getContentSize().width + 60),
                          label->getContentSize().height + 36};
    auto* pill = stage::LayerColor::create(stage::Color4B{40, 30, 50, 220}, box.width, box.height);
    pill->setPosition(at - Point{box.width / 2, box.height / 2});
    // Both start invisible, since the fade begins from the current opacity. 220 is the pill's own
    // alpha, so it stays slightly see-through.
    pill->setOpacity(0);
    label->setOpacity(0);
    addChild(pill);
    addChild(label);
    pill->runAction(fadeInStayOut(220));
    label->runAction(fadeInStayOut(255));
    // The timer runs on this node because showNext removes the children. Its 0.15 + 2 + 0.3 = 2.45
    // seconds match their fades, so the next toast starts when this one has gone.
    runAction(stage::Sequence::create(stage::DelayTime::create(kFadeIn + kSeconds + kFadeOut),
                                      stage::CallFunc::create([this] { showNext(); })));
}

}  // namespace salon_host
