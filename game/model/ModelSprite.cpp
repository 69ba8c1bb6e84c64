#include "game/model/ModelSprite.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/Bone.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/AlphaProbe.h"
#include "game/model/ColorSprite.h"
#include "game/model/HairSprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/PixelQueries.h"

using stage::Point;

// Where a layer sits and which pictures it shows. `natural` is the pattern of
// index 0 of an always-present layer, numbered (0, skin).
struct ModelSprite::Layer {
    const char* pattern;
    const char* natural;
    Point position;
    Point anchor;
    int z;
};

namespace {

using Layer = ModelSprite::Layer;

const Layer kDress{"mosp_colthes_%i.png", nullptr, {250, 0}, {0.5f, 0}, 1};
const Layer kNecklace{"mosp_nl_%i.png", nullptr, {220.5f, 326}, {0.5f, 0.5f}, 8};
const Layer kLipgloss{"mosp_lg_%i.png", "mosp_lg_%i_%i.png", {218, 484}, {0.5f, 0.5f}, 10};
const Layer kEyebrow{"mosp_eb_%i.png", "mosp_eb_%i_%i.png", {216, 678}, {0.5f, 0.5f}, 20};
const Layer kRouge{"mosp_rouge_%i.png", nullptr, {216.5f, 571}, {0.5f, 0.5f}, 35};
const Layer kEyeshadow{"mosp_es_%i.png", nullptr, {216.2f, 590}, {0.5f, 0.5f}, 40};
const Layer kEyelash{"mosp_el_%i.png", nullptr, {216.5f, 594.5f}, {0.5f, 0.5f}, 50};
const Layer kEarring{"mosp_er_%i.png", nullptr, {220.5f, 600}, {0.5f, 1}, 110};
const Layer kHat{"mosp_hat_%i.png", nullptr, {218, 740}, {0.5f, 0.5f}, 250};

const char* const kEyeFile = "eye_model55.ExportJson";
const char* const kEyeName = "eye_model55";
const Point kEyePosition{218, 608};
constexpr int kEyeZ = 30;
const Point kPupilAnchor{0.08564815f, 0.8220339f};

const Point kHairHang{216.6f, 1028.2f};
const Point kBangsHang{216.6f - 2, 1028.2f - 165};

constexpr int kMagicBangsEffectZ = 201;
constexpr int kHeaddressZ = 300;
constexpr int kHeaddressTipZ = 800;
constexpr int kPenZ = 801;

bool isEmpty(const stage::Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}

// Shows a picture on a layer sprite through the texture cache, the whole
// picture as its rectangle. A missing picture (logged by the cache) leaves the
// layer empty rather than showing the previous variant under a new index.
void showPicture(stage::Sprite* sprite, const std::string& file) {
    stage::Texture2D* tex = stage::TextureCache::getInstance()->addImage(file);
    if (!tex) {
        sprite->setTextureRect(stage::Rect());
        return;
    }
    sprite->setTexture(tex);
    const stage::Size size = tex->getContentSize();
    sprite->setTextureRect(stage::Rect(0, 0, size.width, size.height));
}

std::string layerFile(const Layer& layer, int idx, ModelSkin skin) {
    if (idx == 0 && layer.natural) return stage::format(layer.natural, 0, static_cast<int>(skin));
    return stage::format(layer.pattern, idx);
}

}  // namespace

const Point ModelSprite::kHeaddressMarker{FLT_MAX, FLT_MAX};

// --- creation ------------------------------------------------------------------

ModelSprite* ModelSprite::createWithSkin(ModelSkin skin) {
    auto* model = new ModelSprite();
    if (!model->initWithSkin(skin)) {
        delete model;
        return nullptr;
    }
    model->autorelease();
    return model;
}

ModelSprite::~ModelSprite() {
    // The hint's last step calls back into the model; a model dropped without
    // a clean-up must not leave it running.
    if (headdressTip) headdressTip->stopAllActions();
    if (hairArray) hairArray->release();
    if (pixelProbe) pixelProbe->release();
    if (dyeCanvas) dyeCanvas->release();
    if (brush) brush->release();
    if (pen) pen->release();
    if (headdressArray) headdressArray->release();
    if (eyeDataRegistered)
        stage::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kEyeFile);
}

bool ModelSprite::initWithSkin(ModelSkin skin) {
    // The body draws as a plain sprite: hit tests of the whole model can be
    // answered from the pictures' alpha while nothing else is in the tree.
    static const bool known = (AlphaProbe::registerQuadSprite<ModelSprite>(), true);
    (void)known;
    if (!Sprite::init()) return false;
    pixelProbe = stage::RenderTexture::create(1, 1);
    if (pixelProbe) pixelProbe->retain();
    initHairArray();
    refreshSkin(skin);
    refreshClothesIdx(0);
    return true;
}

// --- skin ------------------------------------------------------------------------

void ModelSprite::refreshSkin(ModelSkin skin) {
    if (skin == skinType) return;
    skinType = skin;
    changeSkin();
    if (!lipglossSprite || lipglossIdx == 0) refreshLipglossIdx(0);
    if (!eyebrowSprite || eyebrowIdx == 0) refreshEyebrowIdx(0);
    if (!eyeArmature || pupilIdx == 0) refreshPupilIdx(0);
    changeEyeSkin(skin);
    updateAllHairColor();
}

void ModelSprite::changeSkin() {
    showPicture(this, stage::format("mosp_skin_%i.png", static_cast<int>(skinType)));
}

void ModelSprite::changeEyeSkin(ModelSkin skin) {
    const int s = static_cast<int>(skin);
    setBoneDisplay("eyeskin_01", stage::format("mosp_eyeskin1_%i.png", s),
                   Point(-0.0018796993f, 0.9375f));
    setBoneDisplay("eyeskin_02", stage::format("mosp_eyeskin2_%i.png", s),
                   Point(-0.02189781f, 1.0396825f));
    setBoneDisplay("eyelash_0", stage::format("mosp_eyelash_%i.png", s), Point(0, 1));
}

void ModelSprite::setBoneDisplay(const char* boneName, const std::string& file,
                                 const Point& anchor) {
    stage::Bone* bone = eyeArmature ? eyeArmature->getBone(boneName) : nullptr;
    if (!bone) return;
    stage::Sprite* display = stage::Sprite::create(file);
    if (!display) return;
    display->setAnchorPoint(anchor);
    display->setPosition(0, 0);
    bone->addDisplay(display, 0);
}

// --- layers ----------------------------------------------------------------------

stage::Sprite* ModelSprite::makeLayerSprite(const Layer& layer) {
    stage::Sprite* sprite = stage::Sprite::create();
    sprite->setPosition(layer.position);
    sprite->setAnchorPoint(layer.anchor);
    addChild(sprite, layer.z);
    return sprite;
}

void ModelSprite::refreshAlwaysLayer(const Layer& layer, int idx, int32_t& stored,
                                     stage::Sprite*& sprite) {
    // Index 0 follows the skin, so it is applied every time.
    if (idx != 0 && idx == stored) return;
    stored = idx;
    if (!sprite) sprite = makeLayerSprite(layer);
    showPicture(sprite, layerFile(layer, idx, skinType));
}

void ModelSprite::refreshOptionalLayer(const Layer& layer, int idx, int32_t& stored,
                                       stage::Sprite*& sprite) {
    if (idx == stored) return;
    stored = idx;
    if (idx != 0) {
        if (!sprite) sprite = makeLayerSprite(layer);
        showPicture(sprite, layerFile(layer, idx, skinType));
    } else if (sprite) {
        removeChild(sprite, true);
        sprite = nullptr;
    }
}

void ModelSprite::refreshLipglossIdx(int idx) {
    refreshAlwaysLayer(kLipgloss, idx, lipglossIdx, lipglossSprite);
}

void ModelSprite::refreshEyebrowIdx(int idx) {
    refreshAlwaysLayer(kEyebrow, idx, eyebrowIdx, eyebrowSprite);
}

void ModelSprite::refreshPupilIdx(int idx) {
    if (idx != 0 && idx == pupilIdx) return;
    pupilIdx = idx;
    if (!eyeArmature) createEyes();
    const std::string file =
        idx == 0 ? stage::format("mosp_pupil_%i_%i.png", 0, static_cast<int>(skinType))
                 : stage::format("mosp_pupil_%i.png", idx);
    setBoneDisplay("pupil_0", file, kPupilAnchor);
}

void ModelSprite::createEyes() {
    auto* data = stage::ArmatureDataManager::getInstance();
    if (!eyeDataRegistered) eyeDataRegistered = data->addArmatureFileInfo(kEyeFile);
    eyeArmature = stage::Armature::create(kEyeName);
    if (!eyeArmature) return;
    eyeArmature->setAnchorPoint(Point(0.5f, 0.5f));
    eyeArmature->setPosition(kEyePosition);
    switchEyeAction();
    addChild(eyeArmature, kEyeZ);
}

void ModelSprite::refreshClothesIdx(int idx) {
    if (idx == clothesIdx) return;
    clothesIdx = idx;
    if (!clothesSprite) clothesSprite = makeLayerSprite(kDress);
    showPicture(clothesSprite, layerFile(kDress, idx, skinType));
    checkAndRemoveHeadDress();
}

void ModelSprite::refreshEyeshadowIdx(int idx) {
    refreshOptionalLayer(kEyeshadow, idx, eyeshadowIdx, eyeshadowSprite);
    switchEyeAction();
}

void ModelSprite::refreshEyelashIdx(int idx) {
    refreshOptionalLayer(kEyelash, idx, eyelashIdx, eyelashSprite);
    switchEyeAction();
}

void ModelSprite::refreshHatIdx(int idx) {
    refreshOptionalLayer(kHat, idx, hatIdx, hatSprite);
}

void ModelSprite::refreshEarringIdx(int idx) {
    refreshOptionalLayer(kEarring, idx, earringIdx, earringSprite);
}

void ModelSprite::refreshNecklaceIdx(int idx) {
    refreshOptionalLayer(kNecklace, idx, necklaceIdx, necklaceSprite);
}

void ModelSprite::refreshRougeIdx(int idx) {
    refreshOptionalLayer(kRouge, idx, rougeIdx, rougeSprite);
}

void ModelSprite::setDefaultEyelashWithCopymode() {
    refreshEyelashIdx(1);
}

// --- eyes ------------------------------------------------------------------------

void ModelSprite::switchEyeAction() {
    if (!eyeArmature) return;
    const char* wanted = (eyeshadowIdx > 0 || eyelashIdx > 0) ? "stop" : "act";
    stage::ArmatureAnimation* animation = eyeArmature->getAnimation();
    if (animation->getCurrentMovementID() == wanted) return;
    animation->play(wanted, -1, -1, -1, 10000);
}

void ModelSprite::stopEyeAction() {
    if (eyeArmature) eyeArmature->getAnimation()->play("setup", -1, -1, -1, 10000);
}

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
    static const Piece kPieces[] = {
        {HairLevelBottom, false, 5},  {HairLevelBottom, true, -5}, {HairLevelMiddle, false, 100},
        {HairLevelMiddle, true, 100}, {HairLevelTop, false, 150},  {HairLevelTop, true, 150},
    };
    if (hairArray) hairArray->release();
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
        const int t = piece->hairType;
        if (piece->hairLevel == HairLevelTop)
            reorderChild(piece, (t == 6 || t == 8 || t == 10) ? 105 : 150);
        else if (piece->hairLevel == HairLevelBottom)
            reorderChild(piece, (t == 6 || t == 7 || t == 8 || t == 10) ? 9 : -5);
    }
}

bool ModelSprite::hitTest(const Point& point, stage::Node* node) {
    return isTouchedWithPixels(point, node, pixelProbe);
}

void ModelSprite::updateSelHair(const Point& point, bool includeMagicBangs) {
    if (hairArray) {
        for (size_t i = hairArray->count(); i-- > 0;) {
            HairSprite* piece = getHair(i);
            if (!piece->isVisible()) continue;
            if (piece->hairLevel == HairLevelMagicBangs && !includeMagicBangs) continue;
            if (!hitTest(point, piece)) continue;
            if (piece == selectedHair) return;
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
    updateAllHairColor();
    checkAndRemoveHeadDress();
}

bool ModelSprite::isInHairByPoint(const Point& point) {
    return hitTest(convertToWorldSpace(point), this);
}

bool ModelSprite::isInHairBySprite(stage::Node* sprite) {
    if (!sprite) return false;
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
    dyeChanged = stage::Rect();
}

void ModelSprite::noteDyeChanged(const stage::Rect& worldRect) {
    dyeChanged = isEmpty(dyeChanged) ? worldRect : dyeChanged.unionWithRect(worldRect);
    dyeBounds = isEmpty(dyeBounds) ? worldRect : dyeBounds.unionWithRect(worldRect);
}

// --- dye pen -----------------------------------------------------------------------

void ModelSprite::refreshPen(bool isSpray, const stage::Color3B& colour, bool isEraser) {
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
        if (brush) brush->setBlendFunc(stage::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
        pen = stage::Sprite::create("tdv_clear.png");
        penMode = 1;
    } else if (isSpray) {
        if (brush) {
            brush->showDesignatingColor(colour);
            brush->bindCurIsMulticolor();
        }
        pen = stage::Sprite::create("tsv_penFb.png");
        if (pen) {
            pen->setAnchorPoint(Point(0.5f, 0.75f));
            pen->setRotation(-45);
            if (auto* mist = stage::ParticleSystem::create("penwu.plist")) {
                mist->setPositionType(stage::ParticlePositionType::Grouped);
                mist->setPosition(40, pen->getBoundingBox().size.height - 40);
                pen->addChild(mist, -1);
            }
        }
        penMode = 2;
    } else {
        if (brush) brush->showDesignatingColor(colour);
        pen = stage::Sprite::create("tsv_pen.png");
        if (pen) {
            if (ColorSprite* tip = ColorSprite::create("tsv_pen_col.png")) {
                tip->showDesignatingColor(colour);
                const stage::Size penSize = pen->getBoundingBox().size;
                const float tipHeight = tip->getBoundingBox().size.height;
                tip->setPosition(penSize.width * 0.5f, penSize.height - tipHeight * 0.5f);
                pen->addChild(tip, 1);
            }
            pen->setAnchorPoint(Point(0.5f, 0.75f));
            pen->setRotation(-135);
        }
        penMode = 1;
    }
    if (brush) brush->retain();
    if (pen) pen->retain();
}

void ModelSprite::showOrHiddenPen(bool show, const Point& worldPoint) {
    if (!pen) return;
    if (show) {
        pen->setPosition(convertToNodeSpace(worldPoint));
        if (!pen->getParent()) addChild(pen, kPenZ);
    } else if (pen->getParent() == this) {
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
    if (d <= 1) return;
    if (brush && getDyeCanvas()) {
        const Point origin = stage::Director::getInstance()->getVisibleOrigin();
        dyeCanvas->begin();
        const int steps = static_cast<int>(d);
        for (int i = 0; i < steps;) {
            const Point stamp = from + (to - from) * (static_cast<float>(i) / d);
            brush->radomMultiColorWithBind();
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
    runAction(stage::Sequence::create(stage::DelayTime::create(0.1f),
                                      stage::CallFunc::create([this] { updateAllHairColor(); })));
}

// --- hair-only view ------------------------------------------------------------------

void ModelSprite::setLayersVisible(bool visible) {
    stage::Node* layers[] = {eyeArmature,     lipglossSprite, eyebrowSprite,
                             eyeshadowSprite, eyelashSprite,  earringSprite,
                             necklaceSprite,  rougeSprite,    clothesSprite};
    for (stage::Node* layer : layers)
        if (layer) layer->setVisible(visible);
}

void ModelSprite::magicStart() {
    setOpacity(0);
    setLayersVisible(false);
}

void ModelSprite::magicEnd() {
    setOpacity(255);
    setLayersVisible(true);
}

// --- headdresses -------------------------------------------------------------------

void ModelSprite::addHeaddressIdx(int headdressIdx, const Point& point) {
    Point at = point;
    if (point == kHeaddressMarker) {
        const auto r1 = static_cast<unsigned>(lrand48());
        const auto r2 = static_cast<unsigned>(lrand48());
        at = Point(static_cast<float>(90 + r1 % 259), static_cast<float>(780 + r2 % 81));
    }
    HeadDressSprite* headdress = HeadDressSprite::create(headdressIdx);
    if (!headdress) {
        stage::log("ModelSprite: no headdress %d", headdressIdx);
        return;
    }
    headdress->setPosition(at);
    addChild(headdress, kHeaddressZ);

    if (!headdressArray) {
        headdressArray = stage::Array::createWithCapacity(kMaxHeaddresses);
        headdressArray->retain();
        headdressTip = stage::Sprite::create("mosp_hdTip.png");
        if (headdressTip) {
            headdressTip->setAnchorPoint(Point(0, 1));
            headdressTip->setPosition(at);
            addChild(headdressTip, kHeaddressTipZ);
            headdressTip->runAction(stage::Sequence::create(
                stage::DelayTime::create(0.5f), stage::MoveBy::create(0.5f, Point(-50, 0)),
                stage::MoveBy::create(1, Point(100, 0)), stage::MoveBy::create(1, Point(-100, 0)),
                stage::CallFunc::create([this] { removeHdTouchTip(); })));
        }
    }
    if (headdressArray->count() >= kMaxHeaddresses)
        removeHeadDress(headdressArray->at<HeadDressSprite>(0));
    headdressArray->addObject(headdress);
}

HeadDressSprite* ModelSprite::getTouchedHeaddress(const Point& point) {
    if (!headdressArray) return nullptr;
    for (size_t i = headdressArray->count(); i-- > 0;) {
        auto* headdress = headdressArray->at<HeadDressSprite>(i);
        if (headdress->getBoundingBox().containsPoint(point)) {
            removeHdTouchTip();
            return headdress;
        }
    }
    return nullptr;
}

void ModelSprite::removeHeadDress(HeadDressSprite* headdress) {
    if (!headdress) return;
    // Out of the list at once: a fading ornament no longer counts.
    if (headdressArray) headdressArray->removeObject(headdress);
    headdress->stopAllActions();
    headdress->runAction(
        stage::Sequence::create(stage::FadeTo::create(0.5f, 0), stage::RemoveSelf::create(true)));
}

void ModelSprite::checkAndRemoveHeadDress() {
    if (!headdressArray) return;
    std::vector<HeadDressSprite*> newestFirst;
    for (size_t i = headdressArray->count(); i-- > 0;)
        newestFirst.push_back(headdressArray->at<HeadDressSprite>(i));
    for (HeadDressSprite* headdress : newestFirst)
        if (!isInHairBySprite(headdress)) removeHeadDress(headdress);
}

void ModelSprite::removeHdTouchTip() {
    if (!headdressTip) return;
    headdressTip->removeFromParentAndCleanup(true);
    headdressTip = nullptr;
}
