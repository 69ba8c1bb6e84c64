#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/fx/ParticleConfig.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace stage {

struct Particle {
    Point pos;       // offset from where it was emitted
    Point startPos;  // emitter origin at emission (world, parent or none by position type)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // gravity mode
    Point dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

// A particle emitter node. Time advances in update(dt) (scheduled per frame
// while the node is running); particles are drawn as textured quads. Random
// draws come from the node's own generator, seeded from a process-wide
// sequence that setRandomSeed restarts, so a run is repeatable.
class ParticleSystem : public Node {
public:
    // From a particle-designer property list found through the search paths;
    // null (one log line) when it cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    // More than this in a file is bad data, not an effect.
    static constexpr int kMaxParticles = 20000;
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    using Node::init;
    bool init(const std::string& plistFile);
    bool init(const ParticleConfig& config);
    ParticleSystem();
    ~ParticleSystem() override;

    // Restarts the sequence of seeds given to new systems.
    static void setRandomSeed(uint32_t seed);
    void setSeed(uint32_t seed) { rng_.seed(seed); }

    const ParticleConfig& getConfig() const { return config_; }
    void setStartColor(const Color4F& c) { config_.startColor = c; }
    const Color4F& getStartColor() const { return config_.startColor; }
    void setEndColor(const Color4F& c) { config_.endColor = c; }
    const Color4F& getEndColor() const { return config_.endColor; }
    void setStartColorVar(const Color4F& c) { config_.startColorVar = c; }
    void setEndColorVar(const Color4F& c) { config_.endColorVar = c; }
    void setPositionType(ParticlePositionType t) { config_.positionType = t; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return config_.maxParticles; }
    // Removes the node from its parent once it has stopped and its last
    // particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    BlendFunc blendFunc() const;
    // The particle's quad in the target's space, centred on c (node space).
    Quad quadFor(const Particle& p, Point c, const AffineTransform& world) const;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particleCount() >= config_.maxParticles; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Where particle i is drawn, in this node's space.
    Point drawPosition(const Particle& p) const;
    Point drawPosition(const Particle& p, const AffineTransform& worldToNode) const;
    // Particles emitted since the last reset.
    long emittedCount() const { return emitted_; }

    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& r, const AffineTransform& world) override;

private:
    float rand11();  // uniform in [-1, 1]
    void addParticle();
    void initParticle(Particle& p);
    void stepParticle(Particle& p, float dt) const;
    Point emitterOrigin() const;

    ParticleConfig config_;
    std::vector<Particle> particles_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    double elapsed_ = 0;  // summed in double, as the actions sum time
    long emitted_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    RefPtr<Texture2D> texture_;
    std::mt19937 rng_;
    std::vector<Quad> quads_;  // this frame's, kept for its storage
};

}  // namespace stage
