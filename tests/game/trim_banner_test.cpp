/*
 * Puts headdresses on the play view's model, sends touches to them and to the buttons of the trim
 * banner, and checks selection, dragging, rotation, zoom, mirroring, locking and deletion. Most
 * tests follow one path: a headdress is added, a tap on it makes the view bring in the banner with
 * that headdress as its user object, and button presses then change the headdress. Time moves only
 * through advance, so slides and button repeats have to be stepped before their results are read.
 * The banner and the tool shelf take turns: the shelf is away while the banner is in and returns
 * after it has gone.
 */
#include <gtest/gtest.h>

#include "PlayViewFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
#include "game/tools/ToolsScrollView.h"
#include "game/tools/TrimBannerMenuItem.h"

using stage::Point;

namespace {

class TrimBannerTest : public PlayViewTest {
protected:
    void SetUp() override {
        PlayViewTest::SetUp();
        makeView(-1);
        advance(2.5);  // the shelf and the done button have come in
    }
    // Touches the headdress and waits for the banner to slide in.
    void select(HeadDressSprite* h) {
        // The position is in the parent's space and tap takes a world point, so the parent does
        // the conversion.
        tap(h->getParent()->convertToWorldSpace(h->getPosition()));
        advance(0.3);
    }
    // Looks the button up anew on each call and taps its centre. ASSERT_NE leaves just this
    // helper, so after a missing button the calling test still runs on.
    void press(const char* name) {
        stage::Node* b = bannerButton(name);
        ASSERT_NE(b, nullptr) << name;
        tap(worldCentre(b));
    }
    // Finds the button by tag, which holds whichever of the locked and unlocked pictures it shows.
    // Call it only while the view has a banner.
    stage::MenuItemSprite* lockButton() const {
        stage::Node* menu = view_->getTrimBanner()->getChildByTag(CorePlayView::kBannerMenuTag);
        return static_cast<stage::MenuItemSprite*>(menu->getChildByTag(CorePlayView::kLockTag));
    }
    // Compares positions exactly, so a shelf still on its way counts as not up; advance past the
    // slide before expecting true.
    bool shelfUp() const {
        ToolsScrollView* shelf = view_->getToolShelf();
        return shelf->getBackground()->getPosition() == shelf->upPosition();
    }
    // Counts the model's list, not the nodes on screen; the list is expected to shrink on the
    // trash press itself, before any time is stepped.
    size_t listed() const { return view_->getModel()->getHeaddressArray()->count(); }
};

TEST_F(TrimBannerTest, TouchingAHeaddressTintsItAndSlidesTheBannerInOnce) {
    HeadDressSprite* first = addHeaddress(2, kOnHair);
    HeadDressSprite* second = addHeaddress(5, kOnHair2);
    audio().clearCalls();
    tap(worldOf(kOnHair));
    EXPECT_EQ(view_->getSelectedHeaddress(), first);
    // The tint is passing: red is near 182 at 0.23 s after the tap and back at 255 at 0.53 s, so
    // another advance in between would shift both samples.
    advance(0.23);
    EXPECT_NEAR(first->getColor().r, 182, 4);
    advance(0.3);
    EXPECT_EQ(first->getColor().r, 255);
    stage::RefPtr<stage::Sprite> banner(view_->getTrimBanner());  // held past its removal
    ASSERT_NE(banner.get(), nullptr);
    EXPECT_EQ(banner->getUserObject(), first);
    EXPECT_EQ(banner->getZOrder(), CorePlayView::kBannerZ);
    const stage::Director* d = stage::Director::getInstance();
    EXPECT_NEAR(banner->getBoundingBox().getMaxX(), d->getVisibleSize().width, 0.5);
    // The picture's last number follows the first argument of addHeaddress: 2 gives
    // tdv_icon_12_2.png, and the second headdress, made with 5, gives tdv_icon_12_5.png.
    EXPECT_TRUE(shows(static_cast<stage::Sprite*>(banner->getChildByTag(1)), "tdv_icon_12_2.png"));
    EXPECT_EQ(timesPlayed("Common:choose_03"), 1u);
    EXPECT_FALSE(shelfUp());

    // Switching: same banner, new picture, no second slide or sound.
    tap(worldOf(kOnHair2));
    EXPECT_EQ(view_->getTrimBanner(), banner.get());
    EXPECT_EQ(banner->getUserObject(), second);
    EXPECT_TRUE(shows(static_cast<stage::Sprite*>(banner->getChildByTag(1)), "tdv_icon_12_5.png"));
    EXPECT_EQ(timesPlayed("Common:choose_03"), 1u);

    // Empty space: the banner slides out and the shelf comes back.
    tap({400, 600});
    // The view lets go of the banner on the tap itself, while the sprite's removal from its parent
    // is checked only once the slide has had 0.5 s.
    EXPECT_EQ(view_->getTrimBanner(), nullptr);
    advance(0.5);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_TRUE(shelfUp());
}

TEST_F(TrimBannerTest, DraggingMovesAnUnlockedHeaddressAndDroppingOffTheHairDeletesIt) {
    struct Case {
        bool locked;
        Point to;  // model space
        bool moved, kept;
    };
    const Case cases[] = {
        {false, {230, 930}, true, true},
        {false, {-200, 100}, true, false},
        {true, {-200, 100}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << " " << c.to.x);
        HeadDressSprite* h = addHeaddress(4, kOnHair);
        h->setLocked(c.locked);
        touchDown(worldOf(kOnHair));
        touchMove(worldOf(c.to));
        if (c.moved) {
            // The touch went down exactly on the headdress's own position, so there is no grab
            // offset and it lands on the target itself.
            EXPECT_EQ(h->getPosition(), c.to);
            // Off the hair an unlocked headdress turns half transparent, 125 of 255, while the
            // finger is still down; the deletion comes with the lift.
            EXPECT_EQ(h->getOpacity(), c.kept ? 255 : 125);
        } else {
            EXPECT_EQ(h->getPosition(), kOnHair);
        }
        touchUp(worldOf(c.to));
        EXPECT_EQ(view_->getModel()->getHeaddressArray()->containsObject(h), c.kept);
        if (!c.kept) {
            EXPECT_EQ(view_->getSelectedHeaddress(), nullptr);
            EXPECT_EQ(view_->getTrimBanner(), nullptr);
        }
        // The next case adds its headdress at the same spot, so this one and its banner are
        // cleared first, and 0.6 s lets the slide end.
        view_->getModel()->removeHeadDress(h);
        view_->hiddenTrimBanner();
        advance(0.6);
    }
}

TEST_F(TrimBannerTest, NoHeaddressIsPickedWhileAToolIsDragged) {
    addHeaddress(1, kOnHair);
    view_->getToolShelf()->dragToolBegin({100, 100});
    touchDown(worldOf(kOnHair), 2);
    EXPECT_EQ(view_->getSelectedHeaddress(), nullptr);
    EXPECT_EQ(view_->getTrimBanner(), nullptr);
    touchUp(worldOf(kOnHair), 2);
}

TEST_F(TrimBannerTest, TapsStepRotationAndZoomWithinTheSinglePrecisionLimits) {
    HeadDressSprite* h = addHeaddress(6, kOnHair);
    select(h);
    press("rotateRight");
    EXPECT_FLOAT_EQ(h->getRotation(), 3);
    press("rotateLeft");
    press("rotateLeft");
    EXPECT_FLOAT_EQ(h->getRotation(), -3);

    struct Case {
        const char* button;
        int accepted;
        float end;
    };
    // Five steps of 0.1f from 1 end at about 1.5000001 going up and 0.4999999 going down, just
    // past the round limits. The end is therefore compared loosely, while each step is compared
    // exactly with a sum built by the same float additions.
    for (const Case& c : {Case{"zoomIn", 5, 1.5f}, Case{"zoomOut", 5, 0.5f}}) {
        SCOPED_TRACE(c.button);
        h->setScale(1.0f);
        float expect = 1.0f;
        // Index 4 is the first letter after "zoom": 'I' for zoomIn, 'O' for zoomOut.
        const float step = c.button[4] == 'I' ? 0.1f : -0.1f;
        for (int i = 0; i < c.accepted; ++i) {
            press(c.button);
            expect += step;
            EXPECT_EQ(h->getScale(), expect) << "step " << i + 1;
        }
        EXPECT_NEAR(h->getScale(), c.end, 1e-5);
        for (int i = 0; i < 3; ++i) press(c.button);
        EXPECT_EQ(h->getScale(), expect) << "refused past the limit";
    }
    press("mirror");
    EXPECT_TRUE(h->isFlipX());
    press("mirror");
    EXPECT_FALSE(h->isFlipX());
}

// The buttons are small pictures 56 units apart: each takes a finger within
// 88 x 88 units about it, and a tap between two pictures goes to the nearer.
TEST_F(TrimBannerTest, EveryButtonTakesAChildsFinger) {
    HeadDressSprite* h = addHeaddress(6, kOnHair);
    select(h);
    for (const char* name :
         {"rotateRight", "rotateLeft", "mirror", "zoomIn", "zoomOut", "unlocked", "trash"}) {
        auto* item = static_cast<stage::MenuItem*>(bannerButton(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_GE(item->touchArea().size.width, 88) << name;
        EXPECT_GE(item->touchArea().size.height, 88) << name;
    }
    stage::Node* right = bannerButton("rotateRight");
    const stage::Rect picture = right->getBoundingBox();
    ASSERT_LT(picture.size.width, 70);
    // Left of rotate right's picture, and just above the middle between
    // it and rotate left: both times rotate right.
    tap(worldCentre(right) - Point{picture.size.width * 0.5f + 12, 0});
    const Point between = (worldCentre(right) + worldCentre(bannerButton("rotateLeft"))) * 0.5f;
    tap(between + Point{0, 2});
    // Two taps of 3 degrees each; had the second gone to rotate left, the result would be 0.
    EXPECT_FLOAT_EQ(h->getRotation(), 6);
}

TEST_F(TrimBannerTest, HoldingRepeatsEveryTenthOfASecondAndLiftingOnItAddsOne) {
    HeadDressSprite* h = addHeaddress(6, kOnHair);
    select(h);
    const Point at = worldCentre(bannerButton("rotateRight"));
    struct Case {
        bool slideOff;
        float held;
        float steps;  // while held, then after lifting
        float after;
    };
    // Held for 0.35 s, the button repeats at 0.1, 0.2 and 0.3 s: 3 steps, or 9 degrees. Lifting on
    // it adds a fourth for 12; sliding off first leaves 9.
    for (const Case& c : {Case{false, 0.35f, 3, 4}, Case{true, 0.35f, 3, 3}}) {
        SCOPED_TRACE(c.slideOff);
        h->setRotation(0);
        touchDown(at);
        advance(0.09);
        EXPECT_FLOAT_EQ(h->getRotation(), 0) << "nothing before 0.1 s";
        advance(c.held - 0.09);
        EXPECT_FLOAT_EQ(h->getRotation(), 3 * c.steps);
        Point up = at;
        if (c.slideOff) {
            up = {at.x - 300, at.y};
            touchMove(up);
        }
        touchUp(up);
        EXPECT_FLOAT_EQ(h->getRotation(), 3 * c.after);
        // Long enough for about five more repeats, had lifting the finger not ended them.
        advance(0.5);
        EXPECT_FLOAT_EQ(h->getRotation(), 3 * c.after) << "the repeat stopped";
    }
}

TEST_F(TrimBannerTest, LockDisablesTheOtherButtonsAndUnlockRestoresThem) {
    HeadDressSprite* h = addHeaddress(6, kOnHair);
    select(h);
    const char* others[] = {"mirror", "rotateLeft", "rotateRight", "zoomIn", "zoomOut", "trash"};
    tap(worldCentre(lockButton()));
    EXPECT_TRUE(h->isLocked());
    EXPECT_TRUE(
        shows(static_cast<stage::Sprite*>(lockButton()->getNormalImage()), "ds_tb_locked.png"));
    for (const char* name : others) {
        SCOPED_TRACE(name);
        auto* item = static_cast<stage::MenuItemSprite*>(bannerButton(name));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled());
        tap(worldCentre(item));
    }
    EXPECT_EQ(h->getRotation(), 0);
    EXPECT_EQ(h->getScale(), 1);
    EXPECT_FALSE(h->isFlipX());
    EXPECT_EQ(listed(), 1u);

    tap(worldCentre(lockButton()));
    EXPECT_FALSE(h->isLocked());
    EXPECT_TRUE(
        shows(static_cast<stage::Sprite*>(lockButton()->getNormalImage()), "ds_tb_unlocked.png"));
    for (const char* name : others)
        EXPECT_TRUE(static_cast<stage::MenuItemSprite*>(bannerButton(name))->isEnabled()) << name;
}

TEST_F(TrimBannerTest, DeleteMovesToTheNewestRemainingAndTheLastSlidesTheBannerOut) {
    HeadDressSprite* a = addHeaddress(1, kOnHair3);
    stage::RefPtr<HeadDressSprite> b(addHeaddress(2, kOnHair));  // held past its removal
    HeadDressSprite* c = addHeaddress(3, kOnHair2);
    select(b.get());
    press("trash");
    // The selection is empty although the banner now serves c, so the presses that follow must
    // work without a selected headdress.
    EXPECT_EQ(view_->getSelectedHeaddress(), nullptr) << "the deleted one is forgotten";
    EXPECT_EQ(view_->getTrimBanner()->getUserObject(), c);
    EXPECT_EQ(listed(), 2u);
    advance(0.6);
    EXPECT_EQ(b->getParent(), nullptr);
    press("trash");
    EXPECT_EQ(view_->getTrimBanner()->getUserObject(), a);
    stage::RefPtr<stage::Sprite> banner(view_->getTrimBanner());  // held past its removal
    press("trash");
    EXPECT_EQ(listed(), 0u);
    EXPECT_EQ(view_->getTrimBanner(), nullptr);
    advance(0.3);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_TRUE(shelfUp());
    // A trash call with nothing left only keeps the banner away.
    view_->callBackByTrash();
    EXPECT_EQ(view_->getTrimBanner(), nullptr);
}

TEST_F(TrimBannerTest, ItemStepFollowsTheType) {
    struct Case {
        Trim_type type;
        float step;
    };
    for (Case c : {Case{Trim_rotateLeft, 3}, Case{Trim_rotateRight, 3}, Case{Trim_zoomIn, 0.1f},
                   Case{Trim_zoomOut, 0.1f}, Case{Trim_none, 0}}) {
        TrimBannerMenuItem* item =
            TrimBannerMenuItem::create("ds_tb_zoomIn.png", "x.png", "y.png", c.type);
        ASSERT_NE(item, nullptr);
        // The step is a size without direction: both rotations give 3 and both zooms 0.1, so the
        // sign has to come from the type when the step is applied.
        EXPECT_EQ(item->getStep(), c.step);
        item->todoHander();  // no menu, no banner: nothing happens
    }
}

}  // namespace
