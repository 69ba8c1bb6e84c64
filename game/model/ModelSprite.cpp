/*
 * Builds the princess from one body picture plus child sprites and an eye armature, and remembers
 * a variant index for each layer so that most repeated refreshes end early. Creation makes the
 * pixel probe and the hair first, then applies the skin and the first dress. A skin change
 * repaints the body, whatever still shows its natural look, the eyelid parts and finally the hair
 * colour. Eye make-up also decides which eye movement plays. Layer sprites are held through the
 * child list, while the members marked as retained are released by the destructor.
 */
#include "game/model/ModelSprite.h"

#include <cfloat>

#include "engine/base/StringFormat.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/Bone.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/AlphaProbe.h"
#include "game/model/ColorSprite.h"

using stage::Point;

// Where a layer sits and which pictures it shows. `natural` is the pattern of
// index 0 of an always-present layer, numbered (0, skin).
struct ModelSprite::Layer {
    const char* pattern;
    // Null where index 0 does not depend on the skin; layerFile then uses `pattern` for every
    // index.
    const char* natural;
    Point position;
    Point anchor;
    int z;
};

namespace {

using Layer = ModelSprite::Layer;

// The anchor is the middle of the picture's bottom edge, so a dress of any size stands on the
// body's lower edge at x 250.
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
    // Taken from the new texture, so the rectangle does not stay at the size of the previous
    // variant or at the empty one left by a missing picture.
    sprite->setTextureRect(stage::Rect(0, 0, size.width, size.height));
}

// For kLipgloss with the tan skin, index 0 gives "mosp_lg_0_1.png" and index 3 gives
// "mosp_lg_3.png". kDress has no natural pattern, so its index 0 gives "mosp_colthes_0.png" on any
// skin.
std::string layerFile(const Layer& layer, int idx, ModelSkin skin) {
    if (idx == 0 && layer.natural) return stage::format(layer.natural, 0, static_cast<int>(skin));
    return stage::format(layer.pattern, idx);
}

}  // namespace

const Point ModelSprite::kHeaddressMarker{FLT_MAX, FLT_MAX};

// --- creation ------------------------------------------------------------------

ModelSprite* ModelSprite::createWithSkin(ModelSkin skin) {
    // The destructor checks each member before using it, so it can also run on a model whose init
    // failed. A finished model is autoreleased: the caller must add it to a parent or retain it.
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
    // One pixel is enough, as hit tests and colour queries ask about a single point at a time.
    pixelProbe = stage::RenderTexture::create(1, 1);
    if (pixelProbe) pixelProbe->retain();
    // Must come before refreshSkin, whose last step colours the hair pieces and does nothing
    // without the array.
    initHairArray();
    refreshSkin(skin);
    // clothesIdx starts at -1, so index 0 counts as a change here and the first dress is made.
    refreshClothesIdx(0);
    return true;
}

// --- skin ------------------------------------------------------------------------

void ModelSprite::refreshSkin(ModelSkin skin) {
    if (skin == skinType) return;
    // Stored before the calls below, because the natural file names and the default hair colour
    // are both read from skinType.
    skinType = skin;
    changeSkin();
    // Index 0 has a picture per skin and must be loaded again. A chosen variant, say lip gloss 3,
    // stays as it is.
    if (!lipglossSprite || lipglossIdx == 0) refreshLipglossIdx(0);
    if (!eyebrowSprite || eyebrowIdx == 0) refreshEyebrowIdx(0);
    if (!eyeArmature || pupilIdx == 0) refreshPupilIdx(0);
    // Comes after the pupil step, which creates the eye armature on first use; without it there
    // are no bones to change.
    changeEyeSkin(skin);
    updateAllHairColor();
}

void ModelSprite::changeSkin() {
    showPicture(this, stage::format("mosp_skin_%i.png", static_cast<int>(skinType)));
}

// The lids and lashes are bones of the eye armature, so they change as bone displays instead of
// layers. Anchors are fractions of the picture and may lie outside it: y 1.0396825 puts the pivot
// slightly above the top edge.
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
    // Without the armature, the bone or the picture, the call ends before touching the bone's
    // display.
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
    // Starts without a picture; the caller must follow with showPicture. The returned pointer is
    // not retained separately, so it is valid only while the sprite stays a child.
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
    // Stored before loading, so a missing picture still counts as the current variant.
    stored = idx;
    if (!sprite) sprite = makeLayerSprite(layer);
    showPicture(sprite, layerFile(layer, idx, skinType));
}

void ModelSprite::refreshOptionalLayer(const Layer& layer, int idx, int32_t& stored,
                                       stage::Sprite*& sprite) {
    // Both -1 and 0 mean nothing is worn. A first call with 0 only moves the index from -1 to 0,
    // as there is no sprite to remove.
    if (idx == stored) return;
    stored = idx;
    if (idx != 0) {
        if (!sprite) sprite = makeLayerSprite(layer);
        showPicture(sprite, layerFile(layer, idx, skinType));
    } else if (sprite) {
        removeChild(sprite, true);
        // The child list held the sprite, so the pointer must not outlive the removal; null also
        // makes the next variant build a new one.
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
    // The same rule as refreshAlwaysLayer, but the picture goes onto a bone: index 0 on the dark
    // skin gives "mosp_pupil_0_2.png".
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
    // The flag keeps a successful registration from being repeated and tells the destructor to
    // undo it.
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
    // Must follow the layer refresh, since it reads the stored indexes. Taking the shadow off
    // while lashes are on keeps "stop"; with both at 0 the eyes return to "act".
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
    // Playing the same movement again would restart it, for instance in the middle of a blink.
    if (animation->getCurrentMovementID() == wanted) return;
    animation->play(wanted, -1, -1, -1, 10000);
}

void ModelSprite::stopEyeAction() {
    if (eyeArmature) eyeArmature->getAnimation()->play("setup", -1, -1, -1, 10000);
}

// --- hair-only view ------------------------------------------------------------------

void ModelSprite::setLayersVisible(bool visible) {
    // Layers not worn are null and skipped. What is not listed, such as the hair pieces, keeps its
    // own visibility.
    stage::Node* layers[] = {eyeArmature,     lipglossSprite, eyebrowSprite,
                             eyeshadowSprite, eyelashSprite,  earringSprite,
                             necklaceSprite,  rougeSprite,    clothesSprite};
    for (stage::Node* layer : layers)
        if (layer) layer->setVisible(visible);
}

void ModelSprite::magicStart() {
    // Only the body picture should vanish. Hiding the node itself would take its children, the
    // hair included, with it.
    setOpacity(0);
    setLayersVisible(false);
}

void ModelSprite::magicEnd() {
    setOpacity(255);
    setLayersVisible(true);
}
