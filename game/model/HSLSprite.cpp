/*
 * Draws a sprite through a fragment program that converts each texel to hue, saturation and
 * lightness, shifts them and converts back. createWithTexture initialises the sprite and then
 * gives it a program; the setters only store numbers, and draw passes them to the program just
 * before the quad is drawn.
 */
#include "game/model/HSLSprite.h"

#include "engine/render/GLProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"

namespace {

// Lightness is scaled on the RGB values before the hue is taken, and the last clamp cuts what goes
// above 1. The paired comparisons let just one branch count when two channels tie for the highest.
// For example, pure red with uH = 120 has hue 0, saturation 1 and light 0.5; the hue becomes 1/3,
// x becomes (0, 1, 0) and the result is pure green.
constexpr const char* kHSLFrag = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float uH;
uniform float uS;
uniform float uL;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    if (t.a == 0.0) discard;
    vec3 c = t.rgb * (1.0 + uL * 0.01);

    float lo = min(min(c.r, c.g), c.b);
    float hi = max(max(c.r, c.g), c.b);
    float delta = hi - lo;
    float light = (lo + hi) * 0.5;
    float sat = 0.0;
    if (light > 0.0 && light < 1.0)
        sat = light < 0.5 ? delta / (2.0 * light) : delta / (2.0 * (1.0 - light));
    float hue = 0.0;
    if (delta > 0.0) {
        if (hi == c.r && hi != c.g) hue += (c.g - c.b) / delta;
        if (hi == c.g && hi != c.b) hue += 2.0 + (c.b - c.r) / delta;
        if (hi == c.b && hi != c.r) hue += 4.0 + (c.r - c.g) / delta;
    }
    hue /= 6.0;
    if (hue < 0.0) hue += 1.0;

    hue += uH / 360.0;
    sat = clamp(sat * (100.0 + uS) / 100.0, 0.0, 1.0);
    if (hue < 0.0) hue += 1.0;
    if (hue > 1.0) hue -= 1.0;

    vec3 x = vec3(6.0 * (hue - 2.0 / 3.0), 0.0, 6.0 * (1.0 - hue));
    if (hue < 2.0 / 3.0) x = vec3(0.0, 6.0 * (2.0 / 3.0 - hue), 6.0 * (hue - 1.0 / 3.0));
    if (hue < 1.0 / 3.0) x = vec3(6.0 * (1.0 / 3.0 - hue), 6.0 * hue, 0.0);
    x = min(x, vec3(1.0));
    vec3 k = 2.0 * sat * x + (1.0 - sat);
    vec3 rgb = light >= 0.5 ? (1.0 - light) * k + (2.0 * light - 1.0) : light * k;
    gl_FragColor = clamp(vec4(rgb, t.a), 0.0, 1.0);
}
)";

}  // namespace

HSLSprite* HSLSprite::create(const std::string& file) {
    stage::Texture2D* tex = stage::TextureCache::getInstance()->addImage(file);
    return tex ? createWithTexture(tex) : nullptr;
}

HSLSprite* HSLSprite::createWithTexture(stage::Texture2D* texture) {
    auto* s = new HSLSprite();
    if (texture && s->initWithTexture(texture)) {
        s->enableHSLMode();
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// Each sprite builds its own program, because the three values live in the program's uniforms and
// would otherwise be shared between sprites.
void HSLSprite::enableHSLMode() {
    stage::GLProgram* program =
        stage::GLProgram::create(stage::shaders::kPositionTextureColorVert, kHSLFrag);
    if (!program) return;  // logged by the program object; the sprite draws plainly
    // Clear texels are discarded, alpha is the texel's: the renderer may cut margins.
    program->setOutput(stage::GLProgram::Output::Texture);
    setShaderProgram(program);
    // Locations belong to the program just built; without one they stay -1.
    locationH = program->getUniformLocation("uH");
    locationS = program->getUniformLocation("uS");
    locationL = program->getUniformLocation("uL");
}

void HSLSprite::draw(stage::Renderer& r, const stage::AffineTransform& world) {
    if (stage::GLProgram* p = getShaderProgram()) {
        p->setUniform1f(locationH, h);
        p->setUniform1f(locationS, s);
        p->setUniform1f(locationL, l);
    }
    Sprite::draw(r, world);
}
