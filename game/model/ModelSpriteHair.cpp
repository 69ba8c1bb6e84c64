// ModelSprite: the hair pieces (cut, grown, changed, dyed) and the dye pen.
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/ColorSprite.h"
#include "game/model/HairSprite.h"
#include "game/model/ModelSprite.h"
#include "game/model/PixelQueries.h"

using stage::Point;

namespace {

const Point kHairHang{216.6f, 1028.2f};
// 2 units left of and 165 below the other pieces' point, which gives (214.6, 863.2).
const Point kBangsHang{216.6f - 2, 1028.2f - 165};

// One above the magic bangs at 200, so the sparkle draws over them.
constexpr int kMagicBangsEffectZ = 201;
constexpr int kPenZ = 801;

// A default Rect counts as "no dye". noteDyeChanged also needs this test before a union, which
// would otherwise stretch the area to the empty rectangle's origin.
bool isEmpty(const stage::Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}

// The spray can that follows the finger, its mist coming out of the nozzle.
stage::Sprite* makeSprayCan() {
    stage::Sprite* can = stage::Sprite::create("tsv_penFb.png");
    if (!can) return nullptr;
    can->setAnchorPoint(Point(0.5f, 0.75f));
    can->setRotation(-45);
    if (auto* mist = stage::ParticleSystem::create("penwu.plist")) {
        // Grouped particles move along with the can instead of staying behind where they were
        // emitted.
        mist->setPositionType(stage::ParticlePositionType::Grouped);
        // The box is read after the rotation, so this is the height of the tilted can: a 100 by
        // 200 picture at 45 degrees gives about 212, and the mist sits at y 172.
        mist->setPosition(40, can->getBoundingBox().size.height - 40);
        can->addChild(mist, -1);
    }
    return can;
}

// The marker that follows the finger, its tip in the colour it draws.
stage::Sprite* makeMarker(const stage::Color3B& colour) {
    stage::Sprite* marker = stage::Sprite::create("tsv_pen.png");
    if (!marker) return nullptr;
    if (ColorSprite* tip = ColorSprite::create("tsv_pen_col.png")) {
        tip->showDesignatingColor(colour);
        // Measured before the marker is rotated, so the tip is placed in the upright picture. With
        // a marker of 60 by 200 and a tip 30 high, the tip's centre is (30, 185) and its top edge
        // meets the marker's.
        const stage::Size size = marker->getBoundingBox().size;
        const float tipHeight = tip->getBoundingBox().size.height;
        tip->setPosition(size.width * 0.5f, size.height - tipHeight * 0.5f);
        marker->addChild(tip, 1);
    }
    marker->setAnchorPoint(Point(0.5f, 0.75f));
    marker->setRotation(-135);
    return marker;
}

}  // namespace

// --- hair ------------------------------------------------------------------------

HairSprite* ModelSprite::getHair(size_t i) const {
    return hairArray ? hairArray->at<HairSprite>(i) : nullptr;
}

void ModelSprite::initHairArray() {
    struct Piece {
        HairLevel level;
        bool right;
        int z;
    };
    // The order matters: the array is searched from its end, so later pieces win a hit test, and
    // the first two entries are the bottom pair linked below.
    static const Piece kPieces[] = {
        {HairLevelBottom, false, 5},  {HairLevelBottom, true, -5}, {HairLevelMiddle, false, 100},
        {HairLevelMiddle, true, 100}, {HairLevelTop, false, 150},  {HairLevelTop, true, 150},
    };
    if (hairArray) hairArray->release();
    // Six pieces from the table plus the magic bangs.
    hairArray = stage::Array::createWithCapacity(7);
    hairArray->retain();
    for (const Piece& p : kPieces) {
        HairSprite* piece = HairSprite::create(1, p.level, p.right);
        if (!piece) continue;
        piece->setPosition(kHairHang);
        addChild(piece, p.z);
        hairArray->addObject(piece);
    }
    if (HairSprite* bangs = HairSprite::createMagicBangs()) {
        bangs->setPosition(kBangsHang);
        // Hidden until hairChange is called without a piece and with a type other than 0.
        bangs->setVisible(false);
        addChild(bangs, 200);
        hairArray->addObject(bangs);
    }
    HairSprite* bottomLeft = getHair(0);
    HairSprite* bottomRight = getHair(1);
    if (bottomLeft && bottomRight) {
        bottomLeft->partner = bottomRight;
        bottomRight->partner = bottomLeft;
    }
}

void ModelSprite::reorderHair() {
    if (!hairArray) return;
    for (size_t i = hairArray->count(); i-- > 0;) {
        HairSprite* piece = getHair(i);
        // Types 6, 8 and 10 lower the top pieces from 150 to 105, still over the middle ones at
        // 100 but under the earrings at 110. Those types and 7 lift the bottom pieces from -5,
        // behind the body, to 9, over the necklace at 8 and under the lips at 10. Middle pieces
        // and magic bangs keep their place.
        const int t = piece->hairType;
        if (piece->hairLevel == HairLevelTop)
            reorderChild(piece, (t == 6 || t == 8 || t == 10) ? 105 : 150);
        else if (piece->hairLevel == HairLevelBottom)
            reorderChild(piece, (t == 6 || t == 7 || t == 8 || t == 10) ? 9 : -5);
    }
}

// Takes a world point, as isInHairByPoint shows by converting first. All tests share the one pixel
// probe.
bool ModelSprite::hitTest(const Point& point, stage::Node* node) {
    return isTouchedWithPixels(point, node, pixelProbe);
}

void ModelSprite::updateSelHair(const Point& point, bool includeMagicBangs) {
    if (hairArray) {
        // From the end of the array, so the magic bangs are tried first, then top, middle and
        // bottom pieces; where pieces overlap, the one in front is normally found.
        for (size_t i = hairArray->count(); i-- > 0;) {
            HairSprite* piece = getHair(i);
            if (!piece->isVisible()) continue;
            if (piece->hairLevel == HairLevelMagicBangs && !includeMagicBangs) continue;
            if (!hitTest(point, piece)) continue;
            // Still over the same piece: its tip is left alone instead of being switched off and
            // on with every move.
            if (piece == selectedHair) return;
            // Must run before the new piece is stored, because it switches off the old tip and
            // sets selectedHair to null.
            clearSelHair();
            selectedHair = piece;
            piece->selectTip(true, true);
            return;
        }
    }
    clearSelHair();
}

void ModelSprite::clearSelHair() {
    if (!selectedHair) return;
    selectedHair->selectTip(false, true);
    selectedHair = nullptr;
}

void ModelSprite::hairCut(HairSprite* piece) {
    if (!piece) return;
    // The cut comes first, since the z-order depends on the resulting hair type and the colouring
    // on the new picture. Headdresses are checked last, against the finished hair.
    piece->cutHair(true);
    reorderHair();
    updateAllHairColor();
    checkAndRemoveHeadDress();
}

void ModelSprite::hairGrow(HairSprite* piece) {
    if (!piece) return;
    piece->growHair(true);
    reorderHair();
    updateAllHairColor();
    checkAndRemoveHeadDress();
}

void ModelSprite::hairChange(HairSprite* piece, int hairType) {
    if (!hairArray) return;
    // The magic bangs and the top pieces replace each other. Type 0 hides the bangs and shows the
    // top pieces; any other type does the opposite.
    if (!piece) {
        for (size_t i = hairArray->count(); i-- > 0;) {
            HairSprite* p = getHair(i);
            if (p->hairLevel == HairLevelMagicBangs) {
                if (hairType != 0) {
                    p->setVisible(true);
                    p->changeHairType(hairType, true);
                    auto* sparkle = stage::ParticleSystem::create("changeMagicBangs.plist");
                    if (sparkle) {
                        sparkle->setAutoRemoveOnFinish(true);
                        // Read after the type change, so the sparkle is centred on the new bangs,
                        // 100 units up.
                        const stage::Rect box = p->getBoundingBox();
                        sparkle->setPosition(box.center() + Point(0, 100));
                        addChild(sparkle, kMagicBangsEffectZ);
                    }
                } else {
                    p->setVisible(false);
                }
            } else if (p->hairLevel == HairLevelTop) {
                p->setVisible(hairType == 0);
            }
        }
    } else if (piece->hairLevel == HairLevelMagicBangs) {
        // A type applied to the magic bangs goes to the top pieces instead: the bangs disappear
        // and both top pieces return with that type.
        piece->setVisible(false);
        for (size_t i = hairArray->count(); i-- > 0;) {
            HairSprite* p = getHair(i);
            if (p->hairLevel != HairLevelTop) continue;
            p->setVisible(true);
            p->changeHairType(hairType, true);
        }
    } else {
        piece->changeHairType(hairType, true);
    }
    reorderHair();
    // Runs after the visibility changes, because hidden pieces are not coloured.
    updateAllHairColor();
    checkAndRemoveHeadDress();
}

bool ModelSprite::isInHairByPoint(const Point& point) {
    return hitTest(convertToWorldSpace(point), this);
}

bool ModelSprite::isInHairBySprite(stage::Node* sprite) {
    if (!sprite) return false;
    // Hidden during the test, as its own pixels would otherwise count as a hit. Its position is
    // read as a model-space point, so it must be a direct child of the model. It is visible
    // afterwards whatever it was before.
    sprite->setVisible(false);
    const bool hit = isInHairByPoint(sprite->getPosition());
    sprite->setVisible(true);
    return hit;
}

stage::Color4F ModelSprite::getTouchPsInHairColor(const Point& point, HairSprite* piece) {
    if (!piece) return {};
    return stage::Color4F::from(getColorWithTouchedPs(point, piece, pixelProbe));
}

stage::Color3B ModelSprite::getHairDefaultColor() const {
    switch (skinType) {
        case ModelSkinTan:
            return {170, 81, 58};
        case ModelSkinDark:
            return {76, 33, 0};
        // Covers the fair skin and also the state before any skin is applied.
        default:
            return {231, 172, 0};
    }
}

// A piece with no dye on it shows its picture in the hair colour without a
// render pass; one with dye redoes only what the new dye or its own change
// touched. A hidden piece misses the dye, so it composes itself whole when it
// shows again.
void ModelSprite::updateAllHairColor() {
    if (!hairArray) return;
    const stage::Color3B colour = getHairDefaultColor();
    const bool dyed = !isEmpty(dyeChanged);
    // Dye rectangles are kept in world coordinates while a piece's box is in the model's, so the
    // box is converted before comparing.
    const stage::AffineTransform toWorld = nodeToWorldTransform();
    for (size_t i = hairArray->count(); i-- > 0;) {
        HairSprite* piece = getHair(i);
        if (!piece->isVisible()) {
            if (dyed) piece->invalidateColorRender();
        } else if (!isEmpty(dyeBounds) &&
                   toWorld.apply(piece->getBoundingBox()).intersectsRect(dyeBounds)) {
            piece->updateColorRender(colour, dyeCanvas, dyeChanged);
        } else {
            piece->updateColorWithoutDye(colour);
        }
    }
    // Cleared only after the loop: visible pieces have taken the change by now and hidden ones are
    // marked to compose themselves whole.
    dyeChanged = stage::Rect();
}

void ModelSprite::noteDyeChanged(const stage::Rect& worldRect) {
    // Grows to cover all stamps since the last colouring: x 100 to 130 and then 120 to 150 become
    // 100 to 150. dyeBounds grows the same way but is not reset here, and eraser stamps widen it
    // too.
    dyeChanged = isEmpty(dyeChanged) ? worldRect : dyeChanged.unionWithRect(worldRect);
    dyeBounds = isEmpty(dyeBounds) ? worldRect : dyeBounds.unionWithRect(worldRect);
}

// --- dye pen -----------------------------------------------------------------------

void ModelSprite::refreshPen(bool isSpray, const stage::Color3B& colour, bool isEraser) {
    // The tools are built anew on each call, so the old pair is dropped first. The model's own
    // reference keeps the pen alive while it is taken from its parent.
    if (brush) {
        brush->release();
        brush = nullptr;
    }
    if (pen) {
        if (pen->getParent()) pen->removeFromParentAndCleanup(true);
        pen->release();
        pen = nullptr;
    }
    brush = ColorSprite::create(isSpray ? "comm_brushFb.png" : "comm_brush.png");
    if (brush) brush->setScale(1.5f);

    if (isEraser) {
        // Adds no colour and scales what is on the canvas by one minus the brush's alpha: alpha 1
        // clears a pixel, alpha 0.25 leaves three quarters of it.
        if (brush) brush->setBlendFunc(stage::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
        pen = stage::Sprite::create("tdv_clear.png");
        penMode = 1;
    } else if (isSpray) {
        if (brush) {
            brush->showDesignatingColor(colour);
            brush->bindCurIsMulticolor();
        }
        pen = makeSprayCan();
        penMode = 2;
    } else {
        if (brush) brush->showDesignatingColor(colour);
        pen = makeMarker(colour);
        penMode = 1;
    }
    // The brush is never added to the tree and the pen leaves it whenever it is hidden, so both
    // need a reference held here.
    if (brush) brush->retain();
    if (pen) pen->retain();
}

void ModelSprite::showOrHiddenPen(bool show, const Point& worldPoint) {
    if (!pen) return;
    if (show) {
        pen->setPosition(convertToNodeSpace(worldPoint));
        if (!pen->getParent()) addChild(pen, kPenZ);
    } else if (pen->getParent() == this) {
        // Removed without clean-up, so the same pen can be added again at the next touch.
        removeChild(pen, false);
    }
}

stage::RenderTexture* ModelSprite::getDyeCanvas() {
    if (dyeCanvas) return dyeCanvas;
    // Many a play never dyes: the canvas is made with the first stroke.
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    dyeCanvas = stage::RenderTexture::create(static_cast<int>(visible.width),
                                             static_cast<int>(visible.height));
    if (dyeCanvas) dyeCanvas->retain();  // a new render texture starts transparent
    return dyeCanvas;
}

void ModelSprite::recordBrush(const Point& from, const Point& to) {
    if (pen) pen->setPosition(convertToNodeSpace(to));
    const float d = from.distance(to);
    // A move of one unit or less paints nothing and schedules no colouring; it also keeps the
    // division by d below away from zero.
    if (d <= 1) return;
    if (brush && getDyeCanvas()) {
        const Point origin = stage::Director::getInstance()->getVisibleOrigin();
        dyeCanvas->begin();
        const int steps = static_cast<int>(d);
        for (int i = 0; i < steps;) {
            // Stamps run from `from` towards `to`. With d 50 and a brush box 40 wide the step is
            // 10, giving stamps at 0, 10, 20, 30 and 40; the end point is left to the next stroke
            // that starts there.
            const Point stamp = from + (to - from) * (static_cast<float>(i) / d);
            brush->radomMultiColorWithBind();
            // The canvas begins at the visible origin, so that is subtracted: with origin (10, 0),
            // world (110, 60) lands at (100, 60). The stamped box gets it added back, since dye
            // areas are kept in world coordinates.
            brush->setPosition(stamp - origin);
            dyeCanvas->drawNode(brush);
            stage::Rect stamped = brush->getBoundingBox();
            stamped.origin += origin;
            noteDyeChanged(stamped);
            // A brush narrower than four units (or one without a picture)
            // would not advance at a quarter of its width.
            const int next = static_cast<int>(i + 0.25f * brush->getBoundingBox().size.width);
            i = std::max(i + 1, next);
        }
        dyeCanvas->end();
    }
    // The stroke shows on the hair 0.1 seconds later. Strokes made meanwhile add to dyeChanged, so
    // the first update to run handles them together.
    runAction(stage::Sequence::create(stage::DelayTime::create(0.1f),
                                      stage::CallFunc::create([this] { updateAllHairColor(); })));
}
