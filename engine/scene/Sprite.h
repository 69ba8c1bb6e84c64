#pragma once

#include <string>

#include "engine/action/Flippable.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace stage {

// A textured quad: a rectangle of a texture (texture pixels, origin at the
// picture's top left) shown at the rectangle's size, anchored at its centre by
// default. Colour and opacity tint the premultiplied texture; the blend
// function defaults to {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}.
//
// draw() sends one quad through the renderer with getShaderProgram(), or the
// standard position-texture-colour program when none is set. A subclass with a
// program of its own sets that program's uniforms and then calls Sprite::draw.
class Sprite : public Node, public Flippable {
public:
    static Sprite* create();
    // A picture file (bare names are searched), through the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    bool init(Texture2D* texture);
    bool init(SpriteFrame* frame);
    // Every initialisation ends here; subclasses override this one.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture);

    // Keeps the texture rectangle; a sprite without one takes the whole texture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Also makes the content size the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    // The flip actions reach the flags through these.
    void setFlippedX(bool flipped) override { setFlipX(flipped); }
    bool isFlippedX() const override { return flipX_; }
    void setFlippedY(bool flipped) override { setFlipY(flipped); }
    bool isFlippedY() const override { return flipY_; }

    void setBlendFunc(const BlendFunc& f) { blend_ = f; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Shows the frame's texture and rectangle.
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The texture and rectangle shown now, as a new autoreleased frame.
    SpriteFrame* displayFrame() const;

    void draw(Renderer& r, const AffineTransform& world) override;
    // The four corners in the target's space, with colours and texture coordinates.
    Quad makeQuad(const AffineTransform& world) const;

protected:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace stage
