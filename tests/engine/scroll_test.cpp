/*
 * Checks how a scroll view moves its content and how it clips what it draws. The first fixture
 * puts a horizontal view 300 wide over content 900 wide and moves it by direct offsets, timed
 * animations and touches sent through the dispatcher. Offsets are zero at the start and grow more
 * negative towards the end. The second part renders into a small texture and reads pixels back to
 * find the edges of the clip and whether it leaks into other drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScrollView.h"
#include "fx_support.h"

namespace stage {
namespace {

class ScrollTest : public testing::FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        view_ = ScrollView::create({300, 200});
        view_->setContentSize({900, 200});
        view_->setDirection(ScrollViewDirection::Horizontal);
        scene()->addChild(view_);
    }
    TouchDispatcher* touches() const { return Director::getInstance()->getTouchDispatcher(); }
    // Steps the view by hand for 200 frames, about 3.3 s, so that a glide or bounce can finish
    // without the main loop.
    void settle() {
        for (int i = 0; i < 200; ++i) view_->update(1.0f / 60);
    }
    ScrollView* view_ = nullptr;
};

TEST_F(ScrollTest, OffsetRangeFollowsContentAndView) {
    // View width minus content width: 300 - 900 = -600. The heights are equal, which leaves no
    // vertical range.
    EXPECT_EQ(view_->minContainerOffset(), (Point{-600, 0}));
    EXPECT_EQ(view_->maxContainerOffset(), (Point{0, 0}));
    view_->setContentSize({100, 50});  // smaller than the view: nothing to scroll
    // 300 - 100 would give +200; the minimum is held at 0 so that small content stays put.
    EXPECT_EQ(view_->minContainerOffset(), (Point{0, 0}));
    EXPECT_EQ(view_->getViewSize(), (Size{300, 200}));
    EXPECT_EQ(view_->Node::getContentSize(), (Size{300, 200}));  // its own box is the view
}

TEST_F(ScrollTest, AnimatedOffsetIsLinearOverItsDuration) {
    view_->setContentOffset({-600, 0});
    view_->setContentOffsetInDuration({0, 0}, 1.0f);
    EXPECT_TRUE(view_->isAnimatingOffset());
    view_->update(0.25f);
    // A quarter of the way from -600 to 0 is -450; after 0.75 s in all it is -150.
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -450);
    view_->update(0.5f);
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -150);
    view_->update(0.5f);  // overshooting time lands exactly on the target
    EXPECT_EQ(view_->getContentOffset(), (Point{0, 0}));
    EXPECT_FALSE(view_->isAnimatingOffset());
    view_->setContentOffsetInDuration({-300, 0}, 1.0f);
    view_->update(0.5f);
    view_->setContentOffset({-100, 0});  // a direct offset cancels the animation
    view_->update(0.5f);
    // Without the cancellation, the second half would have carried the offset on to -300.
    EXPECT_EQ(view_->getContentOffset(), (Point{-100, 0}));
}

TEST_F(ScrollTest, AnimationRunsOnTheVirtualClock) {
    Clock& clock = *Clock::getInstance();
    clock.setMode(Clock::Mode::Virtual);
    Director* d = Director::getInstance();
    d->mainLoop();  // the first frame has no time
    view_->setContentOffsetInDuration({-600, 0}, 0.5f);
    // The clock must advance before mainLoop(), which derives the frame time from it.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            d->mainLoop();
        }
    };
    frames(15);  // a quarter of a second: half way
    EXPECT_NEAR(view_->getContentOffset().x, -300, 1e-3);
    EXPECT_TRUE(view_->isAnimatingOffset());
    frames(15);
    EXPECT_EQ(view_->getContentOffset(), (Point{-600, 0}));
    EXPECT_FALSE(view_->isAnimatingOffset());
    // The clock is shared by the whole program, so the mode is put back for later tests.
    clock.setMode(Clock::Mode::Wall);
}

TEST_F(ScrollTest, DragFollowsTheFingerAndBouncesBack) {
    touches()->touchesBegan(1, {150, 100});
    touches()->touchesMoved(1, {100, 100});
    EXPECT_TRUE(view_->isTouchMoved());
    // The finger went from x 150 to 100, so the content follows by -50.
    EXPECT_EQ(view_->getContentOffset(), (Point{-50, 0}));  // horizontal only
    touches()->touchesMoved(1, {90, 140});
    // 90 - 150 = -60; the 40 units of vertical movement are dropped.
    EXPECT_EQ(view_->getContentOffset(), (Point{-60, 0}));
    touches()->touchesEnded(1, {90, 140});
    settle();
    Point glided = view_->getContentOffset();
    EXPECT_LT(glided.x, -60);  // kept going after release
    // However fast the release, the glide may not come to rest beyond the end of the content.
    EXPECT_GE(glided.x, -600);

    view_->setContentOffset({0, 0});
    touches()->touchesBegan(2, {100, 100});
    touches()->touchesMoved(2, {200, 100});  // pulled past the start
    // Dragging may pull the content past its range while the finger is down; only the release
    // brings it back to 0.
    EXPECT_GT(view_->getContentOffset().x, 0);
    touches()->touchesEnded(2, {200, 100});
    settle();
    EXPECT_EQ(view_->getContentOffset(), (Point{0, 0}));
}

TEST_F(ScrollTest, OwnTouchHandlingCanBeSwitchedOff) {
    view_->setTouchEnabled(false);
    touches()->touchesBegan(1, {150, 100});
    touches()->touchesMoved(1, {50, 100});
    touches()->touchesEnded(1, {50, 100});
    // The same kind of drag moved the view in the earlier test; here the touches have no effect.
    EXPECT_EQ(view_->getContentOffset(), (Point{0, 0}));
    view_->setContentOffset({-250, 0});  // its owner still scrolls it
    EXPECT_EQ(view_->getContentOffset(), (Point{-250, 0}));
}

}  // namespace
}  // namespace stage

// --- clipping ----------------------------------------------------------------

#include "engine/gl_support.h"
#include "engine/scene/Sprite.h"

namespace stage {
namespace {

class ScrollClipTest : public GLTest {};

TEST_F(ScrollClipTest, DrawingStaysInsideTheView) {
    RefPtr<Node> root(Node::create());
    ScrollView* view = ScrollView::create({8, 8});
    view->setPosition(4, 4);
    Sprite* page = Sprite::createWithTexture(gltest::makeTexture(1, 1, {{255, 255, 255, 255}}));
    page->setAnchorPoint({0, 0});
    page->setScale(32);  // far larger than the view
    // The page spans -8 to 24 inside the view, which is -4 to 28 in the target. It would cover all
    // 16 by 16 pixels if it were not clipped.
    page->setPosition(-8, -8);
    view->getContainer()->addChild(page);
    root->addChild(view);
    RenderTexture* rt = RenderTexture::create(16, 16);
    gltest::drawInto(rt, root.get());
    // The view covers pixels 4 to 11 on both axes, so the checks take its two extreme corners and
    // then points just outside.
    EXPECT_EQ(gltest::pixelAt(rt, 4, 4), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(gltest::pixelAt(rt, 11, 11), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(gltest::pixelAt(rt, 3, 8), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(gltest::pixelAt(rt, 12, 8), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(gltest::pixelAt(rt, 8, 13), (Color4B{0, 0, 0, 0}));
    // Nothing stays clipped after the view.
    view->setClippingToBounds(false);
    gltest::drawInto(rt, root.get());
    EXPECT_EQ(gltest::pixelAt(rt, 1, 1), (Color4B{255, 255, 255, 255}));
}

// Makes a render pass of its own while it is drawn, as a dyed picture does.
class RenderPassNode : public Node {
public:
    RefPtr<RenderTexture> pass{RenderTexture::create(16, 16)};
    // Runs while the view's clip is in force, although the clear goes to a different target.
    void draw(Renderer&, const AffineTransform&) override { pass->clear(1, 1, 1, 1); }
};

TEST_F(ScrollClipTest, ClipsBelongToTheirTarget) {
    RefPtr<Node> root(Node::create());
    ScrollView* view = ScrollView::create({8, 8});
    view->setPosition(4, 4);
    auto* inside = new RenderPassNode();
    // Hands the reference from new to the pool; the container then holds its own.
    inside->autorelease();
    view->getContainer()->addChild(inside);
    root->addChild(view);
    Sprite* after = Sprite::createWithTexture(gltest::makeTexture(1, 1, {{255, 255, 255, 255}}));
    after->setAnchorPoint({0, 0});
    root->addChild(after, 1);  // drawn after the view, outside it
    RenderTexture* rt = RenderTexture::create(16, 16);
    gltest::drawInto(rt, root.get());
    const Color4B white{255, 255, 255, 255};
    // Both corners lie outside pixels 4 to 11, so they would stay unfilled if the view's clip also
    // applied to this pass.
    EXPECT_EQ(gltest::pixelAt(inside->pass.get(), 0, 0), white) << "the pass is cleared whole";
    EXPECT_EQ(gltest::pixelAt(inside->pass.get(), 15, 15), white);
    // Only the 1 by 1 sprite covers this pixel. White here means that drawing returned to rt after
    // the nested pass and that the clip had ended.
    EXPECT_EQ(gltest::pixelAt(rt, 0, 0), white);
}

}  // namespace
}  // namespace stage
