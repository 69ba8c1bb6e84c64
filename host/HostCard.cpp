/*
 * Builds cards out of engine nodes: flat colour layers for the shapes and labels for the text.
 * dim, card and button end in box, while label and paragraph end in place, and those two add the
 * new node to the parent at once. No node is remembered here, so changing a card means clearing
 * the parent and drawing it again, from back to front.
 */
#include "host/HostCard.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace salon_host {

using stage::Point;
using stage::Rect;
using stage::Size;

namespace {

const char* const kFont = "Helvetica";
constexpr float kRim = 6;  // card units

}  // namespace

Point HostCard::visibleCentre() {
    stage::Director* d = stage::Director::getInstance();
    return d->getVisibleOrigin() +
           Point{d->getVisibleSize().width / 2, d->getVisibleSize().height / 2};
}

void HostCard::dim(uint8_t alpha) const {
    stage::Director* d = stage::Director::getInstance();
    box(Rect(d->getVisibleOrigin(), d->getVisibleSize()), {0, 0, 0, alpha});
}

void HostCard::card(const Rect& card, stage::Color4B rim, stage::Color4B fill) const {
    const float r = kRim * scale_;
    // The rim is a larger box behind the card, not an outline, so it has to go in first. At scale
    // 1 a 600x360 card gets a 612x372 rim starting 6 units further left and down; at scale 2 the
    // rim is 12 wide and the card's own rectangle stays as given.
    box(Rect(card.origin - Point{r, r}, Size{card.size.width + 2 * r, card.size.height + 2 * r}),
        rim);
    box(card, fill);
}

void HostCard::box(const Rect& r, stage::Color4B colour) const {
    auto* layer = stage::LayerColor::create(colour, r.size.width, r.size.height);
    layer->setPosition(r.origin);
    parent_.addChild(layer);
}

stage::Label* HostCard::label(const std::string& text, float size, Point at,
                              stage::Color3B colour) const {
    return place(stage::Label::create(text, kFont, size), at, colour);
}

stage::Label* HostCard::paragraph(const std::string& text, float size, Size block, Point at,
                                  stage::Color3B colour) const {
    return place(stage::Label::create(text, kFont, size, block, stage::TextHAlign::Center,
                                      stage::TextVAlign::Center),
                 at, colour);
}

void HostCard::button(const Rect& r, const std::string& text, float size,
                      stage::Color4B colour) const {
    box(r, colour);
    label(text, size, r.center());
}

stage::Label* HostCard::place(stage::Label* label, Point at, stage::Color3B colour) const {
    label->setColor(colour);
    // The scale acts on the finished label, which is why font sizes and the paragraph's block are
    // in card units while `at` is not.
    label->setScale(scale_);
    label->setPosition(at);
    parent_.addChild(label);
    return label;
}

}  // namespace salon_host
