/*
 * Uses the tools on a real play view and checks what changes on the model: hair pieces, dye, face,
 * clothes and headdresses. Hand tools go the whole way, from turning the shelf's page and raising
 * the icon to dragging its tip onto a hair piece and releasing. List tools are driven through the
 * shelf's panel callbacks instead. Hair is compared as snapshots taken before and after, so a
 * change to the wrong piece is noticed as well. The animations decide when a change may appear,
 * which makes the waits part of each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayViewFixture.h"
#include "engine/gl_support.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/HairSprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolsScrollView.h"

using stage::Point;

namespace {

// What a child can see of one hair piece.
struct PieceLook {
    int type;
    int length;
    int visible;
    // Memberwise equality is what lets whole snapshots be compared with a single check.
    bool operator==(const PieceLook&) const = default;
};

// Copies values in the order of the model's hair array, so entry i of a snapshot always describes
// piece i, and indexOf can be used on it.
std::vector<PieceLook> hairLook(ModelSprite* model) {
    std::vector<PieceLook> look;
    for (size_t i = 0; i < model->getHairArray()->count(); ++i) {
        HairSprite* p = model->getHair(i);
        look.push_back({p->hairType, p->lengthIdx, p->isVisible()});
    }
    return look;
}

size_t indexOf(ModelSprite* model, HairSprite* piece) {
    for (size_t i = 0; i < model->getHairArray()->count(); ++i)
        if (model->getHair(i) == piece) return i;
    return SIZE_MAX;
}

class ToolUseTest : public PlayViewTest {
protected:
    void SetUp() override {
        PlayViewTest::SetUp();
        freshView();
    }
    // A new free-play view in place of the last, past the shelf's intro.
    void freshView() {
        if (view_) view_->removeFromParent();
        makeView(-1);
        // The shelf and model pointers are fetched again for every view, because the old ones
        // belong to the view just removed.
        advance(2.5);
        shelf = view_->getToolShelf();
        model = view_->getModel();
    }
    ToolIconSprite* icon(ToolsType type) {
        for (ToolIconSprite* i : shelf->icons())
            if (i->getToolType() == type) return i;
        ADD_FAILURE() << "no icon for tool " << type;
        return nullptr;
    }
    // Turns the shelf to the icon's page and taps it: a hand tool rises.
    ToolIconSprite* raise(ToolsType type) {
        ToolIconSprite* i = icon(type);
        const float w = shelf->getBackground()->getContentSize().width;
        const int page = static_cast<int>(i->getHomePos().x / w) + 1;
        // Turns one page forward at a time and never back, which suits a fresh view that starts on
        // page 1.
        while (shelf->getCurPage() < page) {
            shelf->adjustScrollView(-1, false);
            advance(0.3);
        }
        tap(shelf->getPageContainer()->convertToWorldSpace(i->getHomePos()));
        // Long enough for the icon to rise and finish rocking, so its position and bounds are
        // steady when the finger's point is worked out from them.
        advance(1.3);
        return i;
    }
    // A model-space point where the dragged tool's tip selects `piece`.
    Point pointOn(HairSprite* piece, bool includeMagicBangs) {
        const stage::Rect r = piece->getBoundingBox();
        // Pieces overlap, so the centre of a piece's box may select another one. This tries up to
        // 35 points, starting near the middle, and asks the model itself which piece each would
        // select.
        for (float fy : {0.6f, 0.5f, 0.7f, 0.4f, 0.8f, 0.9f, 0.3f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const Point p{r.getMinX() + r.size.width * fx, r.getMinY() + r.size.height * fy};
                model->updateSelHair(p, includeMagicBangs);
                HairSprite* hit = model->getSelectedHair();
                // Clears the selection after each try, so that the search leaves nothing selected
                // on the model.
                model->clearSelHair();
                if (hit == piece) return p;
            }
        ADD_FAILURE() << "no point selects the piece";
        return r.center();
    }
    // The finger's world point that puts the raised tool's tip on a model point.
    Point fingerFor(ToolIconSprite* i, Point tip) {
        // Works backwards from the tip. A dragged tool floats a quarter of its height above the
        // finger, and its tip is offset from its position. For a tip at (200, 900), an offset of
        // (-10, 5) and a height of 20, the finger goes to (210, 890).
        const Point tipOffset = i->getTouchPs() - i->getPosition();
        const Point above{0, i->getBoundingBox().size.height * 0.25f};
        return worldOf(tip - tipOffset - above);
    }
    // Drags the raised tool to `finger` and holds it there (not yet released).
    void holdAt(Point finger) {
        // Touches down 6 units away, so that the move to the real point is an actual movement.
        touchDown(finger + Point{6, 6});
        advance(1.0 / 60);
        touchMove(finger);
        advance(1.0 / 60);
    }
    HairSprite* bottomPiece() {
        for (size_t i = 0; i < model->getHairArray()->count(); ++i) {
            HairSprite* p = model->getHair(i);
            if (p->hairLevel == HairLevelBottom && p->isVisible()) return p;
        }
        ADD_FAILURE() << "no bottom piece";
        return model->getHair(0);
    }
    // Uses a hand tool on a piece up to the release; returns the touched piece.
    // A tool already raised is picked up again without a new tap.
    HairSprite* dropOn(ToolsType type, HairSprite* piece) {
        ToolIconSprite* i = icon(type);
        if (!i->isSelected() || shelf->getCurIcon() != i) i = raise(type);
        // Clamps and combs may also select the magic bangs; the scissors and the bottle may not.
        // The search has to use the same rule as the tool, or it could find a point that selects
        // something else in use.
        const bool bangs = type >= ToolsTypeClamp1;
        const Point finger = fingerFor(i, pointOn(piece, bangs));
        holdAt(finger);
        // Read while the tool is still held, because this is the piece that the release will act
        // on.
        HairSprite* touched = model->getSelectedHair();
        touchUp(finger);
        return touched;
    }

    ToolsScrollView* shelf = nullptr;
    ModelSprite* model = nullptr;
};

const ToolsType kHandTools[] = {ToolsTypeScissors, ToolsTypeGrowth, ToolsTypeClamp1,
                                ToolsTypeClamp2,   ToolsTypeClamp3, ToolsTypeClamp4,
                                ToolsTypeClamp5,   ToolsTypeComb1,  ToolsTypeComb2,
                                ToolsTypeComb3,    ToolsTypeComb4};

TEST_F(ToolUseTest, EachHandToolChangesTheTouchedPieceAndItsPartnerOnly) {
    for (ToolsType type : kHandTools) {
        SCOPED_TRACE(type);
        freshView();
        HairSprite* piece = bottomPiece();
        // Cutting first leaves the piece one step short. The snapshot comes after it, so the cut
        // is not taken for the tool's work.
        if (type == ToolsTypeGrowth) model->hairCut(piece);  // room to grow
        const std::vector<PieceLook> before = hairLook(model);
        HairSprite* touched = dropOn(type, piece);
        ASSERT_EQ(touched, piece);
        advance(0.3);
        EXPECT_EQ(hairLook(model), before) << "the change waits for the animation's end";
        // Scissors, clamps and combs cross the piece for 0.8 s before it changes.
        advance(0.6);
        // After 0.9 s in all, the tools that cross the hair must still have changed nothing. The
        // bottle follows its own timing and is left out of this check.
        if (type != ToolsTypeGrowth) {
            EXPECT_EQ(hairLook(model), before) << "still crossing";
        }
        advance(1.9);
        // Starts from the old look and alters only the piece and its partner, if it has one, so a
        // change anywhere else fails the comparison. Scissors take one length step off and the
        // bottle adds one. The others set the hair type to the tool's number less 2, so the first
        // clamp, type 4, gives hair type 2.
        std::vector<PieceLook> expected = before;
        for (HairSprite* p : {piece, piece->partner}) {
            if (!p) continue;
            PieceLook& e = expected[indexOf(model, p)];
            if (type == ToolsTypeScissors)
                e.length = before[indexOf(model, p)].length - 1;
            else if (type == ToolsTypeGrowth)
                e.length = before[indexOf(model, p)].length + 1;
            else
                e.type = type - 2;
        }
        EXPECT_EQ(hairLook(model), expected);
        // Raised again on the shelf, ready for the next touch.
        ToolIconSprite* i = icon(type);
        // The icon must be back in the page container at its raised place, and the animation
        // pieces must be gone from the model.
        EXPECT_EQ(i->getParent(), shelf->getPageContainer());
        EXPECT_EQ(i->getPosition(), i->getSelOrginPs());
        EXPECT_FALSE(shelf->isDragging());
        EXPECT_EQ(model->getChildByTag(ToolsScrollView::kToolAnimationTag), nullptr);
        EXPECT_EQ(model->getChildByTag(ToolsScrollView::kToolFrontJawTag), nullptr);
    }
}

TEST_F(ToolUseTest, AToolReleasedOffTheHairChangesNothingAndIsNoUse) {
    const std::vector<PieceLook> before = hairLook(model);
    ToolIconSprite* i = raise(ToolsTypeScissors);
    // Drag across the hair, end beside the model.
    holdAt(fingerFor(i, pointOn(bottomPiece(), false)));
    // A point to the left of the model. The selection made on the way across the hair has to be
    // dropped here, or the release would still use it.
    const Point off = worldOf({-150, 900});
    touchMove(off);
    advance(1.0 / 60);
    EXPECT_EQ(model->getSelectedHair(), nullptr);
    touchUp(off);
    advance(2);
    EXPECT_EQ(hairLook(model), before);
    EXPECT_EQ(shelf->getApplyCount(), 0);
    EXPECT_FALSE(shelf->isDragging());
}

TEST_F(ToolUseTest, EveryThirdUsePraisesWhenTheToolFliesBack) {
    audio().clearCalls();
    for (int use = 1; use <= 4; ++use) {
        SCOPED_TRACE(use);
        EXPECT_NE(dropOn(ToolsTypeComb1, bottomPiece()), nullptr);
        // The count runs 1, 2, 3 and stays at 3 until the next use, which starts again at 1. The
        // praise belongs to the third use and is heard once the tool has flown back.
        EXPECT_EQ(shelf->getApplyCount(), use == 4 ? 1 : use);
        advance(2.5);
        EXPECT_EQ(timesPlayed("Random:001"), use >= 3 ? 1u : 0u);
    }
    EXPECT_EQ(shelf->getApplyCount(), 1);
}

TEST_F(ToolUseTest, DoneDuringAnAnimationKeepsTheLookAsItWas) {
    for (ToolsType type : kHandTools) {
        SCOPED_TRACE(type);
        freshView();
        // Keeps the model alive for the comparison after Done, whatever the view does with it.
        stage::RefPtr<ModelSprite> keep(model);
        HairSprite* piece = bottomPiece();
        if (type == ToolsTypeGrowth) model->hairCut(piece);
        dropOn(type, piece);
        // Stops 0.4 s in, halfway through the 0.8 s crossing. The further 0.9 s goes well past the
        // moment when the change would have come, so a late change or sound would be caught.
        advance(0.4);
        const std::vector<PieceLook> atDone = hairLook(model);
        view_->freeModeDone();
        audio().clearCalls();
        advance(0.9);
        EXPECT_EQ(hairLook(model), atDone);
        EXPECT_FALSE(played("Common:scissors"));
        EXPECT_FALSE(played("Common:straightener02"));
    }
}

TEST_F(ToolUseTest, PenPaintsAlongTheStrokeAndTheEraserClearsIt) {
    stage::RenderTexture* dye = model->getDyeCanvas();
    const Point from = worldOf({120, 900}), to = worldOf({300, 900});
    // A point 150 units above the stroke, used to show that paint stays near the line.
    const Point mid = (from + to) * 0.5f, away = worldOf({200, 1050});
    auto alphaAt = [&](Point p) {
        return gltest::pixelAt(dye, static_cast<int>(p.x), static_cast<int>(p.y)).a;
    };
    shelf->callBackForTDVClicked(ToolsTypePen, 3, {200, 30, 40});
    ASSERT_TRUE(shelf->isPenMode());
    drag(from, to, 0.3, 12);
    advance(0.2);
    EXPECT_GT(alphaAt(mid), 200);
    EXPECT_EQ(alphaAt(away), 0);
    const stage::Color4B c = gltest::pixelAt(dye, static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_GT(c.r, c.g);

    // Index 0 is the eraser. The same stroke is repeated over the paint, and an alpha of up to 2
    // is allowed as a remainder.
    shelf->callBackForTDVClicked(ToolsTypePen, 0, stage::Color3B::white());
    drag(from, to, 0.3, 12);
    advance(0.2);
    EXPECT_LE(alphaAt(mid), 2);
}

TEST_F(ToolUseTest, SprayPaintsInEitherRainbowMode) {
    struct Case {
        stage::Color3B marker;
        bool blueish;
    };
    // The colours {1, 1, 1} and {2, 2, 2} are markers that select a rainbow mode, not paint. If
    // painted as they are, no channel would go above 2, far below the 20 checked here.
    for (const Case& c : {Case{{1, 1, 1}, true}, Case{{2, 2, 2}, false}}) {
        SCOPED_TRACE(c.marker.r);
        shelf->callBackForTDVClicked(ToolsTypeSpray, 1, c.marker);
        const Point from = worldOf({120, 900}), to = worldOf({300, 900});
        drag(from, to, 0.3, 12);
        advance(0.2);
        const Point mid = (from + to) * 0.5f;
        const stage::Color4B px = gltest::pixelAt(model->getDyeCanvas(), static_cast<int>(mid.x),
                                                  static_cast<int>(mid.y));
        EXPECT_GT(px.a, 0);
        EXPECT_GT(std::max({px.r, px.g, px.b}), 20) << "the marker colour itself is not painted";
        if (c.blueish)
            EXPECT_GT(px.b, px.r);
        else
            EXPECT_GT(px.r, px.b);
        // Erases along the stroke and 20 units to either side, so that little of the first mode's
        // wider spray is left to affect the second reading.
        shelf->callBackForTDVClicked(ToolsTypeSpray, 0, stage::Color3B::white());
        drag(from, to, 0.3, 12);
        drag(from + Point{0, 20}, to + Point{0, 20}, 0.3, 12);
        drag(from - Point{0, 20}, to - Point{0, 20}, 0.3, 12);
        advance(0.2);
    }
}

TEST_F(ToolUseTest, AListVariantTappedOrDroppedOnTheModelIsApplied) {
    struct Case {
        ToolsType type;
        int idx;
        // A pointer to the matching getter lets one loop check four different parts of the model.
        int (ModelSprite::*get)() const;
    };
    const Case cases[] = {
        {ToolsTypeEyebrow, 3, &ModelSprite::getEyebrowIdx},
        {ToolsTypeRouge, 2, &ModelSprite::getRougeIdx},
        {ToolsTypeClothes, 4, &ModelSprite::getClothesIdx},
        {ToolsTypeNecklace, 5, &ModelSprite::getNecklaceIdx},
    };
    const stage::Size picture{60, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int was = (model->*c.get)();
        // Dropped beside the model: nothing.
        const Point beside = shelf->convertToNodeSpace(worldOf({-200, 600}));
        shelf->callBackForTDVDragEnd(c.type, c.idx, {beside, picture});
        EXPECT_EQ((model->*c.get)(), was);
        // Dropped anywhere on the model: as if tapped.
        const Point on = shelf->convertToNodeSpace(worldOf({200, 300}));
        // The rectangle's origin is its corner, so half of the 60 by 60 picture is subtracted to
        // put its centre on the model point.
        shelf->callBackForTDVDragEnd(c.type, c.idx, {on - Point{30, 30}, picture});
        EXPECT_EQ((model->*c.get)(), c.idx);
        // Moves away from the dropped value, so the tap is seen to have its own effect. It also
        // leaves the eyebrow at 1 for the check after the loop.
        shelf->callBackForTDVClicked(c.type, 1, stage::Color3B::white());
        EXPECT_EQ((model->*c.get)(), 1);
    }
    // An index past the list is ignored.
    shelf->callBackForTDVClicked(ToolsTypeEyebrow, 999, stage::Color3B::white());
    EXPECT_EQ(model->getEyebrowIdx(), 1);
    EXPECT_TRUE(logged("no variant 999"));
}

TEST_F(ToolUseTest, AHeaddressDroppedOnTheHairLandsWhereDropped) {
    const stage::Size picture{40, 40};
    const Point onHair = shelf->convertToNodeSpace(worldOf(kOnHair));
    shelf->callBackForTDVStart(ToolsTypeHeaddress, 2);
    // Subtracts half of the 40 by 40 picture, so its centre is over the hair. The headdress must
    // then sit at that point in the model's own space.
    shelf->callBackForTDVDragEnd(ToolsTypeHeaddress, 2, {onHair - Point{20, 20}, picture});
    ASSERT_EQ(model->getHeaddressArray()->count(), 1u);
    HeadDressSprite* hd = model->getHeaddressArray()->at<HeadDressSprite>(0);
    EXPECT_NEAR(hd->getPosition().x, kOnHair.x, 0.5f);
    EXPECT_NEAR(hd->getPosition().y, kOnHair.y, 0.5f);
    const Point beside = shelf->convertToNodeSpace(worldOf({-200, 600}));
    // A drop beside the model must neither add a second headdress nor remove the first.
    shelf->callBackForTDVDragEnd(ToolsTypeHeaddress, 2, {beside, picture});
    EXPECT_EQ(model->getHeaddressArray()->count(), 1u);
}

TEST_F(ToolUseTest, EveryThirdCountedChoiceIsPraised) {
    audio().clearCalls();
    shelf->callBackForTDVClicked(ToolsTypeEyebrow, 0, stage::Color3B::white());  // not counted
    shelf->callBackForTDVClicked(ToolsTypeClothes, 0, stage::Color3B::white());  // counted
    // The second counted choice, after the clothes. The pen colour below is the third: it brings
    // the praise and sets the count back to 0 at once.
    shelf->callBackForTDVClicked(ToolsTypeEyebrow, 2, stage::Color3B::white());
    EXPECT_EQ(timesPlayed("Random:003"), 0u);
    shelf->callBackForTDVClicked(ToolsTypePen, 2, {10, 200, 10});
    EXPECT_EQ(timesPlayed("Random:002"), 1u);
    EXPECT_EQ(shelf->getSelectCount(), 0);
    // The choosing sound goes with every click, including the uncounted one, so four clicks give
    // four.
    EXPECT_EQ(timesPlayed("Common:choose_02"), 4u);
}

}  // namespace
