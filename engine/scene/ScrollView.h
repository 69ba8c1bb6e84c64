#pragma once

#include "engine/scene/Layer.h"

namespace stage {

class ScrollView;

struct ScrollViewDelegate {
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (dragging, gliding, animating).
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

enum class ScrollViewDirection { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

// A window of viewSize onto a larger container. The content offset is the
// container's position: (0, 0) puts the container's lower-left corner on the
// view's, and the minimum offset (view size - content size, per axis, never
// above 0) shows the container's upper-right end.
//
// Its own touch handling (a targeted handler at priority 0 that does not
// swallow) drags the container, glides after release and bounces back into
// range; it can be switched off with setTouchEnabled(false) when the owner
// scrolls the view itself. Drawing is clipped to the view.
class ScrollView : public Layer {
public:
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init(const Size& viewSize, Node* container);
    bool init() override { return init(Size{200, 200}, nullptr); }
    ScrollView();
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // Replaces the container (null makes an empty one).
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    // The content size is the container's; the node's own size is the view.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setContentOffset(Point offset, bool animated = false);
    // Moves linearly to offset over `seconds` on the frame step, reporting
    // every step; a drag or a new offset cancels it.
    void setContentOffsetInDuration(Point offset, float seconds);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;
    bool isAnimatingOffset() const { return animating_; }

    void setDirection(ScrollViewDirection d) { direction_ = d; }
    ScrollViewDirection getDirection() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Switching touches off drops a drag in progress where it is.
    void setTouchEnabled(bool on) override;
    bool isDragging() const { return dragging_; }
    // Whether the current touch has moved far enough to count as a scroll.
    bool isTouchMoved() const { return touchMoved_; }
    // Finger travel (design units) before a touch counts as a scroll.
    static constexpr float kMoveThreshold = 7.0f;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    // Advances gliding and animated offsets.
    void update(float dt) override;
    void onEnter() override;
    void visit(Renderer& r, const AffineTransform& parent) override;
    using Node::visit;

    // Whether a point (world space) lies inside the view.
    bool isPointInView(Point world) const;

protected:
    // Called after every offset change, before the delegate hears of it.
    virtual void onScrolled() {}
    void relocateContainer(bool animated);
    Point clampOffset(Point offset) const;
    int trackedTouchId() const { return touchId_; }

private:
    void moveContainer(Point offset);
    bool isShownOnScreen() const;
    void endTouch();

    Size viewSize_;
    Node* container_ = nullptr;  // child
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    Point touchStart_;  // in this node's space
    Point lastTouch_;
    Point glide_;  // offset change per 1/60 s after release
    bool gliding_ = false;
    Point animFrom_, animTo_;
    // Summed in double with the actions' tolerance, so an animation ends on
    // the frame that reaches its duration, exactly on its target.
    double animDuration_ = 0, animElapsed_ = 0;
    bool animating_ = false;
};

}  // namespace stage
