#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stage {
class Label;
class Node;
}  // namespace stage

namespace salon_host {

// How the host's cards are drawn over the game (its dialogs, the grown-ups'
// gate): the visible part of the design dimmed, a card with a coloured rim,
// flat boxes and labels on it. Rectangles and positions are design units;
// rims and labels are drawn at the card's scale. Each piece is added to the
// parent in the order drawn, so later pieces show above earlier ones.
class HostCard {
public:
    explicit HostCard(stage::Node& parent, float scale = 1) : parent_(parent), scale_(scale) {}

    // The centre of the visible part of the design: where a card sits.
    static stage::Point visibleCentre();

    // The whole visible part of the design under black of `alpha`.
    void dim(uint8_t alpha) const;
    // The card over a rim of `rim` that shows around its edges.
    void card(const stage::Rect& card, stage::Color4B rim, stage::Color4B fill) const;
    void box(const stage::Rect& r, stage::Color4B colour) const;
    // One line of text centred on `at`.
    stage::Label* label(const std::string& text, float size, stage::Point at,
                        stage::Color3B colour = stage::Color3B::white()) const;
    // Text wrapped and centred in a block of `block` card units, centred on `at`.
    stage::Label* paragraph(const std::string& text, float size, stage::Size block, stage::Point at,
                            stage::Color3B colour) const;
    // A box with a line of white text at its centre.
    void button(const stage::Rect& r, const std::string& text, float size,
                stage::Color4B colour) const;

private:
    stage::Label* place(stage::Label* label, stage::Point at, stage::Color3B colour) const;

    stage::Node& parent_;
    float scale_;
};

}  // namespace salon_host
