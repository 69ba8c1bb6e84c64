#include <gtest/gtest.h>

#include <algorithm>

#include "ModelFixture.h"
#include "engine/render/Texture2D.h"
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
    void SetUp() override {
        ModelTest::SetUp();
        play_ = stage::Layer::create();
        scene()->addChild(play_);
        SpringMenuItem::lastActivationTime = 0;
        KPUtils::setBackgroundMusicVolume(1);
    }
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
        advance(0.4 + 1.0 / 60);
        EXPECT_EQ(countShowing(view, "cpo_star.png"), c.stars);
        EXPECT_FLOAT_EQ(KPUtils::getBackgroundMusicVolume(), 0);
        advance(0.5);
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
    advance(0.4 + 8.5 + 0.75);
    const float halfway = KPUtils::getBackgroundMusicVolume();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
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
        EXPECT_EQ(std::find(left.begin(), left.end(), play_), left.end());
        EXPECT_EQ(sceneHas<LevelTip>(), retry);
        EXPECT_EQ(sceneHas<StartScene>(), !retry);
        EXPECT_FLOAT_EQ(KPUtils::getBackgroundMusicVolume(), 1.0f);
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
    menu->setPosition(0, 0);
    play_->addChild(menu, 1);
    tap({384, 576});
    EXPECT_FALSE(reached);
}

// The card shows the princess at a fifth of the canvas she is drawn on; once
// it stands still it keeps only the frame pixels that covers, not the canvas.
TEST_F(ResultViewTest, ThePrincessIsKeptAtTheSizeTheCardShowsHer) {
    stage::Director* d = stage::Director::getInstance();
    const stage::Size frameBefore = d->getFrameSize();
    // Shown 153.6 x 230.4 units: a frame pixel a unit shows 154 x 231 of them, or one more.
    for (float k : {0.25f, 1.0f, 2.0f}) {
        SCOPED_TRACE(k);
        d->setFrameSize({768 * k, 1152 * k});
        ReulstView* view = show(3);
        stage::Sprite* snapshot = view->getSnapshot();
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(ShownPicture::showing(snapshot)->getTexture()->getPixelsWide(), 768)
            << "the canvas while the card pops in";
        advance(0.3);
        const stage::Texture2D* held = ShownPicture::showing(snapshot)->getTexture();
        EXPECT_LE(held->getPixelsWide(), 153.6 * k + 2);
        EXPECT_LE(held->getPixelsHigh(), 230.4 * k + 2);
        EXPECT_GE(held->getPixelsWide(), 153.6 * k);
        const stage::Size box = snapshot->boundingBox().size;
        EXPECT_NEAR(box.width, 153.6, 0.01) << "shown as large as before";
        EXPECT_NEAR(box.height, 230.4, 0.01);
        view->removeFromParent();
    }
    d->setFrameSize(frameBefore);
}

}  // namespace
