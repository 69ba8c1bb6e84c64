/*
 * Draws a rectangle of a texture as one tinted quad. The init overloads differ in where the
 * texture and rectangle come from and all end in the initWithTexture that takes both, which also
 * resets flips and blending. setTextureRect keeps the content size equal to the rectangle, so the
 * node's box follows the picture. When drawn, makeQuad turns the rectangle, flips and displayed
 * colour into four vertices for the renderer.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace stage {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleased<Sprite>(file);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createAutoreleased<Sprite>(file, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Sprite>(texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* s = new Sprite();
    // Null is refused here because initWithTexture with a rectangle accepts it, as init() relies
    // on for an empty sprite.
    if (texture && s->initWithTexture(texture, rect)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>(frame);
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    return initWithTexture(nullptr, Rect());
}

bool Sprite::init(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    return initWithTexture(tex);
}

bool Sprite::init(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    return initWithTexture(tex, rect);
}

bool Sprite::init(Texture2D* texture) {
    return texture && initWithTexture(texture);
}

bool Sprite::init(SpriteFrame* frame) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect());
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    texture_ = RefPtr<Texture2D>(texture);
    flipX_ = flipY_ = false;
    blend_ = BlendFunc::premultiplied();
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
    // A sprite that already shows part of a texture keeps its rectangle when the texture is
    // swapped. Only an empty rectangle is replaced, by the whole new picture.
    if (texture && rect_.size.width <= 0 && rect_.size.height <= 0) {
        Size s = texture->getContentSize();
        setTextureRect(Rect(0, 0, s.width, s.height));
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = RefPtr<Texture2D>(frame->getTexture());
    setTextureRect(frame->getRect());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // The texture is compared by identity and the rectangle by value, so another frame object with
    // the same two also counts as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

SpriteFrame* Sprite::displayFrame() const {
    return texture_ ? SpriteFrame::create(texture_.get(), rect_) : nullptr;
}

Quad Sprite::makeQuad(const AffineTransform& world) const {
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        float w = static_cast<float>(texture_->getPixelsWide());
        float h = static_cast<float>(texture_->getPixelsHigh());
        // Pixels become fractions of the texture: a rectangle at x = 64, 32 wide, in a texture 256
        // wide gives u from 0.25 to 0.375. v is measured from the rectangle's top.
        u0 = rect_.origin.x / w;
        u1 = (rect_.origin.x + rect_.size.width) / w;
        vTop = rect_.origin.y / h;
        vBottom = (rect_.origin.y + rect_.size.height) / h;
    }
    // Flipping swaps texture coordinates only, so the corners and the content box stay where they
    // are.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);

    // Premultiplied: the tint is scaled by the opacity as well.
    Color3B c = getDisplayedColor();
    unsigned o = getDisplayedOpacity();
    // Adding 127 before dividing by 255 rounds to the nearest value: a channel of 201 at opacity
    // 128 gives 25855 / 255 = 101, where plain integer division would give 100.
    Color4B color{static_cast<uint8_t>((c.r * o + 127) / 255),
                  static_cast<uint8_t>((c.g * o + 127) / 255),
                  static_cast<uint8_t>((c.b * o + 127) / 255), static_cast<uint8_t>(o)};

    const float w = rect_.size.width, h = rect_.size.height;
    auto corner = [&](float x, float y, float u, float v) {
        Point p = world.apply(Point(x, y));
        return Vertex{p.x, p.y, 0, color, u, v};
    };
    // The corners go bottom left, bottom right, top left, top right. Node y runs up, so y = 0
    // takes vBottom.
    return Quad{corner(0, 0, u0, vBottom), corner(w, 0, u1, vBottom), corner(0, h, u0, vTop),
                corner(w, h, u1, vTop)};
}

void Sprite::draw(Renderer& r, const AffineTransform& world) {
    // A sprite without a picture (made empty, filled in later) draws nothing.
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    r.drawQuad(makeQuad(world), texture_.get(), getShaderProgram(), blend_);
}

}  // namespace stage
