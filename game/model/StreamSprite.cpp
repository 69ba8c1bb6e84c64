/*
 * Draws a sprite with a moving glint by swapping its shader program. Switching the light on builds
 * the program, looks up its uniforms and starts the updates; update() then moves the offset, and
 * draw() passes it on before the normal sprite drawing. Switching it off restores the shared plain
 * program and leaves the offset where it stopped.
 */
#include "game/model/StreamSprite.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Shaders.h"

namespace {

// k falls from 1 on the line to 0 at `width` away and is applied squared: at distance 0.15 with
// width 0.3, k is 0.5, so an opaque texel gains 0.25 * factor of the colour. The offset is mediump
// because it runs up to 3, and lowp only guarantees -2..2.
constexpr const char* kStreamFrag = R"(
precision lowp float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float factor;
uniform float width;
uniform mediump float offset;
uniform vec3 color;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    mediump float d = abs(v_texCoord.x + v_texCoord.y - offset) / 1.414;
    float k = max(1.0 - d / width, 0.0);
    t.rgb += color * k * (k * t.a) * factor;
    gl_FragColor = v_fragmentColor * t;
}
)";

// The streak's period: past the far corner (u + v = 2) with a pause.
constexpr float kCycle = 3.0f;

}  // namespace

StreamSprite* StreamSprite::create(const std::string& file) {
    return stage::createAutoreleased<StreamSprite>(file);
}

void StreamSprite::setEnableStreamLight(bool on) {
    if (on == streamEnabled) return;
    if (on) {
        stage::GLProgram* program =
            stage::GLProgram::create(stage::shaders::kPositionTextureColorVert, kStreamFrag);
        // Returning before streamEnabled is set leaves the sprite plain, and a later call tries
        // again.
        if (!program) return;  // logged by the program object
        // The glint only lights texels as far as they are opaque.
        program->setOutput(stage::GLProgram::Output::TextureTimesColor);
        setShaderProgram(program);
        // Locations belong to one program, and each switching on creates a new one.
        factorLocation = program->getUniformLocation("factor");
        widthLocation = program->getUniformLocation("width");
        offsetLocation = program->getUniformLocation("offset");
        colorLocation = program->getUniformLocation("color");
        scheduleUpdate();
    } else {
        setShaderProgram(stage::GLProgramCache::getInstance()->getProgram(
            stage::GLProgramCache::kPositionTextureColor));
        unscheduleUpdate();
    }
    streamEnabled = on;
}

void StreamSprite::update(float dt) {
    offset += dt;
    // The remainder is dropped, so each pass starts exactly at the corner.
    if (offset >= kCycle) offset = 0;
}

void StreamSprite::draw(stage::Renderer& r, const stage::AffineTransform& world) {
    if (streamEnabled) {
        stage::GLProgram* p = getShaderProgram();
        p->setUniform1f(factorLocation, factor);
        p->setUniform1f(offsetLocation, offset);
        p->setUniform1f(widthLocation, width);
        p->setUniform3f(colorLocation, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f);
    }
    Sprite::draw(r, world);
}
