/*
 * Exercises the princess as one node made of layers: skin, make-up, eyes, dress, ornaments and
 * seven hair pieces, plus the pen, brush and dye canvas that colour the hair. State is read back
 * from sprites, bones and indices, or from pixels where the drawn result matters. Dyeing runs in
 * stages: a pen is chosen, strokes in world coordinates paint the canvas, and a scheduled action
 * then recomposes the hair, so tests let time pass before they look at it. Hair pieces are
 * addressed by their place in the array, which the creation test fixes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/Bone.h"
#include "engine/gl_support.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/AlphaProbe.h"
#include "game/model/ColorSprite.h"
#include "game/model/HairSprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"
#include "game/model/PixelQueries.h"

using stage::Point;

namespace {

class ModelSpriteTest : public ModelTest {
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, so the tests can use model_
    // without checking it.
    void SetUp() override {
        ModelTest::SetUp();
        model_ = makeModel(0);
        ASSERT_NE(model_, nullptr);
    }
    std::string movement() const {
        return model_->getEyeArmature()->getAnimation()->getCurrentMovementID();
    }
    // A missing bone and a display that is not a sprite both reach the comparison as a null
    // sprite.
    bool boneShows(const char* bone, const char* picture) const {
        stage::Bone* b = model_->getEyeArmature()->getBone(bone);
        auto* display = b ? dynamic_cast<stage::Sprite*>(b->getDisplayRenderNode()) : nullptr;
        return shows(display, picture);
    }
    static stage::Color3B hairColour(HairSprite* piece) { return piece->getHairColor(); }
    ModelSprite* model_ = nullptr;
};

TEST_F(ModelSpriteTest, CreationState) {
    EXPECT_EQ(model_->getSkinType(), ModelSkinFair);
    EXPECT_TRUE(shows(model_, "mosp_skin_0.png"));
    for (int idx : {model_->getLipglossIdx(), model_->getEyebrowIdx(), model_->getPupilIdx(),
                    model_->getClothesIdx(), model_->getEyeshadowIdx(), model_->getEyelashIdx(),
                    model_->getHatIdx(), model_->getEarringIdx(), model_->getNecklaceIdx(),
                    model_->getRougeIdx()})
        EXPECT_EQ(idx, 0);
    // At index 0 a natural layer's picture carries the skin as a second number: mosp_lg_0_0 is
    // variant 0 on skin 0. A chosen variant has one number, as in mosp_lg_3, and is the same on
    // each skin.
    EXPECT_TRUE(shows(model_->getLipglossSprite(), "mosp_lg_0_0.png"));
    EXPECT_TRUE(shows(model_->getEyebrowSprite(), "mosp_eb_0_0.png"));
    EXPECT_TRUE(shows(model_->getClothesSprite(), "mosp_colthes_0.png"));
    EXPECT_EQ(model_->getClothesSprite()->getPosition(), Point(250, 0));
    // Anchored at the middle of its lower edge, so the dress stands on its position.
    EXPECT_EQ(model_->getClothesSprite()->getAnchorPoint(), Point(0.5f, 0));
    EXPECT_EQ(model_->getLipglossSprite()->getZOrder(), 10);
    EXPECT_EQ(model_->getEyebrowSprite()->getZOrder(), 20);
    EXPECT_TRUE(boneShows("pupil_0", "mosp_pupil_0_0.png"));
    EXPECT_TRUE(boneShows("eyeskin_01", "mosp_eyeskin1_0.png"));
    EXPECT_TRUE(boneShows("eyeskin_02", "mosp_eyeskin2_0.png"));
    EXPECT_TRUE(boneShows("eyelash_0", "mosp_eyelash_0.png"));
    EXPECT_EQ(model_->getEyeArmature()->getPosition(), Point(218, 608));
    EXPECT_EQ(model_->getEyeArmature()->getZOrder(), 30);
    EXPECT_EQ(movement(), "act");
    // Optional layers have no sprite until a variant other than 0 is chosen, and the pen has none
    // until it is first refreshed.
    for (stage::Sprite* absent :
         {model_->getEyeshadowSprite(), model_->getEyelashSprite(), model_->getHatSprite(),
          model_->getEarringSprite(), model_->getNecklaceSprite(), model_->getRougeSprite(),
          model_->getPen(), model_->getHeaddressTip()})
        EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(model_->getHeaddressArray(), nullptr);
    EXPECT_EQ(model_->penMode, 0);
    ASSERT_NE(model_->getPixelProbe(), nullptr);
    // One pixel is enough, because a hit test draws the node shifted so that the asked point lands
    // on it.
    EXPECT_EQ(model_->getPixelProbe()->getPixelsWide(), 1);
    // Asking for the canvas creates it; hasDyeCanvas() is the way to look without doing so.
    EXPECT_EQ(model_->getDyeCanvas()->getPixelsWide(), 768);

    // The array order that the other tests rely on: 0 and 1 are the bottom pieces, 2 and 3 the
    // middle, 4 and 5 the top, 6 the magic bangs. A negative z puts a piece behind the body.
    struct Piece {
        HairLevel level;
        bool right;
        int z;
    } pieces[] = {{HairLevelBottom, false, 5},      {HairLevelBottom, true, -5},
                  {HairLevelMiddle, false, 100},    {HairLevelMiddle, true, 100},
                  {HairLevelTop, false, 150},       {HairLevelTop, true, 150},
                  {HairLevelMagicBangs, false, 200}};
    ASSERT_EQ(model_->getHairArray()->count(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        HairSprite* piece = model_->getHair(i);
        EXPECT_EQ(piece->hairLevel, pieces[i].level) << i;
        EXPECT_EQ(piece->isRight, pieces[i].right) << i;
        EXPECT_EQ(piece->getZOrder(), pieces[i].z) << i;
        EXPECT_EQ(piece->getParent(), model_) << i;
        // The magic bangs exist from the start but stay hidden until a style is given to them.
        EXPECT_EQ(piece->isVisible(), i < 6) << i;
        if (i < 6) {
            EXPECT_EQ(piece->getPosition(), Point(216.6f, 1028.2f)) << i;
            EXPECT_EQ(piece->hairType, 1) << i;
            EXPECT_EQ(piece->lengthIdx, 4) << i;
            EXPECT_EQ(hairColour(piece), (stage::Color3B{231, 172, 0})) << i;
        }
    }
    EXPECT_TRUE(model_->getHair(6)->getPosition().fuzzyEquals({214.6f, 863.2f}, 1e-4f));
    // Just the two bottom pieces are partners; cutting, growing, restyling and blinking one of
    // them acts on both.
    EXPECT_EQ(model_->getHair(0)->partner, model_->getHair(1));
    EXPECT_EQ(model_->getHair(1)->partner, model_->getHair(0));
    for (size_t i = 2; i < 7; ++i) EXPECT_EQ(model_->getHair(i)->partner, nullptr) << i;
}

TEST_F(ModelSpriteTest, HairColourFollowsTheSkin) {
    const stage::Color3B want[] = {{231, 172, 0}, {170, 81, 58}, {76, 33, 0}};
    // The model starts with skin 0 and ignores a change to the skin it has, so 0 comes last, when
    // it is a real change.
    for (int skin : {1, 2, 0}) {
        model_->refreshSkin(static_cast<ModelSkin>(skin));
        EXPECT_EQ(model_->getHairDefaultColor(), want[skin]);
        EXPECT_EQ(hairColour(model_->getHair(3)), want[skin]);
    }
}

TEST_F(ModelSpriteTest, NaturalLayersReloadEveryTimeMadeUpOnesOnce) {
    // An unrelated picture used as a marker: if it is still on the sprite after a refresh, the
    // refresh did nothing; if it is gone, the picture was applied again.
    stage::Texture2D* stray = stage::TextureCache::getInstance()->addImage("mosp_hd_0.png");
    stage::Sprite* lips = model_->getLipglossSprite();
    lips->setTexture(stray);
    model_->refreshLipglossIdx(0);
    EXPECT_TRUE(shows(lips, "mosp_lg_0_0.png")) << "index 0 is applied again";
    model_->refreshLipglossIdx(3);
    EXPECT_TRUE(shows(lips, "mosp_lg_3.png"));
    lips->setTexture(stray);
    model_->refreshLipglossIdx(3);
    EXPECT_EQ(lips->getTexture(), stray) << "the same variant does nothing";
    EXPECT_EQ(model_->getLipglossSprite(), lips) << "the layer sprite is kept";
}

TEST_F(ModelSpriteTest, OptionalLayersAppearAtTheirPlaceAndGoAtZero) {
    // Holds the calls as functions so that one loop can take each optional layer through the same
    // steps: 0 on a bare model, variant 2, then back to 0.
    struct Layer {
        std::function<void(int)> refresh;
        std::function<stage::Sprite*()> sprite;
        std::function<int()> idx;
        const char* picture;
        Point position, anchor;
        int z;
    };
    ModelSprite* m = model_;
    const Layer layers[] = {
        {[m](int i) { m->refreshNecklaceIdx(i); },
         [m] { return m->getNecklaceSprite(); },
         [m] { return m->getNecklaceIdx(); },
         "mosp_nl_2.png",
         {220.5f, 326},
         {0.5f, 0.5f},
         8},
        {[m](int i) { m->refreshRougeIdx(i); },
         [m] { return m->getRougeSprite(); },
         [m] { return m->getRougeIdx(); },
         "mosp_rouge_2.png",
         {216.5f, 571},
         {0.5f, 0.5f},
         35},
        {[m](int i) { m->refreshEyeshadowIdx(i); },
         [m] { return m->getEyeshadowSprite(); },
         [m] { return m->getEyeshadowIdx(); },
         "mosp_es_2.png",
         {216.2f, 590},
         {0.5f, 0.5f},
         40},
        {[m](int i) { m->refreshEyelashIdx(i); },
         [m] { return m->getEyelashSprite(); },
         [m] { return m->getEyelashIdx(); },
         "mosp_el_2.png",
         {216.5f, 594.5f},
         {0.5f, 0.5f},
         50},
        {[m](int i) { m->refreshEarringIdx(i); },
         [m] { return m->getEarringSprite(); },
         [m] { return m->getEarringIdx(); },
         "mosp_er_2.png",
         {220.5f, 600},
         {0.5f, 1},
         110},
        {[m](int i) { m->refreshHatIdx(i); },
         [m] { return m->getHatSprite(); },
         [m] { return m->getHatIdx(); },
         "mosp_hat_2.png",
         {218, 740},
         {0.5f, 0.5f},
         250},
    };
    for (const Layer& layer : layers) {
        // Going to 0 without a layer must be harmless and must not make an empty sprite.
        layer.refresh(0);
        EXPECT_EQ(layer.sprite(), nullptr) << layer.picture << ": 0 creates nothing";
        layer.refresh(2);
        stage::Sprite* s = layer.sprite();
        ASSERT_NE(s, nullptr) << layer.picture;
        EXPECT_TRUE(shows(s, layer.picture));
        EXPECT_EQ(s->getPosition(), layer.position) << layer.picture;
        EXPECT_EQ(s->getAnchorPoint(), layer.anchor) << layer.picture;
        EXPECT_EQ(s->getZOrder(), layer.z) << layer.picture;
        EXPECT_EQ(layer.idx(), 2);
        layer.refresh(0);
        EXPECT_EQ(layer.sprite(), nullptr) << layer.picture;
        EXPECT_EQ(s->getParent(), nullptr) << layer.picture << " left the model";
        EXPECT_EQ(layer.idx(), 0);
    }
}

TEST_F(ModelSpriteTest, SkinChangeKeepsMakeUpAndReplacesTheNaturalLook) {
    const stage::Color3B dyedBefore = hairColour(model_->getHair(0));
    model_->refreshSkin(ModelSkinFair);
    EXPECT_EQ(hairColour(model_->getHair(0)), dyedBefore);

    // A colour that no skin gives. It would be overwritten if the refresh for the same skin did
    // any work on the hair.
    model_->getHair(0)->updateColorWithoutDye({1, 2, 3});
    model_->refreshSkin(ModelSkinFair);
    EXPECT_EQ(hairColour(model_->getHair(0)), (stage::Color3B{1, 2, 3}))
        << "the same skin redoes nothing, not even the hair colour";

    model_->refreshLipglossIdx(4);
    model_->refreshPupilIdx(2);
    // Lips and pupils were chosen and keep their variants; the eyebrows are still at 0, so they
    // change to the picture for skin 2.
    model_->refreshSkin(ModelSkinDark);
    EXPECT_TRUE(shows(model_, "mosp_skin_2.png"));
    EXPECT_TRUE(shows(model_->getLipglossSprite(), "mosp_lg_4.png"));
    EXPECT_TRUE(shows(model_->getEyebrowSprite(), "mosp_eb_0_2.png"));
    EXPECT_TRUE(boneShows("pupil_0", "mosp_pupil_2.png"));
    EXPECT_TRUE(boneShows("eyeskin_01", "mosp_eyeskin1_2.png"));
    EXPECT_TRUE(boneShows("eyelash_0", "mosp_eyelash_2.png"));
    EXPECT_EQ(hairColour(model_->getHair(0)), (stage::Color3B{76, 33, 0}));

    // Back at 0 the lips follow the skin again, so the next change brings mosp_lg_0_1.
    model_->refreshLipglossIdx(0);
    model_->refreshSkin(ModelSkinTan);
    EXPECT_TRUE(shows(model_->getLipglossSprite(), "mosp_lg_0_1.png"));
}

TEST_F(ModelSpriteTest, EyesHoldStillUnderEyeShadowAndEyelashes) {
    // The steps run in order on one model, each from the state the last one left. Eye shadow and
    // eyelashes each hold the eyes still: in the fifth step the lashes go, but shadow 3 keeps
    // "stop", and "act" returns once both are at 0.
    struct Step {
        std::function<void()> act;
        const char* movement;
    } steps[] = {
        {[this] { model_->refreshEyeshadowIdx(2); }, "stop"},
        {[this] { model_->refreshEyeshadowIdx(0); }, "act"},
        {[this] { model_->setDefaultEyelashWithCopymode(); }, "stop"},
        {[this] { model_->refreshEyeshadowIdx(3); }, "stop"},
        {[this] { model_->refreshEyelashIdx(0); }, "stop"},
        {[this] { model_->refreshEyeshadowIdx(0); }, "act"},
        {[this] { model_->stopEyeAction(); }, "setup"},
        {[this] { model_->switchEyeAction(); }, "act"},
    };
    int n = 0;
    for (const Step& step : steps) {
        step.act();
        // Lets the animation run a little, so the check sees the movement that lasts and not just
        // the one set at the call.
        advance(0.1);
        EXPECT_EQ(movement(), step.movement) << "step " << n++;
    }
    EXPECT_EQ(model_->getEyelashIdx(), 0);
}

TEST_F(ModelSpriteTest, CuttingTheBottomTakesItsPartnerTheMiddleGoesAlone) {
    model_->hairCut(model_->getHair(0));
    EXPECT_EQ(model_->getHair(0)->lengthIdx, 3);
    EXPECT_EQ(model_->getHair(1)->lengthIdx, 3);
    // After the first hair operation both bottom pieces sit behind the body.
    EXPECT_EQ(model_->getHair(0)->getZOrder(), -5);
    model_->hairCut(model_->getHair(2));
    // The middle pieces have no partner: piece 2 is now at length 3 while piece 3 stays at 4.
    EXPECT_EQ(model_->getHair(2)->lengthIdx, 3);
    EXPECT_EQ(model_->getHair(3)->lengthIdx, 4);
    // Asked through the right piece this time; the pairing works from either side, and both go
    // from 3 back to 4.
    model_->hairGrow(model_->getHair(1));
    EXPECT_EQ(model_->getHair(0)->lengthIdx, 4);
    EXPECT_EQ(model_->getHair(1)->lengthIdx, 4);
}

TEST_F(ModelSpriteTest, RestyleReordersThePieces) {
    // The cases share one model, so the z order must also come back: the top piece goes to 105 for
    // type 6 and returns to 150 for type 9, and the bottom pair goes to 9 for type 7 and back
    // behind the body for type 2.
    struct Case {
        size_t piece;
        int type, z;
    } cases[] = {{4, 6, 105}, {4, 9, 150}, {0, 7, 9}, {0, 2, -5}, {2, 8, 100}};
    for (const Case& c : cases) {
        model_->hairChange(model_->getHair(c.piece), c.type);
        EXPECT_EQ(model_->getHair(c.piece)->getZOrder(), c.z) << c.piece << " type " << c.type;
        // The partner is restyled along with piece 0 and must take the same z order.
        if (c.piece == 0) {
            EXPECT_EQ(model_->getHair(1)->getZOrder(), c.z);
        }
    }
}

TEST_F(ModelSpriteTest, MagicBangsReplaceTheTopPieces) {
    HairSprite* bangs = model_->getHair(6);
    HairSprite* topLeft = model_->getHair(4);
    HairSprite* topRight = model_->getHair(5);
    const size_t before = model_->getChildrenCount();

    // A null piece addresses the magic bangs: a style above 0 shows them in place of the top
    // pieces, and 0 takes them off.
    model_->hairChange(nullptr, 2);
    EXPECT_TRUE(bangs->isVisible());
    EXPECT_EQ(bangs->hairType, 2);
    EXPECT_FALSE(topLeft->isVisible());
    EXPECT_FALSE(topRight->isVisible());
    EXPECT_EQ(model_->getChildrenCount(), before + 1) << "the sparkle";

    model_->hairChange(nullptr, 0);
    EXPECT_FALSE(bangs->isVisible());
    EXPECT_TRUE(topLeft->isVisible());
    EXPECT_TRUE(topRight->isVisible());

    model_->hairChange(nullptr, 3);
    // Giving the bangs piece itself an ordinary style ends the magic bangs. The style goes to both
    // top pieces instead, which come back into view.
    model_->hairChange(bangs, 7);
    EXPECT_FALSE(bangs->isVisible());
    EXPECT_TRUE(topLeft->isVisible());
    EXPECT_EQ(topLeft->hairType, 7);
    EXPECT_EQ(topRight->hairType, 7);
}

TEST_F(ModelSpriteTest, SelectionFindsTheFrontPieceAndSkipsTheBangsForCutting) {
    // A point on the top left piece. With false as the second argument the search passes over the
    // magic bangs, with true they can be picked.
    const Point crown{150, 950};
    model_->updateSelHair(crown, false);
    EXPECT_EQ(model_->selectedHair, model_->getHair(4));
    EXPECT_TRUE(model_->getHair(4)->tipSelected);
    // A point off the hair clears the selection and stops the old piece's tip.
    model_->updateSelHair({600, 950}, false);
    EXPECT_EQ(model_->selectedHair, nullptr);
    EXPECT_FALSE(model_->getHair(4)->tipSelected);

    // Bottom pieces blink together.
    model_->updateSelHair({-20, 300}, false);
    EXPECT_EQ(model_->selectedHair, model_->getHair(0));
    EXPECT_TRUE(model_->getHair(1)->tipSelected);
    model_->clearSelHair();
    EXPECT_FALSE(model_->getHair(1)->tipSelected);

    model_->hairChange(nullptr, 1);
    const Point fringe{217, 780};
    model_->updateSelHair(fringe, true);
    EXPECT_EQ(model_->selectedHair, model_->getHair(6));
    model_->updateSelHair(fringe, false);
    // What lies behind the fringe is left open here; the rule is that the bangs are not chosen.
    EXPECT_NE(model_->selectedHair, model_->getHair(6));
}

TEST_F(ModelSpriteTest, PixelQueries) {
    // Despite its name the query answers for whatever the princess draws at the point, so dress
    // and face count as well as hair.
    EXPECT_TRUE(model_->isInHairByPoint({217, 300})) << "the dress";
    EXPECT_TRUE(model_->isInHairByPoint({217, 600})) << "the face";
    EXPECT_FALSE(model_->isInHairByPoint({-150, 300}));
    EXPECT_FALSE(model_->isInHairByPoint({217, 1100}));

    // On undyed hair the colour comes back opaque and golden: red above green, with next to no
    // blue.
    const stage::Color4F hair = model_->getTouchPsInHairColor({100, 850}, model_->getHair(4));
    EXPECT_FLOAT_EQ(hair.a, 1.0f);
    EXPECT_GT(hair.r, hair.g);
    EXPECT_LT(hair.b, 0.1f);
    const stage::Color4F none = model_->getTouchPsInHairColor({400, 950}, model_->getHair(4));
    EXPECT_EQ(none, (stage::Color4F{0, 0, 0, 0})) << "outside the piece's box";

    auto* marker = stage::Sprite::create("mosp_hd_0.png");
    model_->addChild(marker, 300);
    marker->setPosition(217, 300);
    // The sprite goes in hidden and comes out visible: the query leaves it shown whatever its
    // state was, so a caller who wants it hidden must hide it again.
    marker->setVisible(false);
    EXPECT_TRUE(model_->isInHairBySprite(marker));
    EXPECT_TRUE(marker->isVisible());
    marker->setPosition(-150, 300);
    EXPECT_FALSE(model_->isInHairBySprite(marker)) << "the sprite itself does not count";
}

// The hit tests answer from the pictures' alpha where they can; drawing the
// node into the probe must give the same answers, over undyed, mirrored, dyed
// and blinking pieces and the whole princess, edges and overlaps included.
TEST_F(ModelSpriteTest, HitTestsFromPicturesAgreeWithDrawing) {
    // The reference answer: moves the node by -p so that what it draws at p falls on the single
    // pixel of the target, reads the alpha there and puts the node back. For a piece at (216.6,
    // 1028.2) and p = (100, 900) the node is drawn at (116.6, 128.2). The point is in the
    // coordinates of the node's parent.
    auto drawn = [](stage::Node* node, Point p) {
        auto* probe = stage::RenderTexture::create(1, 1);
        const Point home = node->getPosition();
        probe->beginWithClear(0, 0, 0, 0);
        node->setPosition(home - p);
        probe->drawNode(node);
        probe->end();
        node->setPosition(home);
        return gltest::pixelAt(probe, 0, 0).a;
    };
    // Builds a mixed state: a dyed middle piece, undyed ones, a top piece with its tip blinking,
    // and the magic bangs.
    model_->refreshPen(false, {200, 30, 30}, false);
    model_->recordBrush(world({0, 500}) + Point(1, 1), world({0, 500}));
    model_->recordBrush(world({0, 500}), world({120, 560}));
    advance(0.2);
    // Makes sure that the sample holds both kinds, a piece showing its dyed texture and one
    // showing its plain picture.
    ASSERT_TRUE(model_->getHair(2)->isShowingDye());
    ASSERT_FALSE(model_->getHair(5)->isShowingDye());
    model_->getHair(4)->selectTip(true, false);
    advance(0.3);
    model_->hairChange(nullptr, 4);
    advance(2);  // the sparkle is gone: the princess is pictures only
    // The bangs had hidden this piece; showing it again gives an overlap to test. Its twin, piece
    // 5, stays hidden and is not sampled below.
    model_->getHair(4)->setVisible(true);
    uint8_t alpha = 0;
    // The probe must be able to answer from the pictures here. If it could not, the comparison
    // below would set drawing against drawing and prove nothing.
    ASSERT_TRUE(AlphaProbe::drawnAlpha(model_->getHair(2), {50, 500}, alpha)) << "no drawing";
    ASSERT_TRUE(AlphaProbe::drawnAlpha(model_, world({50, 500}), alpha)) << "no drawing";
    int checked = 0, hits = 0;
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 6u}) {
        HairSprite* piece = model_->getHair(i);
        const stage::Rect box = piece->getBoundingBox();
        // The grid starts 3 units outside the box, so misses beyond the edges are covered, and its
        // broken steps make the points fall at varying places within a pixel.
        for (float y = box.getMinY() - 3; y <= box.getMaxY() + 3; y += 23.5f)
            for (float x = box.getMinX() - 3; x <= box.getMaxX() + 3; x += 17.25f) {
                const uint8_t a = drawn(piece, {x, y});
                // A hit is an alpha above 50. At 50 and 51 a rounding difference of one could
                // change the answer, so those points are left out; 49 must miss and 52 must hit.
                if (a == 50 || a == 51) continue;  // a rounding step from the line
                EXPECT_EQ(isTouchedWithPixels({x, y}, piece, model_->getPixelProbe()), a > 50)
                    << "piece " << i << " at " << x << "," << y << " drawn alpha " << int(a);
                ++checked;
                hits += a > 50;
            }
    }
    for (float y = -10; y < 1100; y += 41)
        for (float x = -80; x < 520; x += 29) {
            // The whole model is drawn in world coordinates, while the query below takes the same
            // point in the model's own.
            const uint8_t a = drawn(model_, world({x, y}));
            if (a == 50 || a == 51) continue;
            EXPECT_EQ(model_->isInHairByPoint({x, y}), a > 50) << "model at " << x << "," << y;
        }
    // These floors keep the loops from passing on a nearly empty sample or on misses alone.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(hits, 300);
}

// A play that never dyes holds no canvas for it (3.5 MB at the design size).
TEST_F(ModelSpriteTest, TheDyeCanvasIsMadeByTheFirstStrokeThatPaints) {
    // Asked through hasDyeCanvas(), because getDyeCanvas() would create the canvas and spoil the
    // test.
    EXPECT_FALSE(model_->hasDyeCanvas());
    // Recolouring without any dye must manage without a canvas.
    model_->updateAllHairColor();
    model_->refreshPen(false, {255, 0, 0}, false);
    // A move of half a unit each way is about 0.7 units long, which counts as no stroke.
    model_->recordBrush({300, 600}, {300.5f, 600.5f});
    EXPECT_FALSE(model_->hasDyeCanvas()) << "too short to paint";
    model_->recordBrush({300, 600}, {310, 600});
    ASSERT_TRUE(model_->hasDyeCanvas());
    EXPECT_EQ(model_->getDyeCanvas()->getPixelsWide(), 768);
    // Painted on the stroke, still clear 100 units above it: a new canvas starts out empty.
    EXPECT_GT(gltest::pixelAt(model_->getDyeCanvas(), 305, 600).a, 200);
    EXPECT_EQ(gltest::pixelAt(model_->getDyeCanvas(), 305, 700).a, 0);
}

TEST_F(ModelSpriteTest, TooShortStrokePaintsNothingAndSchedulesNothing) {
    model_->refreshPen(false, {255, 0, 0}, false);
    EXPECT_EQ(model_->penMode, 1);
    const size_t before = model_->numberOfRunningActions();
    model_->recordBrush({300, 600}, {300.5f, 600.5f});
    EXPECT_EQ(model_->numberOfRunningActions(), before);
    // No stroke has painted yet, so the getter makes an empty canvas here and the alpha is 0.
    EXPECT_EQ(gltest::pixelAt(model_->getDyeCanvas(), 300, 600).a, 0);
    model_->recordBrush({300, 600}, {310, 600});
    // The added action is the pending update of the hair; the canvas itself is painted at once,
    // without time passing.
    EXPECT_EQ(model_->numberOfRunningActions(), before + 1);
    EXPECT_GT(gltest::pixelAt(model_->getDyeCanvas(), 305, 600).a, 200);
}

TEST_F(ModelSpriteTest, NarrowOrMissingBrushStillAdvances) {
    model_->refreshPen(false, {0, 0, 255}, false);
    // The brush is 24 units wide at full scale, and 24 * 0.05 = 1.2. A stroke is filled by
    // stepping along it, so a tiny or zero width must still give a step that moves on; the test is
    // that both calls return.
    model_->getBrush()->setScale(0.05f);  // 1.2 units wide
    model_->recordBrush({100, 100}, {160, 100});
    model_->getBrush()->setTextureRect(stage::Rect());  // no picture: width 0
    model_->recordBrush({100, 200}, {160, 200});
    // No time has passed, so the update scheduled by each of the two strokes is still waiting.
    EXPECT_EQ(model_->numberOfRunningActions(), 2u);
}

// Undyed hair of the fair skin: nearly no blue, and green above 60 percent of red. The default
// (231, 172, 0) passes with 1720 > 1386; the tan skin's (170, 81, 58) fails with 810 < 1020.
bool golden(stage::Color4B c) {
    return c.a > 250 && c.b < 40 && c.r > c.g && c.g * 10 > c.r * 6;
}
// Red must be more than twice green and blue, so undyed golden hair fails: 231 is less than 2 *
// 172.
bool red(stage::Color4B c) {
    return c.a > 250 && c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}

TEST_F(ModelSpriteTest, DyeColoursOnlyTheHairUnderTheStroke) {
    stage::Image* before = drawScene();
    model_->refreshPen(false, {255, 0, 0}, false);
    // These are points of the model; world() turns them into the coordinates that strokes use.
    const Point from{-60, 600}, to{260, 600};
    model_->recordBrush(world(from) + Point(1, 1), world(from));
    model_->recordBrush(world(from), world(to));
    // The update is scheduled, so the hair shows the new colour only after some time has passed.
    advance(0.2);
    stage::Image* after = drawScene();
    int hair = 0, face = 0;
    // Sorts the points by their colour before the stroke. Points that are neither golden nor
    // clearly bluish, such as dark edges, are left out because they could belong to either group.
    for (float x = from.x; x <= to.x; x += 4) {
        const stage::Color4B was = pixelAt(before, {x, 600});
        const stage::Color4B now = pixelAt(after, {x, 600});
        if (golden(was)) {
            ++hair;
            EXPECT_TRUE(red(now)) << "hair at x " << x;
        } else if (was.b > 100) {  // skin, eye whites, irises
            ++face;
            EXPECT_TRUE(near(now, was, 2)) << "not hair at x " << x;
        }
    }
    // Both groups must have been met, or the loop would have checked nothing on one side.
    EXPECT_GT(hair, 10);
    EXPECT_GT(face, 10);
    const Point away{-20, 300};
    EXPECT_TRUE(golden(pixelAt(before, away)));
    EXPECT_TRUE(near(pixelAt(after, away), pixelAt(before, away), 2)) << "hair off the stroke";
    // drawScene() hands over a reference, so the test gives both images back.
    before->release();
    after->release();
}

// The hair redoes only what each stroke touched; what it shows must be what
// composing every piece whole would show, also for pieces hidden meanwhile.
TEST_F(ModelSpriteTest, PartlyRedoneHairEqualsHairComposedWhole) {
    // A dab of one unit at the start and then the long stroke, both given in points of the model.
    auto stroke = [this](Point a, Point b) {
        model_->recordBrush(world(a) + Point(1, 1), world(a));
        model_->recordBrush(world(a), world(b));
    };
    model_->updateAllHairColor();  // composed where she stands now
    // Each edge of the changed rectangle falls on dyed hair.
    model_->refreshPen(false, {30, 200, 90}, false);
    stroke({-25, 520}, {455, 520});
    stroke({-20, 150}, {-20, 760});
    advance(0.2);
    model_->hairChange(nullptr, 2);  // the bangs hide the top pieces
    model_->refreshPen(true, {1, 1, 1}, false);
    // Crosses the crown while the top pieces are hidden, so they have to catch up with this dye
    // when they come back.
    stroke({0, 900}, {430, 820});
    model_->refreshPen(false, {}, true);
    // The third argument of refreshPen() makes the pen an eraser, so a region that loses its dye
    // is covered as well.
    stroke({100, 300}, {120, 700});
    advance(0.05);
    // Comes 0.05 s after the erasing stroke, so the changed areas of both must be kept until the
    // hair is redone.
    stroke({300, 980}, {310, 400});  // before the last update ran
    advance(0.2);
    // Brings the top pieces back before the pictures are taken, since they are compared too.
    model_->hairChange(nullptr, 0);

    // The six results are copied first, because the second loop composes the pieces whole into the
    // same textures.
    std::vector<stage::Image*> partly;
    for (size_t i = 0; i < 6; ++i)
        partly.push_back(model_->getHair(i)->getColorTexture()->newImage());
    for (size_t i = 0; i < 6; ++i)
        model_->getHair(i)->updateColorRender(model_->getHairDefaultColor(),
                                              model_->getDyeCanvas());
    for (size_t i = 0; i < 6; ++i) {
        stage::Image* whole = model_->getHair(i)->getColorTexture()->newImage();
        // Equal lengths are asserted before the byte loop, which indexes both images by the length
        // of one.
        ASSERT_EQ(whole->getDataLen(), partly[i]->getDataLen());
        size_t differ = 0;
        for (size_t k = 0; k < whole->getDataLen(); ++k)
            if (whole->getData()[k] != partly[i]->getData()[k]) ++differ;
        // Not one byte may differ; a tolerance could hide a seam at the edge of a redone area.
        EXPECT_EQ(differ, 0u) << "piece " << i;
        whole->release();
        partly[i]->release();
    }
}

TEST_F(ModelSpriteTest, EraserClearsTheDye) {
    // With true as the first argument the mode is 2, a pen of many colours.
    model_->refreshPen(true, {255, 0, 0}, false);
    EXPECT_EQ(model_->penMode, 2);
    model_->recordBrush({100, 500}, {200, 500});
    ASSERT_GT(gltest::pixelAt(model_->getDyeCanvas(), 150, 500).a, 0);
    model_->refreshPen(true, {}, true);
    // The eraser sets the mode back to 1 although the first argument is still true.
    EXPECT_EQ(model_->penMode, 1);
    // Runs 50 units past both ends of the painted stroke, so the point read below is well inside
    // it.
    model_->recordBrush({50, 500}, {250, 500});
    // A trace of up to 2 in 255 is accepted as erased.
    EXPECT_LE(gltest::pixelAt(model_->getDyeCanvas(), 150, 500).a, 2);
}

TEST_F(ModelSpriteTest, PenFollowsTheFingerOnlyWhileShown) {
    model_->showOrHiddenPen(true, {300, 300});  // no pen yet: nothing
    model_->refreshPen(false, {20, 200, 20}, false);
    stage::Sprite* pen = model_->getPen();
    ASSERT_NE(pen, nullptr);
    // Refreshing creates the pen, but it joins the model only when shown; until then the model
    // holds it without a parent.
    EXPECT_EQ(pen->getParent(), nullptr);
    EXPECT_FLOAT_EQ(pen->getRotation(), -135);
    model_->showOrHiddenPen(true, world({100, 400}));
    EXPECT_EQ(pen->getParent(), model_);
    EXPECT_EQ(pen->getZOrder(), 801);
    // The finger's position is given in world coordinates and the pen is placed in the model's
    // own.
    EXPECT_EQ(pen->getPosition(), Point(100, 400));
    model_->recordBrush(world({100, 400}), world({120, 420}));
    // A stroke takes the shown pen along to its end point.
    EXPECT_EQ(pen->getPosition(), Point(120, 420));
    model_->showOrHiddenPen(false, {});
    EXPECT_EQ(pen->getParent(), nullptr);
    model_->refreshPen(true, {1, 1, 1}, false);
    EXPECT_NE(model_->getPen(), nullptr);
    // The pen is fetched again because the refresh may have replaced the sprite that the old
    // pointer names.
    EXPECT_FLOAT_EQ(model_->getPen()->getRotation(), -45);
    EXPECT_EQ(model_->getBrush()->getMulticolorMode(), 1);
}

TEST_F(ModelSpriteTest, OnlyTheDressChecksTheHeaddresses) {
    // Adding does not check the place, so the ornament is accepted although nothing of the
    // princess is behind it.
    model_->addHeaddressIdx(1, {-150, 500});  // hanging in the air
    ASSERT_EQ(model_->getHeaddressArray()->count(), 1u);
    model_->refreshHatIdx(2);
    model_->refreshEarringIdx(1);
    EXPECT_EQ(model_->getHeaddressArray()->count(), 1u);
    // A new dress can take away what an ornament was resting on, so this change drops those that
    // touch nothing; hat and earrings leave them alone.
    model_->refreshClothesIdx(3);
    EXPECT_TRUE(shows(model_->getClothesSprite(), "mosp_colthes_3.png"));
    EXPECT_EQ(model_->getHeaddressArray()->count(), 0u);
}

TEST_F(ModelSpriteTest, HairOnlyViewKeepsHairHatAndHeaddresses) {
    model_->refreshHatIdx(1);
    model_->refreshRougeIdx(2);
    model_->addHeaddressIdx(2, {150, 950});
    model_->magicStart();
    // The body is the model's own picture, so it is hidden by opacity: hiding the node would take
    // its children, the hair among them, with it.
    EXPECT_EQ(model_->getOpacity(), 0);
    EXPECT_TRUE(model_->getHatSprite()->isVisible());
    EXPECT_TRUE(model_->getHeaddressArray()->at<HeadDressSprite>(0)->isVisible());
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(model_->getHair(i)->isVisible());
    // Layers that are children of the model are switched off one by one instead.
    const stage::Node* hidden[] = {model_->getEyeArmature(), model_->getLipglossSprite(),
                                   model_->getEyebrowSprite(), model_->getRougeSprite(),
                                   model_->getClothesSprite()};
    for (const stage::Node* layer : hidden) EXPECT_FALSE(layer->isVisible());
    // The same point counts as covered by the dress in the pixel query test, so an alpha of 0
    // shows that body and dress are both gone.
    EXPECT_EQ(drawnAt({217, 300}).a, 0) << "no dress, no body";
    model_->magicEnd();
    EXPECT_EQ(model_->getOpacity(), 255);
    EXPECT_TRUE(model_->getRougeSprite()->isVisible());
    EXPECT_TRUE(model_->getClothesSprite()->isVisible());
}

}  // namespace
