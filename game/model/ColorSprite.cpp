/*
 * Draws a sprite either plainly or with its texel colours multiplied by a chosen colour through a
 * shared program. showDesignatingColor stores the colour and, on leaving plain mode, puts the
 * program on the sprite; draw then writes that colour into the quad's vertices, and
 * showOriginallyColor switches back. For random stamp colours, a marker colour must be designated
 * first, then bindCurIsMulticolor called once, then radomMultiColorWithBind for each stamp.
 */
#include "game/model/ColorSprite.h"

#include <cstdlib>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"

namespace {

// The designated colour arrives as the vertex colour (see draw()).
constexpr const char* kColorFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(t.rgb * v_fragmentColor.rgb, t.a);
}
)";

constexpr const char* kColorProgramKey = "ColorSpriteMultiply";

// Built on first use and kept by the program cache (which drops it with the
// GL context); null when it cannot be built.
stage::GLProgram* colorProgram() {
    stage::GLProgramCache* cache = stage::GLProgramCache::getInstance();
    if (stage::GLProgram* p = cache->getProgram(kColorProgramKey)) return p;
    stage::GLProgram* p =
        stage::GLProgram::create(stage::shaders::kPositionTextureColorVert, kColorFrag);
    // A failed build is not cached, so the next call tries again.
    if (!p) return nullptr;
    // Clear texels stay clear, alpha is the texel's: the renderer may cut margins.
    p->setOutput(stage::GLProgram::Output::Texture);
    cache->addProgram(p, kColorProgramKey);
    return p;
}

unsigned randomWord() {
    return static_cast<unsigned>(lrand48());
}

}  // namespace

ColorSprite* ColorSprite::create(const std::string& file) {
    stage::Texture2D* tex = stage::TextureCache::getInstance()->addImage(file);
    return tex ? createWithTexture(tex) : nullptr;
}

ColorSprite* ColorSprite::createWithTexture(stage::Texture2D* texture) {
    auto* s = new ColorSprite();
    if (texture && s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ColorSprite::initWithTexture(stage::Texture2D* texture, const stage::Rect& rect) {
    if (!Sprite::initWithTexture(texture, rect)) return false;
    if (!plainMode) setShaderProgram(nullptr);  // initialised again: plain once more
    multicolorMode = 0;
    plainMode = true;
    designatingColor = {44, 44, 44};
    return true;
}

// The colour is stored even when the program cannot be built. Once the mode is on, a new colour
// needs no program change, since draw() reads the field each time.
void ColorSprite::showDesignatingColor(const stage::Color3B& color) {
    designatingColor = color;
    if (!plainMode) return;
    stage::GLProgram* program = colorProgram();
    if (!program) return;  // the program object has logged why; keep drawing plainly
    plainMode = false;
    setShaderProgram(program);
}

void ColorSprite::showOriginallyColor() {
    if (plainMode) return;
    plainMode = true;
    setShaderProgram(stage::GLProgramCache::getInstance()->getProgram(
        stage::GLProgramCache::kPositionTextureColor));
}

void ColorSprite::draw(stage::Renderer& r, const stage::AffineTransform& world) {
    if (plainMode) return Sprite::draw(r, world);
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    stage::Quad q = makeQuad(world);
    const stage::Color4B c{designatingColor.r, designatingColor.g, designatingColor.b, 255};
    q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
    r.drawQuad(q, texture_.get(), getShaderProgram(), blend_);
}

// The mode has to be latched here because the first random colour overwrites the marker. Calling
// this again after a stamp gives mode 0, as no random colour equals a marker.
void ColorSprite::bindCurIsMulticolor() {
    const stage::Color3B& c = designatingColor;
    if (c == stage::Color3B{1, 1, 1})
        multicolorMode = 1;
    else if (c == stage::Color3B{2, 2, 2})
        multicolorMode = 2;
    else
        multicolorMode = 0;
}

void ColorSprite::radomMultiColorWithBind() {
    if (multicolorMode != 1 && multicolorMode != 2) return;
    setScale(3.0f);
    unsigned a = randomWord(), b = randomWord(), c = randomWord();
    stage::Color3B color;
    // Mode 1 gives red 5 to 255, green 0 to 187 and blue 216 to 233: a = 300 leaves 49 after the
    // remainder, so red is 54. In mode 2 the OR sets the upper six bits, keeping red within 252 to
    // 255, with green up to 225 and blue up to 46.
    if (multicolorMode == 1)
        color = {static_cast<uint8_t>(5 + a % 251), static_cast<uint8_t>(b % 188),
                 static_cast<uint8_t>(216 + c % 18)};
    else
        color = {static_cast<uint8_t>((a % 256) | 252), static_cast<uint8_t>(b % 226),
                 static_cast<uint8_t>(c % 47)};
    showDesignatingColor(color);
}
