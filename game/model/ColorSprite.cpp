#include "game/model/ColorSprite.h"

#include <cstdlib>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kColorFrag = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 colorChange;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(t.r * colorChange.r, t.g * colorChange.g, t.b * colorChange.b, t.a);
}
)";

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
    multicolorMode = 0;
    plainMode = true;
    colorLocation = -1;
    designatingColor = {44, 44, 44};
    return true;
}

void ColorSprite::showDesignatingColor(const stage::Color3B& color) {
    designatingColor = color;
    if (!plainMode) return;
    auto* program = new stage::GLProgram();
    if (!program->initWithSources(stage::shaders::kPositionTextureColorVert, kColorFrag)) {
        program->release();
        return;  // the program object has logged why; keep drawing plainly
    }
    program->bindAttribute(stage::GLProgram::kAttributeNamePosition,
                           stage::GLProgram::kAttribPosition);
    program->bindAttribute(stage::GLProgram::kAttributeNameColor, stage::GLProgram::kAttribColor);
    program->bindAttribute(stage::GLProgram::kAttributeNameTexCoord,
                           stage::GLProgram::kAttribTexCoord);
    if (!program->link()) {
        program->release();
        return;
    }
    program->updateUniforms();
    plainMode = false;
    setShaderProgram(program);
    program->release();
    colorLocation = program->getUniformLocation("colorChange");
}

void ColorSprite::showOriginallyColor() {
    if (plainMode) return;
    plainMode = true;
    setShaderProgram(stage::GLProgramCache::getInstance()->getProgram(
        stage::GLProgramCache::kPositionTextureColor));
}

void ColorSprite::draw(stage::Renderer& r, const stage::AffineTransform& world) {
    if (!plainMode && getShaderProgram())
        getShaderProgram()->setUniform3f(colorLocation, designatingColor.r / 255.0f,
                                         designatingColor.g / 255.0f, designatingColor.b / 255.0f);
    Sprite::draw(r, world);
}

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
    if (multicolorMode == 1)
        color = {static_cast<uint8_t>(5 + a % 251), static_cast<uint8_t>(b % 188),
                 static_cast<uint8_t>(216 + c % 18)};
    else
        color = {static_cast<uint8_t>((a % 256) | 252), static_cast<uint8_t>(b % 226),
                 static_cast<uint8_t>(c % 47)};
    showDesignatingColor(color);
}
