/*
 * Opens the level select on a plain start layer and checks it through stored stars, touches and
 * simulated time. Stars and unlock flags go into the user store before the dialog is opened, as it
 * takes its locks, first page and unlock effect from them. Levels count from 0 and pages from 1,
 * six levels to a page. The last page is a static that outlives the dialog, so it is reset before
 * each test.
 */
#include <gtest/gtest.h>

#include "ScreenTestFixture.h"
#include "engine/base/StringFormat.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "game/play/CheckPointItem.h"
#include "game/play/CheckPointOption.h"
#include "game/play/LevelTip.h"
#include "game/tools/PageSprite.h"
#include "game/ui/ShownPicture.h"

using stage::Point;

namespace {

class LevelSelectTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CheckPointOption::lastPage = 0;
        start_ = stage::Layer::create();
        held_ = start_;
        scene()->addChild(start_);
    }
    void TearDown() override {
        // The extra reference goes before the base fixture tears down the scene.
        held_.reset();
        ScreenTest::TearDown();
    }
    static void setStars(int level, int stars) {
        // Must run before open() for the dialog to show the new value.
        auto* store = stage::UserDefault::getInstance();
        store->setIntegerForKey(stage::format("checkPointItem_%d_starCount", level).c_str(), stars);
        store->flush();
    }
    // Despite the key's name, this flag records that the level's unlock effect has been started,
    // not whether the level can be played.
    static bool effectShown(int level) {
        return stage::UserDefault::getInstance()->getBoolForKey(
            stage::format("checkPointItem_%d_isEnabled", level).c_str());
    }
    CheckPointOption* open() {
        // The start layer owns the dialog; dialog_ is only a plain pointer and is good until the
        // dialog closes.
        dialog_ = CheckPointOption::create();
        start_->addChild(dialog_, 10);
        return dialog_;
    }
    void close() {
        dialog_->hidden();
        // Closing takes a moment, and the pointer is dropped only after it.
        advance(0.3);
        dialog_ = nullptr;
    }
    static bool masked(CheckPointItem* item) {
        return item->getChildByTag(CheckPointItem::kMaskTag) != nullptr;
    }
    static int starsShown(CheckPointItem* item) {
        // Each star is a child of the star background, so their count is the number shown; -1
        // means that the item has no such background.
        for (stage::Node* child : item->getChildren())
            if (shows(dynamic_cast<stage::Sprite*>(child), "cpo_starbg.png"))
                return static_cast<int>(child->getChildrenCount());
        return -1;
    }
    static bool pulses(CheckPointItem* item) { return item->numberOfRunningActions() > 0; }
    // Returns 0 when no dot is selected, which no real page number matches.
    int selectedDot() const {
        for (stage::Node* child : dialog_->getBgSprite()->getChildren())
            if (auto* dot = dynamic_cast<PageSprite*>(child))
                if (dot->isSelected()) return dot->getPageNo();
        return 0;
    }
    float offsetX() const { return dialog_->getScrollView()->getContentOffset().x; }
    size_t unlockSounds() const { return countPlays("sound/Common_unlock.mp3"); }

    stage::Layer* start_ = nullptr;
    // Kept past its removal by the curtain, for the checks that follow it.
    stage::RefPtr<stage::Layer> held_;
    CheckPointOption* dialog_ = nullptr;
};

// On a small frame the card's own picture keeps only the pixels it covers
// once it has popped in; its pages, dots and close button stay live on it.
TEST_F(LevelSelectTest, OnASmallFrameTheCardKeepsOnlyThePixelsOfItsPicture) {
    stage::Director* d = stage::Director::getInstance();
    // The director is shared between tests, so its frame size is put back at the end.
    const stage::Size frameBefore = d->getFrameSize();
    d->setFrameSize({192, 288});
    open();
    advance(1.05);
    stage::Sprite* card = dialog_->getBgSprite();
    const stage::Sprite* shown = ShownPicture::showing(card);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, card);
    // 648 / 4 is 162, and two pixels of slack make the bound 164.
    EXPECT_LE(shown->getTexture()->getPixelsWide(), 648 / 4 + 2);
    // The full-size picture must be out of the cache too, or the smaller copy would save no
    // memory.
    EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey("cpo_bg.png"), nullptr);
    EXPECT_TRUE(dialog_->getScrollView()->isVisible());
    EXPECT_EQ(selectedDot(), 1);
    d->setFrameSize(frameBefore);
}

TEST_F(LevelSelectTest, AFreshInstallOpensTheFirstLevelAfterScrollingBackToPageOne) {
    open();
    EXPECT_FALSE(dialog_->isReady);
    // Pages are 528 wide, so -1056 is page 3: the dialog starts on the last page and scrolls back
    // to the first.
    EXPECT_FLOAT_EQ(offsetX(), -2 * 528);
    advance(1.05);
    EXPECT_TRUE(dialog_->isReady);
    EXPECT_FLOAT_EQ(offsetX(), 0);
    EXPECT_EQ(dialog_->curPage, 1);
    EXPECT_EQ(selectedDot(), 1);
    CheckPointItem* first = dialog_->getItem(0);
    EXPECT_TRUE(first->isEnabled);
    EXPECT_FALSE(masked(first));
    EXPECT_TRUE(pulses(first));
    for (int i = 1; i < 18; ++i) {
        EXPECT_TRUE(masked(dialog_->getItem(i))) << i;
        EXPECT_FALSE(dialog_->getItem(i)->isEnabled) << i;
    }
    // The first level is open from the start and gets no unlock effect.
    EXPECT_EQ(unlockSounds(), 0u);
    // Two columns and three rows: item 5 is in the right column of the third row, at y 670 - 532 =
    // 138, and item 6 begins the next page at x 149 + 528 = 677.
    EXPECT_EQ(dialog_->getItem(5)->getPosition(), Point(382, 670 - 2 * 266));
    EXPECT_EQ(dialog_->getItem(6)->getPosition(), Point(149 + 528, 670));
}

TEST_F(LevelSelectTest, ALevelWithStarsUnlocksTheNextOnceWithTheEffect) {
    setStars(0, 1);
    open();
    CheckPointItem* next = dialog_->getItem(1);
    // The flag is stored on opening, while the mask is still up, so the effect is marked as used
    // before it has played.
    EXPECT_TRUE(effectShown(1));
    EXPECT_TRUE(masked(next));
    // The sound comes first, within 0.6 s, and the mask goes later, by 1.1 s.
    advance(0.6);
    EXPECT_EQ(unlockSounds(), 1u);
    EXPECT_TRUE(masked(next));
    advance(0.5);
    EXPECT_FALSE(masked(next));
    EXPECT_TRUE(next->isEnabled);
    EXPECT_TRUE(pulses(next));
    // Only the newest open level pulses; the finished one has stopped.
    EXPECT_FALSE(pulses(dialog_->getItem(0)));
    EXPECT_TRUE(masked(dialog_->getItem(2)));
    close();

    // On the second opening the level is unmasked at once and the sound count stays at one.
    open();
    EXPECT_FALSE(masked(dialog_->getItem(1)));
    advance(1.5);
    EXPECT_EQ(unlockSounds(), 1u);
}

TEST_F(LevelSelectTest, OpensOnThePageOfANewlyUnlockedLevel) {
    for (int i = 0; i < 6; ++i) setStars(i, 2);
    // Marks levels 1 to 5 as already unlocked, which leaves level 6, the first on page 2, as the
    // only new one.
    for (int i = 1; i < 6; ++i)
        stage::UserDefault::getInstance()->setBoolForKey(
            stage::format("checkPointItem_%d_isEnabled", i).c_str(), true);
    open();
    // Ready at once, as there is no scroll back here like that of a fresh install.
    EXPECT_TRUE(dialog_->isReady);
    EXPECT_EQ(dialog_->curPage, 2);
    EXPECT_FLOAT_EQ(offsetX(), -528);
    EXPECT_EQ(selectedDot(), 2);
    EXPECT_EQ(CheckPointOption::lastPage, 2);
    close();
    EXPECT_EQ(CheckPointOption::lastPage, 2);
}

TEST_F(LevelSelectTest, StoredStarsShowWithinZeroToThree) {
    // Stored value and stars shown: 7 is cut to 3 and -2 is raised to 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {7, 3}, {-2, 0}};
    for (int i = 0; i < 5; ++i) setStars(i, cases[i].first);
    open();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(starsShown(dialog_->getItem(i)), cases[i].second) << cases[i].first;
        EXPECT_EQ(CheckPointItem::storedStars(i), cases[i].second);
    }
    // Level 0 is the first without stars and so the newest open one. Level 3 is open by its own
    // stars, but they do not open level 4 after it, because the frontier is already taken.
    EXPECT_TRUE(dialog_->getItem(0)->isEnabled);  // the frontier
    EXPECT_TRUE(dialog_->getItem(3)->isEnabled);
    EXPECT_FALSE(dialog_->getItem(4)->isEnabled);  // a stored -2 counts as none
}

TEST_F(LevelSelectTest, SwipesTurnPagesTapsOpenLevels) {
    setStars(0, 3);
    setStars(1, 3);
    open();
    // The opening scroll must end before swipes are tried.
    advance(1.1);
    const Point centre = worldCentre(dialog_->getBgSprite());
    // 99 units snap back and 150 turn the page, so the turning distance lies between them.
    drag(centre, centre + Point(-99, 0));
    advance(0.3);
    EXPECT_EQ(dialog_->curPage, 1);
    EXPECT_FLOAT_EQ(offsetX(), 0);
    drag(centre, centre + Point(-150, 0));
    advance(0.3);
    EXPECT_EQ(dialog_->curPage, 2);
    EXPECT_FLOAT_EQ(offsetX(), -528);
    // Only the swipe that turned the page made the sound, not the one that snapped back.
    EXPECT_EQ(countPlays("sound/Common_glide.mp3"), 1u);
    drag(centre, centre + Point(200, 0));
    advance(0.3);
    EXPECT_EQ(dialog_->curPage, 1);
    drag(centre, centre + Point(200, 0));  // no page before the first
    advance(0.3);
    EXPECT_EQ(dialog_->curPage, 1);
    EXPECT_FLOAT_EQ(offsetX(), 0);

    // A locked tile ignores taps; one that moves 10 units does not open.
    const Point locked = worldCentre(dialog_->getItem(3));
    tap(locked);
    // With stars on levels 0 and 1, level 2 is the frontier and the only open tile without stars.
    const Point open2 = worldCentre(dialog_->getItem(2));
    drag(open2, open2 + Point(10, 0));
    advance(0.3);
    // Neither the locked tap nor the short drag has started a change of screen.
    EXPECT_EQ(start_->getParent(), scene());
    tap(open2);
    advance(3);
    // The layer is out of the scene by now, and only held_ keeps this pointer good.
    EXPECT_EQ(start_->getParent(), nullptr);
    bool tip = false;
    for (stage::Node* child : scene()->getChildren())
        if (auto* t = dynamic_cast<LevelTip*>(child)) tip = t->getLevel() == 2;
    EXPECT_TRUE(tip);
}

TEST_F(LevelSelectTest, TheBackKeyClosesAndThePageIsRemembered) {
    setStars(0, 3);
    // Stars on all 18 levels leave none locked.
    for (int i = 1; i < 18; ++i) setStars(i, 1);
    open();
    advance(1.1);
    // Two turns to the left end on page 3, the last one.
    dialog_->adjustScrollView(-200, false);
    dialog_->adjustScrollView(-200, false);
    dialog_->keyBackClicked();
    EXPECT_EQ(countPlays("sound/close.mp3"), 1u);
    advance(0.3);
    // The back key removed the dialog, so the old pointer must not be used until open() sets a new
    // one.
    EXPECT_EQ(start_->getChildrenCount(), 0u);
    EXPECT_EQ(CheckPointOption::lastPage, 3);
    open();
    // The remembered page is shown at once, without the scroll back to page 1.
    EXPECT_TRUE(dialog_->isReady);
    EXPECT_EQ(dialog_->curPage, 3);
}

}  // namespace
