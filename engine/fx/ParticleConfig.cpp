/*
 * Fills a particle configuration from a dictionary of text values. fromDictionary reads each
 * setting through Reader, which parses the number and supplies a default when there is none.
 * Settings for both emitter modes are read whichever mode is chosen. effectiveEmissionRate then
 * derives a rate for configurations that give none.
 */
#include "engine/fx/ParticleConfig.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Dictionary.h"

namespace stage {

namespace {

// Holds only a reference, so the dictionary must outlive it.
struct Reader {
    const Dictionary& d;
    float num(const char* key, float fallback) const {
        std::string v = d.valueForKey(key);
        if (v.empty()) return fallback;
        char* end = nullptr;
        double x = std::strtod(v.c_str(), &end);
        // strtod stops at the first character that does not fit, so "12px" reads as 12; text with
        // no leading number, such as "abc", gives the fallback.
        return end == v.c_str() ? fallback : static_cast<float>(x);
    }
    // Whole numbers clamped to a range, so odd values cannot overflow.
    long whole(const char* key, long fallback, long lo, long hi) const {
        float v = num(key, static_cast<float>(fallback));
        // NaN would pass through the clamp, and casting it to a whole number is undefined.
        if (!(v == v)) return fallback;  // NaN
        return static_cast<long>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    }
    // Each channel falls back on its own, so a file may give only some of the four.
    Color4F color(const std::string& prefix, Color4F fallback) const {
        return {num((prefix + "Red").c_str(), fallback.r),
                num((prefix + "Green").c_str(), fallback.g),
                num((prefix + "Blue").c_str(), fallback.b),
                num((prefix + "Alpha").c_str(), fallback.a)};
    }
};

}  // namespace

ParticleConfig ParticleConfig::fromDictionary(const Dictionary& dict) {
    Reader r{dict};
    ParticleConfig c;
    // Any value other than 1 selects gravity mode.
    c.mode = r.num("emitterType", 0) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.maxParticles = static_cast<int>(r.whole("maxParticles", 0, 0, 1000000000));
    c.duration = r.num("duration", kDurationInfinity);
    c.emissionRate = r.num("emissionRate", 0);
    c.angle = r.num("angle", 0);
    c.angleVar = r.num("angleVariance", 0);
    c.life = r.num("particleLifespan", 1);
    c.lifeVar = r.num("particleLifespanVariance", 0);
    c.startColor = r.color("startColor", c.startColor);
    c.startColorVar = r.color("startColorVariance", c.startColorVar);
    c.endColor = r.color("finishColor", c.endColor);
    c.endColorVar = r.color("finishColorVariance", c.endColorVar);
    c.startSize = r.num("startParticleSize", 0);
    c.startSizeVar = r.num("startParticleSizeVariance", 0);
    // Without a finish size the particle gets the marker for "same as the start", not 0, which
    // would be a real size. minRadius below works the same way.
    c.endSize = r.num("finishParticleSize", kSizeEqualToStart);
    c.endSizeVar = r.num("finishParticleSizeVariance", 0);
    c.startSpin = r.num("rotationStart", 0);
    c.startSpinVar = r.num("rotationStartVariance", 0);
    c.endSpin = r.num("rotationEnd", 0);
    c.endSpinVar = r.num("rotationEndVariance", 0);
    c.sourcePosition = {r.num("sourcePositionx", 0), r.num("sourcePositiony", 0)};
    c.posVar = {r.num("sourcePositionVariancex", 0), r.num("sourcePositionVariancey", 0)};
    // The range reaches one past the known values on both sides, so clamping cannot turn an
    // unknown value into a known one: 7 becomes 3 and ends up Free, whereas an upper limit of 2
    // would make it Grouped.
    long pt = r.whole("positionType", 0, -1, 3);  // anything unknown is free
    c.positionType = pt == 1   ? ParticlePositionType::Relative
                     : pt == 2 ? ParticlePositionType::Grouped
                               : ParticlePositionType::Free;
    c.blendSrc = static_cast<unsigned>(r.whole("blendFuncSource", 1, 0, 0xffff));
    c.blendDst = static_cast<unsigned>(r.whole("blendFuncDestination", 0x0303, 0, 0xffff));
    c.gravity = {r.num("gravityx", 0), r.num("gravityy", 0)};
    c.speed = r.num("speed", 0);
    c.speedVar = r.num("speedVariance", 0);
    c.radialAccel = r.num("radialAcceleration", 0);
    c.radialAccelVar = r.num("radialAccelVariance", 0);
    c.tangentialAccel = r.num("tangentialAcceleration", 0);
    c.tangentialAccelVar = r.num("tangentialAccelVariance", 0);
    c.rotationIsDir = r.num("rotationIsDir", 0) != 0;
    // The emitter starts at the file's maximum radius and ends at its minimum.
    c.startRadius = r.num("maxRadius", 0);
    c.startRadiusVar = r.num("maxRadiusVariance", 0);
    c.endRadius = r.num("minRadius", kRadiusEqualToStart);
    c.endRadiusVar = r.num("minRadiusVariance", 0);
    c.rotatePerSecond = r.num("rotatePerSecond", 0);
    c.rotatePerSecondVar = r.num("rotatePerSecondVariance", 0);
    c.textureFileName = dict.valueForKey("textureFileName");
    c.textureImageData = dict.valueForKey("textureImageData");
    return c;
}

float ParticleConfig::effectiveEmissionRate() const {
    if (emissionRate > 0) return emissionRate;
    // Spreads the full particle count over one lifespan: 300 particles living 2 seconds give 150
    // per second. A lifespan of zero or less gives 0 instead of a division by zero.
    return life > 0 ? static_cast<float>(maxParticles) / life : 0;
}

}  // namespace stage
