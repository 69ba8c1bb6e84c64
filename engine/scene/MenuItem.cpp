/*
 * Keeps a menu item's pressed and enabled state, runs its callback, and computes the areas a touch
 * is tested against. Selecting and activating are separate steps: selected() runs the early hook,
 * while activate() runs the callback and leaves the pressed flag alone. touchArea works in world
 * space, rect in the parent's space.
 */
#include "engine/scene/MenuItem.h"

#include <algorithm>

namespace stage {

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init() {
    return init(Callback{});
}

bool MenuItem::init(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Point{0.5f, 0.5f});
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last owner of this item (a screen closing
    // itself), and may replace the callback; keep both alive until it returns.
    RefPtr<Ref> keep(this);
    Callback cb = callback_;
    cb(this);
}

void MenuItem::selected() {
    // Set before the hook runs, so the hook already sees the item as selected.
    selected_ = true;
    if (onSelected_) onSelected_();
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
}

void MenuItem::setMinimumTouchSize(const Size& size, const Point& extraBefore) {
    minTouch_ = size;
    extraBefore_ = extraBefore;
}

Rect MenuItem::touchArea() const {
    const AffineTransform toWorld = nodeToWorldTransform();
    const Point corners[] = {{0, 0},
                             {contentSize_.width, 0},
                             {0, contentSize_.height},
                             {contentSize_.width, contentSize_.height}};
    Point low = toWorld.apply(corners[0]), high = low;
    // Rotation or a negative scale can make any corner the extreme one, so the four are compared.
    for (const Point& corner : corners) {
        const Point p = toWorld.apply(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // A 40 by 30 box with a 60 by 60 minimum grows by 20 and 30. With extraBefore (0, 0.5) the
    // left edge stays and the bottom drops by 15. A box already large enough grows by 0.
    const float extraX = std::max(0.0f, minTouch_.width - (high.x - low.x));
    const float extraY = std::max(0.0f, minTouch_.height - (high.y - low.y));
    return Rect{low.x - extraX * extraBefore_.x, low.y - extraY * extraBefore_.y,
                high.x - low.x + extraX, high.y - low.y + extraY};
}

Rect MenuItem::rect() const {
    return Rect{position_.x - contentSize_.width * anchorPoint_.x,
                position_.y - contentSize_.height * anchorPoint_.y, contentSize_.width,
                contentSize_.height};
}

}  // namespace stage
