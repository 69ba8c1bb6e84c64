#include "engine/scene/MenuItem.h"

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
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
}

Rect MenuItem::rect() const {
    return Rect{position_.x - contentSize_.width * anchorPoint_.x,
                position_.y - contentSize_.height * anchorPoint_.y, contentSize_.width,
                contentSize_.height};
}

}  // namespace stage
