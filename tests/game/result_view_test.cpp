/*
 * Plays the result card of a level on a simulated clock and checks its pictures, sounds, music
 * volume, scene changes and texture memory. Each test calls show, which puts a card on the play
 * layer, then reads the card, the scene or the recorded plays, mostly after stepping time with
 * advance. The music volume, the last menu activation time and the director's frame size outlive a
 * single card, so tests set them before relying on them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ModelFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/StartScene.h"
#include "game/model/ModelSprite.h"
#include "game/play/LevelTip.h"
#include "game/play/ReulstView.h"
#include "game/sound/KPUtils.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

class ResultViewTest : public ModelTest {
protected:
    // The play layer goes into the scene the base fixture provides, so the base runs first. The
    // activation time and the volume are static and could otherwise carry over from an earlier
    // test.
    void SetUp() override {
        ModelTest::SetUp();
        play_ = stage::Layer::create();
        scene()->addChild(play_);
        SpringMenuItem::lastActivationTime = 0;
        KPUtils::setBackgroundMusicVolume(1);
    }
    // With 0 stars the card is the losing one, with 1 to 3 the winning one. Z-order 999 puts it
    // above the menu that another test adds to the same layer at 1.
    ReulstView* show(int stars) {
        ReulstView* view = ReulstView::createWithStars(4, stars);
        view->setContrastModel(makeModel(1));
        play_->addChild(view, 999);
        return view;
    }
    // The card's children showing a picture.
    static int countShowing(ReulstView* view, const char* picture) {
        int n = 0;
        for (stage::Node* child : view->getCardBg()->getChildren())
            if (shows(dynamic_cast<stage::Sprite*>(child), picture)) ++n;
        return n;
    }
    // Looks at the scene's direct children only; a T nested deeper is not found.
    template <class T>
    bool sceneHas() const {
        for (stage::Node* child : scene()->getChildren())
            if (dynamic_cast<T*>(child)) return true;
        return false;
    }
    stage::Layer* play_ = nullptr;
};

TEST_F(ResultViewTest, ALostLevelShowsTheLoseCardAndKeepsTheMusic) {
    ReulstView* view = show(0);
    EXPECT_EQ(countShowing(view, "rv_lose.png"), 1);
    EXPECT_EQ(countShowing(view, "rv_win.png"), 0);
    // The two steps bracket the sound: none at 0.7 s, one by 0.9 s. The 10 s after that give any
    // star or music change time to show up.
    advance(0.7);
    EXPECT_EQ(countPlays("sound/Finish_16.mp3"), 0u);
    advance(0.2);
    EXPECT_EQ(countPlays("sound/Finish_16.mp3"), 1u);
    advance(10);
    EXPECT_EQ(countShowing(view, "cpo_star.png"), 0);
    EXPECT_EQ(countPlays("sound/Copymode02_022.mp3"), 0u);
    EXPECT_FLOAT_EQ(KPUtils::getBackgroundMusicVolume(), 1);
}

TEST_F(ResultViewTest, StarsSpinInOneAfterAnother) {
    struct Case {
        int stars;
        const char* finish;
    };
    for (Case c : {Case{1, "sound/Finish_15.mp3"}, Case{2, "sound/Finish_14.mp3"},
                   Case{3, "sound/Finish_13.mp3"}}) {
        SCOPED_TRACE(c.stars);
        audio().clearCalls();
        ReulstView* view = show(c.stars);
        EXPECT_EQ(countShowing(view, "rv_win.png"), 1);
        // One frame past 0.4 s, so the step that starts the effect has run.
        advance(0.4 + 1.0 / 60);
        EXPECT_EQ(countShowing(view, "cpo_star.png"), c.stars);
        EXPECT_FLOAT_EQ(KPUtils::getBackgroundMusicVolume(), 0);
        advance(0.5);
        // Each round checks one frame before and one frame after a landing. For star 1 the time
        // since the effect began is 1/60 + 0.5 + 0.5 - 2/60 = 1 - 1/60 s, then 1 + 1/60 s; each
        // further round adds 0.5 s.
        for (int i = 1; i <= c.stars; ++i) {
            // star i lands 0.5 × (i + 1) s after the effect began
            advance(0.5 - 2.0 / 60);
            EXPECT_EQ(countPlays("sound/Copymode02_024.mp3"), static_cast<size_t>(i - 1));
            advance(2.0 / 60);
            EXPECT_EQ(countPlays("sound/Copymode02_024.mp3"), static_cast<size_t>(i));
        }
        advance(0.5);
        EXPECT_EQ(countPlays(c.finish), 1u);
        view->removeFromParent();
    }
}

TEST_F(ResultViewTest, TheMusicComesBackToFullVolumeAndNoFurther) {
    ReulstView* view = show(3);
    // At 9.65 s the volume is on its way from 0 back to 1. The wide band around one half leaves
    // room for frame steps.
    advance(0.4 + 8.5 + 0.75);
    const float halfway = KPUtils::getBackgroundMusicVolume();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    // Runs well past the end of the rise, so a volume that kept climbing would be caught above 1.
    advance(2);
    EXPECT_FLOAT_EQ(view->getMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(KPUtils::getBackgroundMusicVolume(), 1.0f);
}

TEST_F(ResultViewTest, RetryLeadsToTheLevelTipAndExitHome) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry);
        play_ = stage::Layer::create();
        scene()->addChild(play_);
        ReulstView* view = show(2);
        advance(0.5);
        if (retry)
            view->retryHander();
        else
            view->eixtHander();
        advance(3);
        // Gone with the view: the music is back once the view is destroyed.
        const auto& left = scene()->getChildren();
        // The layer may be destroyed by now, so play_ is only compared as an address.
        EXPECT_EQ(std::find(left.begin(), left.end(), play_), left.end());
        EXPECT_EQ(sceneHas<LevelTip>(), retry);
        EXPECT_EQ(sceneHas<StartScene>(), !retry);
        EXPECT_FLOAT_EQ(KPUtils::getBackgroundMusicVolume(), 1.0f);
        // Clears the LevelTip of the retry pass, which sceneHas would otherwise still find in the
        // exit pass.
        scene()->removeAllChildren();
    }
}

TEST_F(ResultViewTest, NothingBelowReactsWhileItIsShown) {
    show(1);
    bool reached = false;
    auto* below = SpringMenuItem::createSpringMenuItem(
        stage::Sprite::create("cpo_star.png"), [&](stage::Ref*) { reached = true; }, true, 0,
        false);
    below->setPosition(384, 576);
    auto* menu = stage::Menu::create({below});
    // With the menu at the origin, the item's position is also the point tapped.
    menu->setPosition(0, 0);
    play_->addChild(menu, 1);
    tap({384, 576});
    EXPECT_FALSE(reached);
}

// Once the card stands still it keeps only the frame pixels it covers: where
// the frame shows the card smaller than its pictures, every picture on it,
// the princess's screen-sized canvas among them, is let go; where it shows
// the card at their size, the princess shown at a fifth still is. The buttons
// stay live and the stars still come.
TEST_F(ResultViewTest, TheCardKeepsOnlyThePixelsItCovers) {
    stage::Director* d = stage::Director::getInstance();
    const stage::Size frameBefore = d->getFrameSize();
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    for (float k : {0.25f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(k);
        d->setFrameSize({768 * k, 1152 * k});
        ReulstView* view = show(3);
        stage::Sprite* card = view->getCardBg();
        stage::Sprite* snapshot = view->getSnapshot();
        ASSERT_EQ(snapshot->getTexture()->getPixelsWide(), 768) << "the canvas while it pops in";
        // Read while the card's picture is still cached, as the baseline for the drop checked
        // below.
        const size_t cachedBefore = cache->texelBytes();
        advance(0.3);  // shown a few frames after it is built, then popped in
        EXPECT_EQ(snapshot->getTexture(), nullptr) << "the canvas is let go";
        const bool wholeCard = k < 1;
        const stage::Sprite* shown = ShownPicture::showing(wholeCard ? card : snapshot);
        ASSERT_NE(shown, nullptr);
        // 153.6 × 230.4 is a fifth of 768 × 1152. At k = 2 the princess may thus take at most
        // 153.6 × 2 + 2 = 309.2 pixels across; the 2 allows for a box whose edges fall between
        // pixels.
        const stage::Size box = wholeCard ? card->getContentSize() : stage::Size(153.6f, 230.4f);
        EXPECT_LE(shown->getTexture()->getPixelsWide(), box.width * k + 2);
        EXPECT_LE(shown->getTexture()->getPixelsHigh(), box.height * k + 2);
        if (wholeCard) {
            // The picture's bytes are added on the left because the sizes are unsigned: a
            // subtraction could wrap round if the cache were small.
            EXPECT_LE(cache->texelBytes() + 608 * 640 * 4, cachedBefore)
                << "the card's own picture leaves the cache";
        }
        EXPECT_NEAR(snapshot->boundingBox().size.width, 153.6, 0.01) << "shown as large as before";
        advance(2.5);
        EXPECT_EQ(countShowing(view, "cpo_star.png"), 3) << "the stars still come";
        view->removeFromParent();
    }
    // The director is a singleton, so the size set for the last case would stay for later tests.
    d->setFrameSize(frameBefore);
}

}  // namespace
