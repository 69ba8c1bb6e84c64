#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stage {

class Dictionary;

enum class EmitterMode { Gravity = 0, Radius = 1 };

// Where live particles are drawn relative to a moving emitter: Free leaves
// them where they were emitted in the world, Relative lets them follow the
// emitter's parent, Grouped lets them follow the emitter itself.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

// An emitter description as stored in particle-designer property lists.
// Angles are in degrees, times in seconds, colours 0..1.
struct ParticleConfig {
    static constexpr float kDurationInfinity = -1;
    static constexpr float kSizeEqualToStart = -1;
    static constexpr float kRadiusEqualToStart = -1;

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;
    float duration = kDurationInfinity;
    float emissionRate = 0;  // particles per second; 0 = maxParticles / life
    float angle = 0, angleVar = 0;
    float life = 1, lifeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar;
    Color4F endColor{1, 1, 1, 1}, endColorVar;
    float startSize = 0, startSizeVar = 0;
    float endSize = kSizeEqualToStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Point sourcePosition, posVar;
    ParticlePositionType positionType = ParticlePositionType::Free;
    // GL blend factors; the defaults suit premultiplied textures.
    unsigned blendSrc = 1, blendDst = 0x0303;

    // Gravity mode.
    Point gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = kRadiusEqualToStart, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    std::string textureFileName;
    std::string textureImageData;  // base64 of gzip'd (or zlib'd) image bytes

    // Reads the standard keys; absent keys keep the defaults above.
    static ParticleConfig fromDictionary(const Dictionary& dict);
    float effectiveEmissionRate() const;
};

}  // namespace stage
