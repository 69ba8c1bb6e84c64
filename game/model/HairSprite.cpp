/*
 * Shows a hair piece in one of two states: undyed, the node draws the hair picture itself and
 * draw() tints it; dyed, it shows a render texture that compose() has filled. refreshContext loads
 * the pictures and returns to the undyed state, and compose enters the dyed one. The composed
 * fields record the colour and placement of the last composition, so that updateColorRender can
 * redo just a changed rectangle. Style, length and selection changes are passed one step to the
 * partner. A piece must have a hair picture before it can be composed.
 */
#include "game/model/HairSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/AlphaProbe.h"
#include "game/model/ColorSprite.h"

namespace {

// Null for the magic bangs and for an unset level; the callers handle the bangs first and turn any
// other null into an empty name.
const char* levelStem(HairLevel level) {
    switch (level) {
        case HairLevelBottom:
            return "bot";
        case HairLevelMiddle:
            return "mid";
        case HairLevelTop:
            return "top";
        default:
            return nullptr;
    }
}

}  // namespace

std::string HairSprite::hairFileName(HairLevel level, int hairType, int length) {
    if (level == HairLevelMagicBangs) return stage::format("hair_mb_%i.png", hairType);
    const char* stem = levelStem(level);
    return stem ? stage::format("hair_%s%i_%i.png", stem, hairType, length) : std::string();
}

std::string HairSprite::lightFileName(HairLevel level, int hairType, int length) {
    if (level == HairLevelMagicBangs) return stage::format("hair_mb_%ih.png", hairType);
    const char* stem = levelStem(level);
    return stem ? stage::format("hair_%s%ih_%i.png", stem, hairType, length) : std::string();
}

HairSprite* HairSprite::create(int hairType, HairLevel level, bool isRight) {
    auto* piece = new HairSprite();
    if (!piece->initPiece(hairType, level, isRight)) {
        delete piece;
        return nullptr;
    }
    piece->refreshContext();
    piece->setAnchorPoint(isRight ? stage::Point(0, 1) : stage::Point(1, 1));
    piece->autorelease();
    return piece;
}

HairSprite* HairSprite::createMagicBangs() {
    auto* piece = new HairSprite();
    // Type -1 differs from a real style, so the first changeHairType passes its equality test and
    // loads the pictures.
    if (!piece->initPiece(-1, HairLevelMagicBangs, false)) {
        delete piece;
        return nullptr;
    }
    piece->setAnchorPoint(stage::Point(0.5f, 1));
    piece->autorelease();
    return piece;
}

HairSprite::~HairSprite() {
    if (colorSprite) colorSprite->release();
    if (colorTexture) colorTexture->release();
}

bool HairSprite::initPiece(int type, HairLevel level, bool right) {
    // A piece draws a plain quad (its picture or its render texture), so hit
    // tests can answer from the pictures' alpha without drawing.
    static const bool known = (AlphaProbe::registerQuadSprite<HairSprite>(), true);
    (void)known;
    if (!Sprite::init()) return false;
    hairType = type;
    hairLevel = level;
    isRight = right;
    lightSprite = stage::Sprite::create();
    if (!lightSprite) return false;
    lightSprite->setAnchorPoint(stage::Point(0, 0));
    lightSprite->setPosition(0, 0);
    lightSprite->setFlipX(right);
    addChild(lightSprite, 6);
    return true;
}

void HairSprite::refreshContext() {
    const std::string hairFile = hairFileName(hairLevel, hairType, lengthIdx);
    ColorSprite* fresh = hairFile.empty() ? nullptr : ColorSprite::create(hairFile);
    // On failure the earlier picture, render texture and highlight stay as they were.
    if (!fresh) {
        stage::log("HairSprite: no hair picture \"%s\" (level %d, type %d, length %d)",
                   hairFile.c_str(), hairLevel, hairType, lengthIdx);
        return;
    }
    if (colorSprite) colorSprite->release();
    colorSprite = fresh;
    composed = false;
    colorSprite->setFlipX(isRight);
    colorSprite->retain();

    // The render texture for the dyed picture is made when dye first lies
    // on the piece; most pieces never need one.
    if (colorTexture) colorTexture->release();
    // The new picture may differ in size, and makeColorTexture builds a target only while this is
    // null.
    colorTexture = nullptr;
    showPicture();

    const std::string lightFile = lightFileName(hairLevel, hairType, lengthIdx);
    stage::Texture2D* light = stage::TextureCache::getInstance()->addImage(lightFile);
    if (!light) {
        stage::log("HairSprite: no highlight picture \"%s\"", lightFile.c_str());
        // The empty rectangle keeps the previous style's highlight from staying on the new hair.
        lightSprite->setTextureRect(stage::Rect());
        return;
    }
    lightSprite->setTexture(light);
    const stage::Size lightSize = light->getContentSize();
    lightSprite->setTextureRect(stage::Rect(0, 0, lightSize.width, lightSize.height));
}

// The hair picture itself, mirrored for a right piece, until dye lies on it.
void HairSprite::showPicture() {
    setTexture(colorSprite->getTexture());
    setTextureRect(colorSprite->getTextureRect());
    setFlipX(isRight);
    setFlipY(false);
    setBlendFunc(stage::BlendFunc::premultiplied());
    dyed = false;
    composed = false;
}

void HairSprite::updateColorWithoutDye(const stage::Color3B& colour) {
    if (!colorSprite) return;
    // Undyed, storing the colour is enough, since draw() multiplies it in; a dyed piece must first
    // go back to the hair picture.
    if (dyed) showPicture();
    hairColour = colour;
}

void HairSprite::draw(stage::Renderer& r, const stage::AffineTransform& world) {
    // A composed picture already contains the hair colour, so tinting it again would apply it
    // twice; white changes nothing.
    if (dyed || hairColour == stage::Color3B::white()) return Sprite::draw(r, world);
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // The standard program multiplies the picture by the vertex colour: the
    // hair colour on top of the blink's tint.
    stage::Quad quad = makeQuad(world);
    for (stage::Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        // Adding 127 rounds to nearest: 150 times 200 gives 30127 / 255 = 118, where the exact
        // value is 117.65. A factor of 255 leaves the other unchanged.
        v->color.r = static_cast<uint8_t>((v->color.r * hairColour.r + 127) / 255);
        v->color.g = static_cast<uint8_t>((v->color.g * hairColour.g + 127) / 255);
        v->color.b = static_cast<uint8_t>((v->color.b * hairColour.b + 127) / 255);
    }
    r.drawQuad(quad, texture_.get(), getShaderProgram(), blend_);
}

void HairSprite::startBlink(stage::Node* node) {
    auto* blink = stage::RepeatForever::create(stage::Sequence::create(
        stage::TintTo::create(0.5f, 150, 150, 150), stage::TintTo::create(0.5f, 255, 255, 255)));
    node->runAction(blink);
}

void HairSprite::selectTip(bool on, bool withPartner) {
    if (tipSelected == on) return;
    tipSelected = on;
    stopAllActions();
    lightSprite->stopAllActions();
    if (on) {
        startBlink(this);
        startBlink(lightSprite);
    } else {
        // A blink can stop half way through a tint, so white is put back by hand.
        setColor(stage::Color3B::white());
        lightSprite->setColor(stage::Color3B::white());
    }
    // Passing false keeps the partner from calling back.
    if (withPartner && partner) partner->selectTip(on, false);
}

void HairSprite::changeHairType(int type, bool withPartner) {
    if (hairType == type) return;
    hairType = type;
    refreshContext();
    if (withPartner && partner) partner->changeHairType(type, false);
}

bool HairSprite::changeLength(int delta, bool withPartner) {
    if (hairLevel == HairLevelMagicBangs) return false;
    // At either limit nothing is reloaded and the partner is left alone. The partner gets the same
    // step, not the same length, and clamps it against its own: a step of -1 takes lengths 4 and 3
    // to 3 and 2.
    const int length = std::clamp(lengthIdx + delta, kMinLength, kMaxLength);
    if (length == lengthIdx) return false;
    lengthIdx = length;
    refreshContext();
    if (withPartner && partner) partner->changeLength(delta, false);
    return true;
}

void HairSprite::cutHair(bool withPartner) {
    changeLength(-1, withPartner);
}

void HairSprite::growHair(bool withPartner) {
    changeLength(+1, withPartner);
}

float HairSprite::getCutedHairMinY() const {
    if (hairLevel == HairLevelMagicBangs) return getPositionY();
    const stage::Rect box = getBoundingBox();
    if ((hairLevel == HairLevelBottom && hairType == 9) ||
        (hairLevel == HairLevelMiddle && (hairType == 7 || hairType == 8)))
        return box.getMidY();
    if (lengthIdx <= kMinLength) return box.getMinY();
    const std::string shorter = hairFileName(hairLevel, hairType, lengthIdx - 1);
    stage::Sprite* measure = stage::Sprite::create(shorter);
    if (!measure) {
        stage::log("HairSprite: cannot measure \"%s\"", shorter.c_str());
        return box.getMinY();
    }
    // The position is the top edge, as the anchor's y is 1: a piece at y 600 whose next shorter
    // picture is 180 high would end at 420. The measured picture is unscaled, so this holds at
    // scale 1.
    return getPositionY() - measure->getBoundingBox().size.height;
}

void HairSprite::updateColorRender(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas) {
    compose(colour, dyeCanvas, nullptr);
}

void HairSprite::updateColorRender(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas,
                                   const stage::Rect& changed) {
    if (!colorSprite) return;
    const stage::AffineTransform t = nodeToWorldTransform();
    const stage::Size size = colorSprite->getBoundingBox().size;
    const stage::Point c(size.width * 0.5f, size.height * 0.5f);
    // Only an unscaled, unturned piece maps screen units 1:1 onto its texture.
    const bool plain = t.a == 1 && t.d == 1 && t.b == 0 && t.c == 0;
    // A partial redo relies on the pixels outside the rectangle being right already, so any
    // difference in colour or position since then calls for the whole piece.
    if (!plain || !dyed || !composed || !colorTexture || !(composedColour == colour) ||
        !(composedAt == convertToWorldSpace(c))) {
        compose(colour, dyeCanvas, nullptr);
        return;
    }
    // The dye is sampled with filtering at a fractional offset: a changed
    // canvas pixel reaches one pixel around it.
    const stage::Point w = convertToWorldSpace(c);
    // World units become texture pixels by making the piece's centre w fall on the texture's
    // centre c. With c.x = 100, w.x = 500.25 and a change from 480 to 490, the edges are 79.75 and
    // 89.75, widened to 77 and 92.
    const float x0 = std::max(0.0f, std::floor(changed.getMinX() - w.x + c.x) - 2);
    const float y0 = std::max(0.0f, std::floor(changed.getMinY() - w.y + c.y) - 2);
    const float x1 = std::min(static_cast<float>(colorTexture->getPixelsWide()),
                              std::ceil(changed.getMaxX() - w.x + c.x) + 2);
    const float y1 = std::min(static_cast<float>(colorTexture->getPixelsHigh()),
                              std::ceil(changed.getMaxY() - w.y + c.y) + 2);
    if (x1 <= x0 || y1 <= y0) return;
    const stage::Rect clip(x0, y0, x1 - x0, y1 - y0);
    // Where the hair picture is fully transparent the composed picture is
    // too, whatever the dye: nothing to redo there.
    if (isClear(clip)) return;
    compose(colour, dyeCanvas, &clip);
}

// Whether the hair picture has no pixel above alpha 0 under a rectangle of the
// render texture (whose rows run bottom-up; a right piece's picture is
// mirrored in it).
bool HairSprite::isClear(const stage::Rect& texRect) const {
    stage::Texture2D* tex = colorSprite->getTexture();
    const stage::Rect& rect = colorSprite->getTextureRect();
    if (!tex || !tex->hasAlphaMask()) return false;
    const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    const int ox = static_cast<int>(rect.origin.x), oy = static_cast<int>(rect.origin.y);
    const int i0 = static_cast<int>(texRect.getMinX()), i1 = static_cast<int>(texRect.getMaxX());
    const int j0 = static_cast<int>(texRect.getMinY()), j1 = static_cast<int>(texRect.getMaxY());
    // In a picture 10 wide and 20 high, texture pixel (2, 3) reads mask row 16 and column 2, or
    // column 7 for a right piece. Pixels beyond the picture are skipped and count as clear.
    for (int j = std::max(j0, 0); j < std::min(j1, h); ++j)
        for (int i = std::max(i0, 0); i < std::min(i1, w); ++i)
            if (tex->maskAlpha(ox + (isRight ? w - 1 - i : i), oy + h - 1 - j) != 0) return false;
    return true;
}

bool HairSprite::makeColorTexture() {
    if (colorTexture) return true;
    const stage::Size size = colorSprite->getBoundingBox().size;
    colorTexture =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!colorTexture) return false;
    colorTexture->retain();
    return true;
}

void HairSprite::compose(const stage::Color3B& colour, stage::RenderTexture* dyeCanvas,
                         const stage::Rect* clip) {
    if (!colorSprite || !makeColorTexture()) return;
    colorSprite->showDesignatingColor(colour);

    stage::Sprite* dye = dyeCanvas ? dyeCanvas->getSprite() : nullptr;
    // Colour is dye times hair alpha plus hair times (1 - dye alpha). The alpha channel keeps the
    // hair's value: hair 0.5 and dye 0.4 give 0.5 * 0.4 + 0.5 * 0.6 = 0.5. So dye does not show
    // outside the hair, which the isClear shortcut depends on.
    if (dye) dye->setBlendFunc(stage::BlendFunc{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA});

    colorTexture->begin();
    stage::Renderer* renderer = colorTexture->getRenderer();
    // The clip comes before the clear, or the clear would wipe the pixels a partial redo keeps.
    if (clip) renderer->pushClip(*clip);
    renderer->clear(stage::Color4F{0, 0, 0, 0});
    const stage::Size size = colorSprite->getBoundingBox().size;
    const stage::Point c(size.width * 0.5f, size.height * 0.5f);
    // The hair goes first because the dye's blend reads the alpha it leaves.
    colorTexture->drawNode(colorSprite, colorSprite->transformAt(c));
    const stage::Point w = convertToWorldSpace(c);
    if (dye) {
        stage::Director* director = stage::Director::getInstance();
        const stage::Size vs = director->getVisibleSize();
        const stage::Point vo = director->getVisibleOrigin();
        const stage::Point v(vs.width * 0.5f + vo.x, vs.height * 0.5f + vo.y);
        // The canvas centre v keeps its offset from the piece's centre: with c (100, 150), w (500,
        // 400) and v (480, 320) the dye lands at (80, 70).
        colorTexture->drawNode(dye, dye->transformAt({c.x + v.x - w.x, c.y + v.y - w.y}));
    }
    if (clip) renderer->popClip();
    colorTexture->end();

    // The render texture's rows run bottom-up, so it is shown flipped.
    stage::Sprite* composedSprite = colorTexture->getSprite();
    setTexture(composedSprite->getTexture());
    setTextureRect(composedSprite->getTextureRect());
    // The mirroring of colorSprite is already in the texture, so mirroring here would undo it.
    setFlipX(false);
    setFlipY(true);
    setBlendFunc(stage::BlendFunc::premultiplied());
    dyed = true;
    // While dyed, draw() does not read this, but it is kept current so that the plain picture has
    // the right tint after showPicture.
    hairColour = colour;
    composed = true;
    composedColour = colour;
    composedAt = w;
}

void HairSprite::setLightShow(bool show) {
    lightSprite->setVisible(show);
}
