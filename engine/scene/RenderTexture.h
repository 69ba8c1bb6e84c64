#pragma once

#include <memory>
#include <string>

#include "engine/render/FrameBuffer.h"
#include "engine/scene/Node.h"

namespace stage {

class Image;
class Sprite;

// A picture that node trees are drawn into: a framebuffer with a texture of
// integer width x height pixels. Between begin() and end() the target's
// projection maps design (0, 0)..(width, height) onto the texture, one unit per
// pixel, the origin at the bottom-left corner; the texture pixel (i, j) covers
// design (i..i+1, j..j+1), so its centre is (i + 0.5, j + 0.5).
//
// The node itself shows the texture through its sprite (flipped vertically,
// so it appears upright), centred on the node's position, unless the sprite
// has been added somewhere else.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    RenderTexture() = default;
    ~RenderTexture() override;
    bool init(int width, int height);
    using Node::init;

    // Starts drawing into the texture; begin/end pairs may nest.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture (inside or outside begin/end).
    void clear(float r, float g, float b, float a);

    // Between begin and end: draws the node and its subtree into the texture
    // with the node's own transform only (its parents are left out), so the
    // node's position is read in this texture's design space.
    void drawNode(Node* node);
    // The same with `transform` in place of the node's own (Node::transformAt
    // makes one): the node is drawn as if it stood there, and its position,
    // parent and visibility are left as they are.
    void drawNode(Node* node, const AffineTransform& transform);
    // The renderer the passes between begin and end go through (the
    // Director's); null outside them.
    Renderer* getRenderer() const { return renderer_; }

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return frame_.getTexture(); }
    int getPixelsWide() const { return frame_.getWidth(); }
    int getPixelsHigh() const { return frame_.getHeight(); }

    // Reads the whole texture into a new image the caller owns (reference
    // count 1, not autoreleased; release it when done). Premultiplied RGBA.
    // With `flipped` (the default) row 0 of the image is the first row of the
    // picture as it appears upright: the texture's top row, design y from
    // height - 1 to height, and image pixel (x, y) is the texture pixel
    // covering design (x + 0.5, height - y - 0.5). Unflipped, rows come in GL
    // order (row 0 at design y 0..1). Null when GL cannot read.
    Image* newImage(bool flipped = true) const;

    // Writes the texture as PNG (".png") or JPEG (".jpg", ".jpeg") by the
    // extension. A relative name goes into the writable folder. PNG holds
    // straight alpha, so the premultiplied pixels are divided back first and
    // the file loads as the same picture; JPEG holds the colours as composed
    // over black.
    bool saveToFile(const std::string& file) const;

    void visit(Renderer& r, const AffineTransform& parent) override;

private:
    FrameBuffer frame_;
    Sprite* sprite_ = nullptr;  // retained
    int beginDepth_ = 0;
    Renderer* renderer_ = nullptr;  // while begun
};

}  // namespace stage
