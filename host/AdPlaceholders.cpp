/*
 * Builds a banner strip and a full-screen card from coloured layers and labels, each gathered
 * under one node so that a single removal takes it all away. The two node pointers double as the
 * shown state, null meaning nothing is up. Touches are switched on only while a card is open; the
 * end of a touch closes it and runs the stored callback.
 */
#include "host/AdPlaceholders.h"

#include <cmath>

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace salon_host {

using stage::Point;
using stage::Size;

namespace {

stage::LayerColor* strip(stage::Node* parent, Point at, Size size, stage::Color4B colour) {
    auto* layer = stage::LayerColor::create(colour, size.width, size.height);
    layer->setPosition(at);
    parent->addChild(layer);
    return layer;
}

void caption(stage::Node* parent, const std::string& text, float size, Point at,
             stage::Color3B colour) {
    auto* label = stage::Label::create(text, "Helvetica", size);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label);
}

}  // namespace

AdPlaceholders* AdPlaceholders::create() {
    return stage::createAutoreleased<AdPlaceholders>();
}

Size AdPlaceholders::bannerPixels() {
    Size frame = stage::DeviceInfo::getFrameSize();
    // Rounded to a whole pixel: a frame 640 wide gives a height of 100.
    return Size{frame.width, std::round(frame.width * 50 / 320)};
}

void AdPlaceholders::showBanner(int y) {
    hideBanner();
    stage::Director* d = stage::Director::getInstance();
    const Size px = bannerPixels();
    const Size frame = stage::DeviceInfo::getFrameSize();
    // With y = -2 and a 640 x 960 frame, the strip spans pixel rows 860 to 960.
    const bool top = y == -1 || y >= 0;
    // The strip in design units: from the frame's pixels through the Director.
    Point a = d->convertToGL(Point{0, top ? 0 : frame.height - px.height});
    Point b = d->convertToGL(Point{px.width, top ? px.height : frame.height});
    // Works whichever corner the conversion puts lower: the origin is the smaller of each
    // coordinate and the size stays positive.
    Point low{std::min(a.x, b.x), std::min(a.y, b.y)};
    Size size{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    auto* node = stage::Node::create();
    strip(node, low, size, {250, 214, 120, 255});
    // The darker line lies on the edge facing the screen's middle: the lower edge of a top banner,
    // the upper edge of a bottom one.
    strip(node, low + Point{0, top ? 0 : size.height - 4}, Size{size.width, 4},
          {210, 150, 40, 255});
    caption(node, "Ad banner placeholder (--ads)", size.height * 0.32f,
            low + Point{size.width / 2, size.height / 2}, {120, 80, 20});
    addChild(node);
    banner_ = node;
}

void AdPlaceholders::hideBanner() {
    if (!banner_) return;
    removeChild(banner_, true);
    banner_ = nullptr;
}

void AdPlaceholders::showInterstitial(const std::string& where, std::function<void()> closed) {
    // A card still open is closed first, so its own callback runs before the new one is stored.
    closeInterstitial();
    stage::Director* d = stage::Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Point o = d->getVisibleOrigin();
    auto* node = stage::Node::create();
    strip(node, o, vs, {30, 20, 40, 230});
    strip(node, o + Point{vs.width * 0.1f, vs.height * 0.2f},
          Size{vs.width * 0.8f, vs.height * 0.6f}, {120, 200, 240, 255});
    const Point c = o + Point{vs.width / 2, vs.height / 2};
    caption(node, "Interstitial placeholder", 44, c + Point{0, 60}, {20, 40, 80});
    caption(node, "(--ads, " + where + ")", 30, c, {20, 40, 80});
    caption(node, "tap to close", 34, c - Point{0, 80}, {255, 255, 255});
    addChild(node, 1);
    card_ = node;
    closed_ = std::move(closed);
    setTouches(true);
}

void AdPlaceholders::closeInterstitial() {
    if (!card_) return;
    removeChild(card_, true);
    card_ = nullptr;
    setTouches(false);
    // Runs last, from a local, with the card already cleared: the callback may open another card
    // without replacing the function that is running.
    if (auto done = std::move(closed_)) done();
}

bool AdPlaceholders::touchBegan(stage::Touch*) {
    return card_ != nullptr;
}

void AdPlaceholders::touchEnded(stage::Touch*) {
    closeInterstitial();
}

}  // namespace salon_host
