/*
 * Puts headdresses on a model and follows them from the drop to the end of their fade. The model
 * keeps them in a list, oldest first, and also as child nodes; a removed one leaves the list at
 * once but stays a child until its fade is over, so the tests check both and move time on with
 * advance. The first headdress also brings a hint sprite, which ends by itself, on a touch that
 * hits, or with the model.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixture.h"
#include "game/model/HairSprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"

using stage::Point;

namespace {

class HeaddressTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        model_ = makeModel(1);
        ASSERT_NE(model_, nullptr);
    }
    // The model has no list before the first headdress, so null counts as zero here. listedAt and
    // inList do not check for that and need a headdress to have been added.
    size_t listed() const {
        stage::Array* list = model_->getHeaddressArray();
        return list ? list->count() : 0;
    }
    HeadDressSprite* listedAt(size_t i) const {
        return model_->getHeaddressArray()->at<HeadDressSprite>(i);
    }
    bool inList(HeadDressSprite* h) const { return model_->getHeaddressArray()->containsObject(h); }
    ModelSprite* model_ = nullptr;
};

TEST_F(HeaddressTest, CreatedWithItsPictureAndUnlocked) {
    HeadDressSprite* h = HeadDressSprite::create(7);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->headdressIdx, 7);
    EXPECT_FALSE(h->locked);
    EXPECT_TRUE(shows(h, "mosp_hd_7.png"));
    EXPECT_EQ(HeadDressSprite::create(999), nullptr);
    model_->addHeaddressIdx(999, {150, 950});
    EXPECT_EQ(listed(), 0u) << "a missing picture adds nothing";
}

TEST_F(HeaddressTest, ThirtyAtMostTheOldestFadesOut) {
    for (int i = 0; i < 30; ++i) model_->addHeaddressIdx(i % 12, {120.0f + i, 950});
    stage::RefPtr<HeadDressSprite> oldest(listedAt(0));  // kept to look at after it goes
    // The thirty-first: the one at index 0 leaves the list in the same call, the others move down
    // and the new one lands at index 29. The fade is still running at 0.25 seconds and over by
    // 0.55.
    model_->addHeaddressIdx(5, {200, 950});
    EXPECT_EQ(listed(), 30u);
    EXPECT_FALSE(inList(oldest.get()));
    EXPECT_EQ(listedAt(29)->getPosition(), Point(200, 950));
    advance(0.25);
    EXPECT_EQ(oldest->getParent(), model_);
    EXPECT_LT(oldest->getOpacity(), 200);
    advance(0.3);
    EXPECT_EQ(oldest->getParent(), nullptr);
}

TEST_F(HeaddressTest, ExplicitPointOrARandomOneInTheDropArea) {
    model_->addHeaddressIdx(3, {100, 800});
    EXPECT_EQ(listedAt(0)->getPosition(), Point(100, 800));
    EXPECT_EQ(listedAt(0)->getZOrder(), 300);
    EXPECT_EQ(listedAt(0)->getParent(), model_);
    bool spread = false;
    for (int i = 0; i < 25; ++i) {
        // The marker is no position but a request for a random one.
        model_->addHeaddressIdx(4, ModelSprite::kHeaddressMarker);
        const Point p = listedAt(listed() - 1)->getPosition();
        EXPECT_GE(p.x, 90);
        EXPECT_LE(p.x, 348);
        EXPECT_GE(p.y, 780);
        EXPECT_LE(p.y, 860);
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        // Index 1 is the first random one, after the explicit point at index 0. With 26 in the
        // list none is pushed out, so that index stays put. The area has 259 by 81 whole points,
        // so 25 equal draws are as good as impossible.
        if (p != listedAt(1)->getPosition()) spread = true;
    }
    EXPECT_TRUE(spread);
}

TEST_F(HeaddressTest, TouchFindsTheNewestUnderThePoint) {
    EXPECT_EQ(model_->getTouchedHeaddress({150, 950}), nullptr) << "no list yet";
    model_->addHeaddressIdx(1, {150, 950});
    model_->addHeaddressIdx(2, {170, 950});
    model_->addHeaddressIdx(3, {300, 800});
    // Pictures 1 and 2 overlap here and the later one wins; at x 110 only the first is under the
    // point.
    EXPECT_EQ(model_->getTouchedHeaddress({160, 950}), listedAt(1));
    EXPECT_EQ(model_->getTouchedHeaddress({110, 950}), listedAt(0));
    EXPECT_EQ(model_->getTouchedHeaddress({230, 600}), nullptr);
}

TEST_F(HeaddressTest, TheHintComesWithTheFirstHeaddressOnly) {
    model_->addHeaddressIdx(1, {150, 950});
    stage::RefPtr<stage::Sprite> tip(model_->getHeaddressTip());
    ASSERT_TRUE(tip);
    EXPECT_TRUE(shows(tip.get(), "mosp_hdTip.png"));
    EXPECT_EQ(tip->getPosition(), Point(150, 950));
    EXPECT_EQ(tip->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(tip->getZOrder(), 800);
    advance(1.0);
    EXPECT_FLOAT_EQ(tip->getPositionX(), 100) << "it slides left, then right and back";
    // 3.05 seconds in all, just past the end of the hint's run.
    advance(2.05);
    EXPECT_EQ(model_->getHeaddressTip(), nullptr);
    EXPECT_EQ(tip->getParent(), nullptr);

    // Empties the list again, to show that the hint depends on the first headdress ever added and
    // not on the list being empty.
    model_->removeHeadDress(listedAt(0));
    advance(0.6);
    model_->addHeaddressIdx(2, {150, 950});
    EXPECT_EQ(model_->getHeaddressTip(), nullptr) << "not for later headdresses";
}

TEST_F(HeaddressTest, AModelDroppedWithoutCleanUpLeavesNoHintRunning) {
    model_->addHeaddressIdx(1, {150, 950});
    stage::RefPtr<stage::Sprite> tip(model_->getHeaddressTip());
    // Without clean-up the removal itself stops no actions, so the model has to end the hint as it
    // goes. The tip is held by its own reference and can still be asked afterwards.
    scene()->removeChild(model_, false);
    model_ = nullptr;
    advance(3.5);  // the hint's last step would reach the freed model
    EXPECT_EQ(tip->numberOfRunningActions(), 0u);
}

TEST_F(HeaddressTest, TouchingAHeaddressEndsTheHint) {
    model_->addHeaddressIdx(1, {150, 950});
    ASSERT_NE(model_->getHeaddressTip(), nullptr);
    model_->getTouchedHeaddress({0, 0});
    EXPECT_NE(model_->getHeaddressTip(), nullptr) << "a miss keeps it";
    EXPECT_NE(model_->getTouchedHeaddress({150, 950}), nullptr);
    EXPECT_EQ(model_->getHeaddressTip(), nullptr);
    model_->removeHdTouchTip();  // already gone: nothing
}

// A headdress on the long ends of the bottom hair stays while hair remains
// under it and falls once the cuts leave nothing of the princess there.
TEST_F(HeaddressTest, CutAwayHairDropsTheHeaddressOnIt) {
    const Point onTheEnds{-20, 300};
    model_->addHeaddressIdx(6, onTheEnds);
    stage::RefPtr<HeadDressSprite> h(listedAt(0));
    HairSprite* bottom = model_->getHair(0);
    // The cut goes through the model, not the piece, because the model is what looks for
    // headdresses left without hair.
    model_->hairCut(bottom);  // length 3 still reaches below y 300
    EXPECT_TRUE(inList(h.get()));
    model_->hairCut(bottom);  // length 2 ends above it
    EXPECT_FALSE(inList(h.get()));
    EXPECT_TRUE(h->isVisible());
    advance(0.6);
    EXPECT_EQ(h->getParent(), nullptr);
}

TEST_F(HeaddressTest, AFadingHeaddressIsAlreadyOutOfTheList) {
    model_->addHeaddressIdx(1, {150, 950});
    model_->addHeaddressIdx(2, {150, 950});
    stage::RefPtr<HeadDressSprite> newer(listedAt(1));
    model_->removeHeadDress(newer.get());
    EXPECT_EQ(listed(), 1u);
    EXPECT_FALSE(inList(newer.get()));
    advance(0.2);
    EXPECT_EQ(newer->getParent(), model_) << "still fading";
    // Both were put at the same point and the newer would win, but it is out of the list and no
    // longer answers to touches.
    EXPECT_EQ(model_->getTouchedHeaddress({150, 950}), listedAt(0));
    model_->checkAndRemoveHeadDress();
    EXPECT_EQ(listed(), 1u) << "the other one is on the hair";
    advance(0.4);
    EXPECT_EQ(newer->getParent(), nullptr);
}

}  // namespace
