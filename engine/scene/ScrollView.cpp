/*
 * Moves a container node behind a fixed view in answer to touches, animations and direct calls.
 * The offset is the container's position, and apart from the reset in setContainer it changes
 * through moveContainer, which informs the subclass hook and then the delegate. Releasing a touch
 * either starts a glide or brings the container back into range, and update advances whichever is
 * under way. A running animation takes precedence over a glide, and a new touch stops both.
 */
#include "engine/scene/ScrollView.h"

#include <cmath>

#include "engine/action/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"

namespace stage {

namespace {
constexpr float kGlideDecay = 0.95f;    // per 1/60 s
constexpr float kGlideStop = 1.0f;      // units per 1/60 s
constexpr float kBounceSeconds = 0.2f;  // back into range after a release past the end
}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Written straight to the field, because setContentSize in this class resizes the container
    // instead.
    contentSize_ = size;  // the node's own box is the view
}

void ScrollView::setContainer(Node* container) {
    if (!container) container = Node::create();
    // Passing the current container again leaves its offset alone, whereas a new one starts at (0,
    // 0).
    if (container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
}

void ScrollView::setContentSize(const Size& size) {
    if (!container_) return;  // Layer::init sizes the node before there is a container
    container_->setContentSize(size);
    // Smaller content may leave the old offset out of range, so it is clamped again. The delegate
    // is told even if the offset stays the same.
    moveContainer(clampOffset(getContentOffset()));
}

const Size& ScrollView::getContentSize() const {
    static const Size none;
    return container_ ? container_->getContentSize() : none;
}

Point ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Point ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Point ScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    float sx = container_->getScaleX(), sy = container_->getScaleY();
    // A view 200 wide over content 500 wide at scale 1 gives -300. Content only 100 wide would
    // give +100, which is capped to 0, so small content stays at the lower left. The cap also
    // keeps the minimum at or below the maximum, as std::clamp in clampOffset requires.
    return {std::min(0.0f, viewSize_.width - content.width * sx),
            std::min(0.0f, viewSize_.height - content.height * sy)};
}

Point ScrollView::clampOffset(Point o) const {
    Point lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

void ScrollView::moveContainer(Point offset) {
    container_->setPosition(offset);
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceSeconds);
        return;
    }
    animating_ = false;
    gliding_ = false;
    // With bouncing on, an offset beyond the range is kept as given.
    if (!bounceable_) offset = clampOffset(offset);
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(Point offset, float seconds) {
    gliding_ = false;
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    // Nothing moves yet: the first step comes with the next update, starting from wherever the
    // container is now.
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animDuration_ = seconds;
    animElapsed_ = 0;
    animating_ = true;
}

void ScrollView::relocateContainer(bool animated) {
    Point now = getContentOffset();
    Point target = clampOffset(now);
    if (target == now) return;
    setContentOffset(target, animated);
}

void ScrollView::update(float dt) {
    if (dt <= 0) return;
    if (animating_) {
        animElapsed_ += dt;
        if (animElapsed_ + ActionInterval::kTimeEpsilon >= animDuration_) {
            // Cleared before the move, so that a delegate starting another animation from its
            // callback does not have it switched off again.
            animating_ = false;
            moveContainer(animTo_);
        } else {
            float t = static_cast<float>(animElapsed_ / animDuration_);
            moveContainer(animFrom_ + (animTo_ - animFrom_) * t);
        }
        return;
    }
    if (!gliding_) return;
    // Time is counted in 1/60 s steps so that the slowdown does not depend on the frame rate. A
    // frame of 1/30 s counts as 2: the container moves by twice glide_, and the speed is
    // multiplied by 0.95 squared, about 0.90.
    float frames = dt * 60;
    Point next = getContentOffset() + glide_ * frames;
    glide_ = glide_ * std::pow(kGlideDecay, frames);
    Point clamped = clampOffset(next);
    moveContainer(clamped);  // a glide stops at the end of the content
    if (clamped != next || glide_.length() < kGlideStop) gliding_ = false;
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isRunning();
}

bool ScrollView::isPointInView(Point world) const {
    Point local = convertToNodeSpace(world);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

bool ScrollView::touchBegan(Touch* touch) {
    // Only one touch is followed at a time, so a second finger is refused while the first is
    // dragging.
    if (dragging_ || !isShownOnScreen() || !isPointInView(touch->getLocation())) return false;
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch->getID();
    touchStart_ = lastTouch_ = convertToNodeSpace(touch->getLocation());
    gliding_ = false;
    animating_ = false;
    glide_ = {};
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!dragging_ || touch->getID() != touchId_) return;
    Point p = convertToNodeSpace(touch->getLocation());
    if (!touchMoved_) {
        // lastTouch_ stays at the start until the threshold is passed, so no travel is lost. A
        // finger going from x = 100 to 105 moves nothing; on reaching 110 it has travelled more
        // than 7, and the container moves by the full 10.
        if (p.distance(touchStart_) <= kMoveThreshold) return;
        touchMoved_ = true;
    }
    Point delta = p - lastTouch_;
    lastTouch_ = p;
    // The threshold counts travel in either axis; the direction only limits what is applied to the
    // offset.
    if (direction_ == ScrollViewDirection::Horizontal) delta.y = 0;
    if (direction_ == ScrollViewDirection::Vertical) delta.x = 0;
    if (direction_ == ScrollViewDirection::None) delta = {};
    // Overwritten on each move, so the glide after release takes its speed from the last one
    // alone.
    glide_ = delta;
    Point next = getContentOffset() + delta;
    moveContainer(bounceable_ ? next : clampOffset(next));
}

void ScrollView::touchEnded(Touch* touch) {
    if (!dragging_ || touch->getID() != touchId_) return;
    bool inRange = clampOffset(getContentOffset()) == getContentOffset();
    // Worked out before endTouch, which clears touchMoved_.
    bool glide = touchMoved_ && inRange && glide_.length() >= kGlideStop;
    endTouch();
    if (glide) {
        gliding_ = true;
    } else {
        // Bounces back when the container was released out of range; inside the range this does
        // nothing.
        relocateContainer(true);
    }
}

void ScrollView::touchCancelled(Touch* touch) {
    if (!dragging_ || touch->getID() != touchId_) return;
    endTouch();
    relocateContainer(true);
}

void ScrollView::endTouch() {
    dragging_ = false;
    touchMoved_ = false;
    touchId_ = -1;
}

void ScrollView::setTouchEnabled(bool on) {
    Layer::setTouchEnabled(on);
    if (!on && dragging_) {
        endTouch();
        glide_ = {};
    }
}

void ScrollView::visit(Renderer& r, const AffineTransform& parent) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(r, parent);
        return;
    }
    AffineTransform world = nodeToParentTransform().concat(parent);
    // The clip is given in the target's coordinates, hence the view box goes through this node's
    // transform and the parent's. It has to be popped after the subtree, or later nodes would be
    // clipped too.
    r.pushClip(world.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(r, parent);
    r.popClip();
}

// Scheduled on every entry: a node cleaned up on removal and added again
// keeps moving.
void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

}  // namespace stage
