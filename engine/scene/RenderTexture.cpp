/*
 * Lets nodes be drawn into an offscreen texture, which is then shown through a sprite or read back
 * as an image. Drawing happens between begin and end, which push and pop the texture's frame as
 * the renderer's target; pairs may nest, and drawNode needs one open. The sprite shares the
 * frame's texture, so it shows what was last drawn there.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace stage {

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

// Closes passes still open, so the renderer is not left with this frame on its target stack.
RenderTexture::~RenderTexture() {
    while (beginDepth_ > 0) end();
    if (sprite_) sprite_->release();
}

bool RenderTexture::init(int width, int height) {
    if (!Node::init()) return false;
    if (!frame_.init(width, height)) {
        log("RenderTexture: cannot make a %dx%d texture", width, height);
        return false;
    }
    sprite_ = Sprite::createWithTexture(frame_.getTexture());
    if (!sprite_) return false;
    sprite_->retain();
    // Rendered rows are stored bottom up, so the sprite flips them to appear upright.
    sprite_->setFlipY(true);
    return true;
}

void RenderTexture::begin() {
    // The renderer is looked up for the outermost begin only; nested ones push the same frame
    // again, and each needs its own end.
    if (beginDepth_++ == 0) renderer_ = &Director::getInstance()->getPassRenderer();
    // What the GPU draws now is not known on the CPU side.
    frame_.getTexture()->forgetAlphaMask();
    renderer_->pushTarget(frame_.getName(), frame_.getWidth(), frame_.getHeight(),
                          GLRenderer::targetProjection(static_cast<float>(frame_.getWidth()),
                                                       static_cast<float>(frame_.getHeight())));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    renderer_->clear(Color4F{r, g, b, a});
}

void RenderTexture::end() {
    if (beginDepth_ == 0) return;
    renderer_->popTarget();
    if (--beginDepth_ == 0) renderer_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// Ancestors do not count: a node at (30, 40) inside a parent at (100, 0) is drawn at (30, 40).
void RenderTexture::drawNode(Node* node) {
    if (node) drawNode(node, node->nodeToParentTransform());
}

void RenderTexture::drawNode(Node* node, const AffineTransform& transform) {
    if (!node) return;
    if (beginDepth_ == 0) {
        log("RenderTexture: drawNode outside begin/end draws nothing");
        return;
    }
    // The node keeps its place, parent and visibility; for this pass only its
    // own transform reads as the one given.
    const AffineTransform* before = node->drawnAs_;
    node->drawnAs_ = &transform;
    node->visit(*renderer_, AffineTransform::identity());
    node->drawnAs_ = before;
}

// The caller owns the result and must release it; null means the pixels could not be read.
Image* RenderTexture::newImage(bool flipped) const {
    // Not autoreleased: a hit test per touch move must not pile images up in
    // the pool until the frame ends.
    auto* img = new Image();
    if (!frame_.readPixels(*img, 0, 0, frame_.getWidth(), frame_.getHeight())) {
        img->release();
        return nullptr;
    }
    if (flipped) img->flipVertically();
    return img;
}

bool RenderTexture::saveToFile(const std::string& file) const {
    if (file.empty()) return false;
    std::string path = file[0] == '/' ? file : FileUtils::getInstance()->getWritablePath() + file;
    Image* img = newImage(true);
    if (!img) return false;
    // PNG stores straight alpha, so premultiplied (128, 128, 128, 128) is written as (255, 255,
    // 255, 128).
    if (Image::formatForPath(path) == Image::Format::Png) img->unpremultiplyAlpha();
    bool ok = img->saveToFile(path);
    img->release();
    return ok;
}

void RenderTexture::visit(Renderer& r, const AffineTransform& parent) {
    if (!isVisible()) return;
    // A sprite that was given a parent is drawn by that parent, so it is skipped here. Otherwise
    // it goes beneath all of this node's children, even those with negative z.
    if (sprite_ && !sprite_->getParent()) sprite_->visit(r, nodeToParentTransform().concat(parent));
    Node::visit(r, parent);
}

}  // namespace stage
