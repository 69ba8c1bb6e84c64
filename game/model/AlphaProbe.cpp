/*
 * Predicts on the CPU which alpha a node tree would leave at one pixel of a clear target, without
 * drawing it. A Walk goes down the tree in drawing order, and each drawing node samples its
 * texture's alpha mask and blends the result into one running value, so the order of visits
 * matters. A texture without a mask gets one read back through a temporary framebuffer, which
 * needs a current GL context. For a sprite drawn one to one into a render target, the mask of the
 * whole target is computed from the sprite's own. Node types, programs and blend factors that
 * cannot be predicted make the calls return false.
 */
#include "game/model/AlphaProbe.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/fx/Armature.h"
#include "engine/fx/Bone.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/model/ColorSprite.h"
#include "game/model/HSLSprite.h"
#include "game/model/StreamSprite.h"

namespace {

// How a node's own draw() composes into the probe.
enum class Kind {
    Unknown,    // cannot be predicted
    Container,  // draws nothing itself
    Sprite,     // the standard program: vertex alpha x texel alpha
    Color,      // ColorSprite: plain like a sprite, designated texel alpha only
    HSL,        // texel alpha only; fully transparent texels discarded
    Stream,     // vertex alpha x texel alpha in both modes
};

// The register functions write to this same table, so a type added later is treated like the
// built-in ones, and registering a listed type replaces its kind.
std::unordered_map<std::type_index, Kind>& kinds() {
    static std::unordered_map<std::type_index, Kind> table = {
        {typeid(stage::Node), Kind::Container},  {typeid(stage::Layer), Kind::Container},
        {typeid(stage::Scene), Kind::Container}, {typeid(stage::Armature), Kind::Container},
        {typeid(stage::Bone), Kind::Container},  {typeid(stage::Sprite), Kind::Sprite},
        {typeid(stage::Label), Kind::Sprite},    {typeid(ColorSprite), Kind::Color},
        {typeid(HSLSprite), Kind::HSL},          {typeid(StreamSprite), Kind::Stream},
    };
    return table;
}

Kind kindOf(const stage::Node* n) {
    // The lookup uses the exact dynamic type. A class derived from Sprite is therefore Unknown
    // until it is registered, since its draw() may do something else.
    auto it = kinds().find(std::type_index(typeid(*n)));
    return it == kinds().end() ? Kind::Unknown : it->second;
}

// The blend factor's weight on the alpha channel.
bool factor(GLenum f, float sa, float da, float& w) {
    // Only the alpha channel is computed, and there a colour factor has the same weight as its
    // alpha counterpart, so the two share a case. On false, w is left unset.
    switch (f) {
        case GL_ZERO:
            w = 0;
            return true;
        case GL_ONE:
            w = 1;
            return true;
        case GL_SRC_COLOR:
        case GL_SRC_ALPHA:
            w = sa;
            return true;
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_ONE_MINUS_SRC_ALPHA:
            w = 1 - sa;
            return true;
        case GL_DST_COLOR:
        case GL_DST_ALPHA:
            w = da;
            return true;
        case GL_ONE_MINUS_DST_COLOR:
        case GL_ONE_MINUS_DST_ALPHA:
            w = 1 - da;
            return true;
        // GL defines this factor as 1 for alpha; the saturating minimum applies to the colour
        // channels only.
        case GL_SRC_ALPHA_SATURATE:
            w = 1;
            return true;
        default:
            return false;  // constant colours: not ours to guess
    }
}

// An 8-bit channel as the framebuffer stores it.
float quantise(float v) {
    // Rounding to one of 256 levels after each blend repeats what an 8-bit target would keep. For
    // example 0.5 becomes 128/255, and the next sprite blends over that value.
    v = std::clamp(v, 0.0f, 1.0f);
    return std::floor(v * 255.0f + 0.5f) / 255.0f;
}

float sampleAlpha(const stage::Texture2D* t, float s, float u) {
    if (t->getFilter() == stage::Texture2D::Filter::PixelExact)
        return t->maskAlpha(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(u))) /
               255.0f;
    // Texel centres lie at half coordinates, hence the shift. At s = 2.5 only texel 2 counts; at s
    // = 3.0 texels 2 and 3 weigh half each. Near an edge an index can be -1 or equal to the size,
    // so maskAlpha has to accept both.
    const float x = s - 0.5f, y = u - 0.5f;
    const float x0 = std::floor(x), y0 = std::floor(y);
    const float fx = x - x0, fy = y - y0;
    const int i = static_cast<int>(x0), j = static_cast<int>(y0);
    const float top = t->maskAlpha(i, j) * (1 - fx) + t->maskAlpha(i + 1, j) * fx;
    const float bottom = t->maskAlpha(i, j + 1) * (1 - fx) + t->maskAlpha(i + 1, j + 1) * fx;
    return (top * (1 - fy) + bottom * fy) / 255.0f;
}

// Which program draws the sprite decides whether its vertex alpha counts and
// whether clear texels are discarded; false for a program not ours to know.
bool alphaRule(stage::Sprite* s, Kind kind, bool& vertexAlpha, bool& discardClear) {
    stage::GLProgram* program = s->getShaderProgram();
    const bool standard = !program || program == stage::GLProgramCache::getInstance()->getProgram(
                                                     stage::GLProgramCache::kPositionTextureColor);
    vertexAlpha = true;
    discardClear = false;
    // Tested before the general case, because a ColorSprite in this mode is accepted whatever its
    // program is. An HSLSprite with the standard program falls through and counts as a plain
    // sprite, and a StreamSprite passes with any program.
    if (kind == Kind::Color && !static_cast<ColorSprite*>(s)->isShowOriginallyColor())
        vertexAlpha = false;
    else if (kind == Kind::HSL && !standard)
        vertexAlpha = false, discardClear = true;
    else if (kind != Kind::Stream && !standard)
        return false;
    return true;
}

bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-4f;
}

// Drawn at whole pixels, unscaled and upright, from a whole-pixel rectangle
// of its texture: each texel lands on one pixel of the target.
bool placedOneToOne(const stage::AffineTransform& t, const stage::Rect& rect) {
    // Scale and rotation must match exactly; only offsets and the rectangle get a tolerance for
    // float error. Flips do not appear in the matrix and are handled by keepDrawnMask.
    return t.a == 1 && t.d == 1 && t.b == 0 && t.c == 0 && whole(t.tx) && whole(t.ty) &&
           whole(rect.origin.x) && whole(rect.origin.y) && whole(rect.size.width) &&
           whole(rect.size.height);
}

// What each texel alpha leaves over a clear target, drawn at `opacity` with
// the source factor `src` (one the caller has checked `factor` knows).
void alphaLeftOverClear(GLenum src, float opacity, uint8_t left[256]) {
    float ws = 0;
    // The target's alpha is 0, so only the source term remains, and one table serves every pixel
    // of a sprite. With opacity 1, texel alpha 128 leaves 128 under GL_ONE but 64 under
    // GL_SRC_ALPHA, since 128 * 128 / 255 is about 64.25.
    for (int a = 0; a < 256; ++a) {
        const float sa = a / 255.0f * opacity;
        factor(src, sa, 0, ws);
        left[a] = static_cast<uint8_t>(std::lround(quantise(sa * ws) * 255.0f));
    }
}

class Walk {
public:
    explicit Walk(stage::Point q) : q_(q) {}

    bool failed() const { return failed_; }
    float alpha() const { return dst_; }

    void visit(stage::Node* n, const stage::AffineTransform& parent) {
        // An invisible node hides its whole subtree. After a failure the remaining visits return
        // at once, because the running alpha no longer means anything.
        if (failed_ || !n->isVisible()) return;
        const Kind kind = kindOf(n);
        if (kind == Kind::Unknown) {
            failed_ = true;
            return;
        }
        const stage::AffineTransform world = n->nodeToParentTransform().concat(parent);
        // Children in drawing order: z, then arrival (the tree may not have
        // been sorted since the last reorder).
        std::vector<stage::Node*> children(n->getChildren());
        // Sorts a copy, so probing does not change the tree's own order.
        std::stable_sort(children.begin(), children.end(), [](stage::Node* a, stage::Node* b) {
            if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        size_t i = 0;
        // Children with negative z lie behind their parent and must be blended first. With z
        // values -1, 0 and 2 the order is -1, the node itself, 0, 2.
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i) visit(children[i], world);
        // The cast relies on the table: a type registered with any kind that draws must derive
        // from stage::Sprite.
        if (kind != Kind::Container) draw(static_cast<stage::Sprite*>(n), kind, world);
        for (; i < children.size(); ++i) visit(children[i], world);
    }

private:
    void draw(stage::Sprite* s, Kind kind, const stage::AffineTransform& world) {
        stage::Texture2D* tex = s->getTexture();
        const stage::Rect& rect = s->getTextureRect();
        const float w = rect.size.width, h = rect.size.height;
        // A sprite with nothing to draw is not a failure; the running alpha simply stays as it
        // was.
        if (!tex || w <= 0 || h <= 0) return;

        bool vertexAlpha = true, discardClear = false;
        // Checked before the position, so an unknown program fails the probe even if its sprite
        // does not cover the point.
        if (!alphaRule(s, kind, vertexAlpha, discardClear)) {
            failed_ = true;  // a program of someone else's
            return;
        }

        const stage::Point l = world.invert().apply(q_);
        // The left and bottom edges belong to the quad and the right and top ones do not, so a
        // point on the border of two adjoining sprites counts for just one of them.
        if (!(l.x >= 0 && l.x < w && l.y >= 0 && l.y < h)) return;

        // Reached only when the point is inside the quad, which spares the GL readback for
        // textures that do not matter here.
        if (!tex->hasAlphaMask() && !AlphaProbe::learnAlphaMask(tex)) {
            failed_ = true;
            return;
        }
        const float tw = static_cast<float>(tex->getPixelsWide());
        const float th = static_cast<float>(tex->getPixelsHigh());
        float u0 = rect.origin.x / tw, u1 = (rect.origin.x + w) / tw;
        float vTop = rect.origin.y / th, vBottom = (rect.origin.y + h) / th;
        if (s->isFlipX()) std::swap(u0, u1);
        if (s->isFlipY()) std::swap(vTop, vBottom);
        const float u = u0 + (u1 - u0) * (l.x / w);
        // Local y runs upwards while texture rows run down from the top of the rectangle. For a
        // rectangle at y 10 with height 20, local y 5 falls on row coordinate 25.
        const float v = vBottom + (vTop - vBottom) * (l.y / h);
        float sa = sampleAlpha(tex, u * tw, v * th);
        // A discarded texel leaves the target untouched. Blending it instead could still change
        // the result, for instance by erasing what lies below when the destination factor is
        // GL_ZERO.
        if (discardClear && sa == 0) return;
        if (vertexAlpha) sa *= s->getDisplayedOpacity() / 255.0f;
        sa = std::clamp(sa, 0.0f, 1.0f);

        const stage::BlendFunc& blend = s->getBlendFunc();
        float ws = 0, wd = 0;
        // Both weights are taken from the old destination alpha before it is replaced. With source
        // and destination at 0.5 and the usual SRC_ALPHA, ONE_MINUS_SRC_ALPHA pair, the result is
        // 0.25 + 0.25 = 0.5 before rounding.
        if (!factor(blend.src, sa, dst_, ws) || !factor(blend.dst, sa, dst_, wd)) {
            failed_ = true;
            return;
        }
        dst_ = quantise(sa * ws + dst_ * wd);
    }

    stage::Point q_;
    float dst_ = 0;
    bool failed_ = false;
};

}  // namespace

bool AlphaProbe::drawnAlpha(stage::Node* node, const stage::Point& point, uint8_t& alpha) {
    if (!node) return false;
    // The half pixel moves the point to the pixel's centre, which is where the rasteriser samples.
    Walk walk(stage::Point(point.x + 0.5f, point.y + 0.5f));
    walk.visit(node, stage::AffineTransform::identity());
    if (walk.failed()) return false;
    // The output is written only on success; on false the caller's value is unchanged.
    alpha = static_cast<uint8_t>(std::lround(walk.alpha() * 255.0f));
    return true;
}

// The type must derive from stage::Sprite and draw as one quad, because the walk casts to it and
// reads its texture rectangle.
void AlphaProbe::registerQuadSprite(std::type_index type) {
    kinds()[type] = Kind::Sprite;
}

void AlphaProbe::registerContainer(std::type_index type) {
    kinds()[type] = Kind::Container;
}

bool AlphaProbe::learnAlphaMask(stage::Texture2D* texture) {
    if (!texture || !texture->getName()) return false;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0) return false;
    GLint previous = 0;
    // The current binding is remembered and put back before either return below, so a probe in the
    // middle of a frame does not redirect later drawing.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(),
                           0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<unsigned char> px;
    if (complete) {
        px.resize(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Framebuffer row j is texel row j: the rows come in upload order.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    if (!complete) return false;
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    // Alpha is the fourth byte of each RGBA texel: texel 2 takes byte 11.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
    texture->setAlphaMask(alpha);
    return true;
}

// The computed mask replaces the target's whole mask, so it holds only if the target was clear and
// this sprite is the one thing drawn. On any false return the target's mask is not touched.
bool AlphaProbe::keepDrawnMask(stage::RenderTexture* target, stage::Sprite* drawn) {
    if (!target || !drawn || !target->getTexture()) return false;
    const Kind kind = kindOf(drawn);
    bool vertexAlpha = true, discardClear = false;
    if (kind == Kind::Unknown || kind == Kind::Container ||
        !alphaRule(drawn, kind, vertexAlpha, discardClear))
        return false;
    stage::Texture2D* tex = drawn->getTexture();
    const stage::Rect& rect = drawn->getTextureRect();
    const stage::AffineTransform t = drawn->nodeToParentTransform();
    if (!tex || !placedOneToOne(t, rect)) return false;
    if (!tex->hasAlphaMask() && !learnAlphaMask(tex)) return false;
    float ws = 0, wd = 0;
    const stage::BlendFunc blend = drawn->getBlendFunc();
    // Over a clear target only the source factor matters; it may depend on the
    // texel's alpha, so it is checked here and applied per texel below.
    if (!factor(blend.src, 1, 0, ws) || !factor(blend.dst, 1, 0, wd)) return false;

    stage::Texture2D* out = target->getTexture();
    const int tw = out->getPixelsWide(), th = out->getPixelsHigh();
    const int ox = static_cast<int>(std::lround(t.tx)), oy = static_cast<int>(std::lround(t.ty));
    const int w = static_cast<int>(std::lround(rect.size.width));
    const int h = static_cast<int>(std::lround(rect.size.height));
    const int rx = static_cast<int>(std::lround(rect.origin.x));
    const int ry = static_cast<int>(std::lround(rect.origin.y));
    const float opacity = vertexAlpha ? drawn->getDisplayedOpacity() / 255.0f : 1.0f;
    uint8_t left[256];
    // Fully transparent texels leave 0 with any source factor, which equals a discard over a clear
    // target, so discardClear needs no handling here.
    alphaLeftOverClear(blend.src, opacity, left);
    // Starts at zero, so pixels the sprite does not cover remain clear.
    std::vector<uint8_t> mask(static_cast<size_t>(tw) * th, 0);
    const stage::AlphaMask& src = tex->getAlphaMask();
    const int sw = tex->getPixelsWide(), sh = tex->getPixelsHigh();
    std::vector<uint8_t> line(static_cast<size_t>(sw));
    // Clips the sprite to the target's width: a sprite of width 10 at x -3 on a target of width 5
    // gives columns 0 to 4.
    const int i0 = std::max(0, ox), i1 = std::min(tw, ox + w);
    for (int j = std::max(0, oy); j < std::min(th, oy + h); ++j) {
        const int ly = j - oy;  // quad row from the bottom
        // Target rows count from the bottom but texture rows from the top of the rectangle. With
        // ry 10 and h 4, the lowest quad row reads texture row 13, or row 10 when flipped
        // vertically.
        const int row = std::clamp(ry + (drawn->isFlipY() ? ly : h - 1 - ly), 0, sh - 1);
        uint8_t* dst = mask.data() + static_cast<size_t>(j) * tw;
        const uint8_t* in = nullptr;
        if (!src.isOpaque()) {
            src.expandRow(row, line.data());
            in = line.data();
        }
        if (!in) {
            // An opaque mask means texel alpha 255 throughout, so a single table entry fills the
            // row and nothing has to be expanded.
            std::fill(dst + i0, dst + i1, left[255]);
        } else if (rx >= 0 && rx + w <= sw) {  // the usual case: no clamping needed
            const uint8_t* first = in + rx;
            if (drawn->isFlipX())
                for (int i = i0; i < i1; ++i) dst[i] = left[first[w - 1 - (i - ox)]];
            else
                for (int i = i0; i < i1; ++i) dst[i] = left[first[i - ox]];
        } else {
            for (int i = i0; i < i1; ++i) {
                const int lx = i - ox;
                // A rectangle that reaches past the texture repeats the edge texel. The mirror is
                // applied before the clamp, so it turns around the rectangle and not around the
                // texture.
                dst[i] = left[in[std::clamp(rx + (drawn->isFlipX() ? w - 1 - lx : lx), 0, sw - 1)]];
            }
        }
    }
    // Later probes of sprites that show this target can use the mask directly instead of reading
    // the pixels back.
    out->setAlphaMask(mask);
    return true;
}
