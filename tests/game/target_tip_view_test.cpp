#include <gtest/gtest.h>

#include "ScreenTestFixture.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/play/TargetTipView.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

using stage::Point;

namespace {

class TargetTipViewTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        holder_ = stage::Node::create();
        scene()->addChild(holder_);
        view_ = TargetTipView::createWithTargetIdx(3);
        ASSERT_NE(view_, nullptr);
        holder_->addChild(view_, TargetTipView::kLargeZ);
        // This static value outlives a test, so it is cleared; otherwise a button press in one
        // test could influence the next.
        SpringMenuItem::lastActivationTime = 0;
    }
    stage::Sprite* card() const { return view_->getTargetBg(); }
    // A one-frame tap that nothing but the view could claim.
    void tapAt(Point p) {
        touchDown(p);
        advance(1.0 / 60);
        touchUp(p);
        advance(1.0 / 60);
    }
    // The wait is counted from the moment the view is shown; the extra 0.1 second carries it past
    // the last frame of the spin.
    void reduced() { advance(TargetTipView::kShowLargeFor + TargetTipView::kSpinSeconds + 0.1); }
    stage::Node* holder_ = nullptr;
    TargetTipView* view_ = nullptr;
};

TEST_F(TargetTipViewTest, ShowsLargeThenSpinsDownToTheThumbnail) {
    EXPECT_TRUE(view_->isEnlarged);
    EXPECT_TRUE(view_->isBusy);
    EXPECT_EQ(card()->getPosition(), TargetTipView::largePlace());
    EXPECT_FALSE(view_->getSwitchBtn()->isVisible());
    EXPECT_EQ(view_->getOpacity(), 135);
    advance(2.4);
    EXPECT_TRUE(view_->isEnlarged);
    reduced();
    EXPECT_FALSE(view_->isEnlarged);
    EXPECT_FALSE(view_->isBusy);
    EXPECT_EQ(card()->getPosition(), TargetTipView::smallPlace());
    EXPECT_FLOAT_EQ(card()->getScale(), 0.35f);
    // Two full turns of 360 degrees, so the thumbnail ends upright though the rotation is not
    // zero.
    EXPECT_FLOAT_EQ(card()->getRotation(), -720);
    EXPECT_EQ(view_->getOpacity(), 0);
    EXPECT_EQ(view_->getZOrder(), TargetTipView::kSmallZ);
    EXPECT_TRUE(view_->getSwitchBtn()->isVisible());
    EXPECT_EQ(countPlays("sound/Copymode02_002.mp3"), 1u);
}

TEST_F(TargetTipViewTest, TapsToggleTheSizeButNotDuringTheSpin) {
    tapAt({600, 900});  // large and busy: swallowed, nothing changes
    EXPECT_TRUE(view_->isEnlarged);
    reduced();
    EXPECT_FALSE(view_->isEnlarged);

    // Small: a tap outside the card is not the view's.
    touchDown({600, 900});
    EXPECT_FALSE(view_->isTouched);
    touchUp({600, 900});

    tapAt(worldCentre(card()));
    EXPECT_TRUE(view_->isBusy);
    tapAt(worldCentre(card()));  // during the enlarging spin: nothing
    advance(TargetTipView::kSpinSeconds + 0.1);
    EXPECT_TRUE(view_->isEnlarged);
    EXPECT_EQ(view_->getZOrder(), TargetTipView::kLargeZ);
    EXPECT_FALSE(view_->getSwitchBtn()->isVisible());
    // One play for two taps shows that the tap during the spin started no second enlarging.
    EXPECT_EQ(countPlays("sound/Copymode02_001.mp3"), 1u);

    tapAt({700, 1100});  // large: a tap anywhere shrinks it
    advance(TargetTipView::kSpinSeconds + 0.1);
    EXPECT_FALSE(view_->isEnlarged);

    view_->isBusy = true;  // frozen by the play view
    tapAt(worldCentre(card()));
    advance(1);
    EXPECT_FALSE(view_->isEnlarged);
}

TEST_F(TargetTipViewTest, AFingerThatTravelsIsNotATap) {
    reduced();
    stage::DeviceInfo::setDpi(160);
    // Pixels per inch divided by the screen scale gives design units: at a scale of 2 an inch is
    // 80 units.
    const float unitsPerInch = 160 / stage::Director::getInstance()->getScaleX();
    // The expected size is computed from kTapSlopInches, so the two distances give both outcomes
    // only while the limit lies between them.
    for (float inches : {0.080f, 0.095f}) {
        SCOPED_TRACE(inches);
        const Point from = worldCentre(card());
        touchDown(from);
        EXPECT_EQ(card()->getColor(), stage::Color3B(220, 220, 220));
        touchMove(from + Point(inches * unitsPerInch, 0));
        touchUp(from + Point(inches * unitsPerInch, 0));
        advance(TargetTipView::kSpinSeconds + 0.1);
        EXPECT_EQ(card()->getColor(), stage::Color3B(255, 255, 255));
        EXPECT_EQ(view_->isEnlarged, inches < TargetTipView::kTapSlopInches);
        // Back to the thumbnail, so that the next distance starts from the same state.
        if (view_->isEnlarged) {
            view_->switchToReduce();
            advance(TargetTipView::kSpinSeconds + 0.1);
        }
    }
}

// The tab is a tiny picture on the thumbnail's edge: it takes a finger within
// 88 x 88 units, grown over the thumbnail and never over her hair beside it,
// where dye strokes start. With the card tucked off the screen it grows onto it.
TEST_F(TargetTipViewTest, TheTabTakesAChildsFingerWithoutCoveringHerHair) {
    reduced();
    SpringMenuItem* tab = view_->getSwitchBtn();
    const stage::Rect area = tab->touchArea();
    const stage::Rect onCard = card()->getBoundingBox();
    EXPECT_GE(area.size.width, 88);
    EXPECT_GE(area.size.height, 88);
    EXPECT_GE(area.getMinX(), onCard.getMinX());
    EXPECT_GE(area.getMinY(), onCard.getMinY());
    EXPECT_LE(area.getMaxY(), onCard.getMaxY());
    const Point right = worldCentre(tab) + Point{tab->getContentSize().width * 0.5f + 6, 0};
    tapAt({area.getMinX() + 3, area.getMinY() + 3});  // on the card, beside the tab
    advance(0.2);
    EXPECT_EQ(card()->getPosition(), TargetTipView::tuckedPlace());

    const stage::Rect tucked = tab->touchArea();
    EXPECT_GE(tucked.size.width, 88);
    EXPECT_GE(tucked.getMaxX(), 60) << "most of it on the screen";
    advance(0.5);
    tapAt({tucked.getMaxX() - 3, tucked.getMinY() + 3});
    advance(0.2);
    EXPECT_EQ(card()->getPosition(), TargetTipView::smallPlace());
    EXPECT_FALSE(view_->isEnlarged);
    tapAt(right);  // beside the tab on the hair side: not the tab's
    advance(0.2);
    EXPECT_EQ(card()->getPosition(), TargetTipView::smallPlace());
    EXPECT_FALSE(view_->isEnlarged);
}

TEST_F(TargetTipViewTest, TheButtonTucksTheThumbnailAwayAndBack) {
    reduced();
    tapAt(worldCentre(view_->getSwitchBtn()));
    advance(0.2);
    EXPECT_EQ(card()->getPosition(), TargetTipView::tuckedPlace());
    EXPECT_TRUE(shows(static_cast<stage::Sprite*>(view_->getSwitchBtn()->getNormalImage()),
                      "ttv_open.png"));
    advance(0.5);
    tapAt(worldCentre(view_->getSwitchBtn()));
    advance(0.2);
    EXPECT_EQ(card()->getPosition(), TargetTipView::smallPlace());
    EXPECT_FALSE(view_->isEnlarged);
}

// Small, the card shows its pictures at a third of their size for as long as
// the level lasts: it keeps the pixels it covers and lets the pictures go;
// grown again, it shows them again, and shrinks again when small.
TEST_F(TargetTipViewTest, SmallTheCardHoldsOnlyThePixelsItCovers) {
    stage::Director* d = stage::Director::getInstance();
    const stage::Size frameBefore = d->getFrameSize();
    d->setFrameSize({192, 288});
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    const char* const pictures[] = {"ttv_bg.png", "ttv_tar_3.png", "ttv_frame.png"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ShownPicture::showing(card()), card()) << "large: the card's own pictures";
        for (const char* p : pictures) EXPECT_NE(cache->textureForKey(p), nullptr) << p;
        if (round == 0)
            reduced();
        else
            advance(TargetTipView::kSpinSeconds + 0.1);
        const stage::Sprite* shown = ShownPicture::showing(card());
        ASSERT_NE(shown, card());
        const stage::Size box = card()->getBoundingBox().size;
        EXPECT_LE(shown->getTexture()->getPixelsWide(), box.width / 4 + 2);
        EXPECT_LE(shown->getTexture()->getPixelsHigh(), box.height / 4 + 2);
        for (const char* p : pictures) EXPECT_EQ(cache->textureForKey(p), nullptr) << p;
        EXPECT_TRUE(view_->getSwitchBtn()->isVisible()) << "the button stays live";
        tapAt(worldCentre(card()));
        EXPECT_TRUE(shows(card(), "ttv_bg.png")) << "the pictures are back as it grows";
        advance(TargetTipView::kSpinSeconds + 0.1);
        ASSERT_TRUE(view_->isEnlarged);
        tapAt({600, 900});
    }
    d->setFrameSize(frameBefore);
}

}  // namespace
