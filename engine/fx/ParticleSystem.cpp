/*
 * Runs a particle emitter: keeps the live particles in one vector, ages and moves them, and turns
 * them into quads. init copies the config and fixes the emission rate; each update first emits
 * what is due, then steps or drops the particles, new ones included; draw reads them without
 * changing them. Random values are taken in a fixed order, so adding, dropping or moving a draw
 * changes what a given seed produces.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleTexture.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace stage {

namespace {

// Starts from a fixed seed, and each constructed system takes one number from it, so runs that
// create systems in the same order hand out the same seeds.
std::mt19937& seedSequence() {
    static std::mt19937 seq(20261222u);
    return seq;
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Within this of the duration counts as its end (frame times are floats).
constexpr double kTimeTolerance = 1e-6;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(seedSequence()()) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setRandomSeed(uint32_t seed) {
    seedSequence().seed(seed);
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createAutoreleased<ParticleSystem>(config);
}

bool ParticleSystem::init(const std::string& plistFile) {
    auto* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    Dictionary* dict = path.empty() ? nullptr : files->createDictionaryWithContentsOfFile(path);
    if (!dict) {
        log("ParticleSystem: cannot read particle file %s", plistFile.c_str());
        return false;
    }
    if (!init(ParticleConfig::fromDictionary(*dict))) return false;
    // The resolved path goes along, not plistFile, so that a picture beside the property list can
    // be found. A null texture does not fail init: draw then falls back to colour quads.
    setTexture(loadParticleTexture(config_, path));
    return true;
}

bool ParticleSystem::init(const ParticleConfig& config) {
    if (!Node::init()) return false;
    config_ = config;
    if (config_.maxParticles > kMaxParticles) {
        log("ParticleSystem: %d particles asked for; limited to %d", config_.maxParticles,
            kMaxParticles);
        config_.maxParticles = kMaxParticles;
    }
    config_.maxParticles = std::max(0, config_.maxParticles);
    // Taken after the limits, since a config without its own rate derives it from maxParticles:
    // 50000 asked for with a life of 2 gives 20000 / 2 = 10000 per second, not 25000.
    emissionRate_ = config_.effectiveEmissionRate();
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    setPosition(config_.sourcePosition);
    setAnchorPoint({0, 0});
    return true;
}

// Lowering the limit drops particles from the end of the vector at once; as update fills gaps from
// the end, these need not be the youngest. The emission rate stays as it was.
void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::clamp(n, 0, kMaxParticles);
    if (particleCount() > config_.maxParticles) particles_.resize(config_.maxParticles);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
}

// Ends emission only: live particles stay, and update goes on ageing them until the last one dies.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// The generator is not reseeded, so a restarted effect draws new random values unless setSeed is
// called too.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    emitted_ = 0;
    particles_.clear();
}

float ParticleSystem::rand11() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_);
}

// The origin is recorded in the space that drawPosition later converts from: world for Free, the
// parent's for Relative. Grouped needs none, since its particles are drawn as plain offsets from
// the node.
Point ParticleSystem::emitterOrigin() const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            return convertToWorldSpace(Point{0, 0});
        case ParticlePositionType::Relative:
            return getPosition();
        case ParticlePositionType::Grouped:
            break;
    }
    return {};
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    particles_.emplace_back();
    initParticle(particles_.back());
    ++emitted_;
}

void ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = config_;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * rand11());
    p.pos = {c.posVar.x * rand11(), c.posVar.y * rand11()};
    auto vary = [&](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * rand11()), clamp01(base.g + var.g * rand11()),
                       clamp01(base.b + var.b * rand11()), clamp01(base.a + var.a * rand11())};
    };
    Color4F start = vary(c.startColor, c.startColorVar);
    Color4F end = vary(c.endColor, c.endColorVar);
    p.color = start;
    // A life of 0 would divide by zero below; such a particle is removed by the same update that
    // emits it, so the rates it gets do not matter.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                    (end.a - start.a) / ttl};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * rand11());
    // The marker is compared before any variance is added, so endSizeVar has no effect with it and
    // no random number is drawn.
    if (c.endSize == ParticleConfig::kSizeEqualToStart) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * rand11());
        p.deltaSize = (endSize - p.size) / ttl;
    }
    p.rotation = c.startSpin + c.startSpinVar * rand11();
    float endSpin = c.endSpin + c.endSpinVar * rand11();
    p.deltaRotation = (endSpin - p.rotation) / ttl;
    p.startPos = emitterOrigin();

    float a = radians(c.angle + c.angleVar * rand11());
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * rand11();
        p.dir = Point{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
        // quadFor turns by the negated rotation, hence the minus: a direction straight up, (0, 1),
        // gives -90 here and a quarter turn counter-clockwise there, which lays the quad's x axis
        // along the flight.
        if (c.rotationIsDir)
            p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.0f / std::numbers::pi_v<float>;
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * rand11();
        float endRadius = c.endRadius == ParticleConfig::kRadiusEqualToStart
                              ? startRadius
                              : c.endRadius + c.endRadiusVar * rand11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / ttl;
        p.angle = a;
        // Held in radians per second, since stepParticle adds it to p.angle, which is in radians.
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVar * rand11());
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Gravity) {
        Point radial;
        float len = p.pos.length();
        // At its own origin a particle has no outward direction; the guard avoids 0 / 0 and leaves
        // only gravity acting for that step.
        if (len > 0) radial = p.pos / len;
        Point tangential{-radial.y, radial.x};
        Point accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Position is rebuilt from angle and radius, so the posVar offset given at birth is lost
        // in radius mode. With the minus signs, angle 0 lies to the left of the origin: radius 10
        // gives (-10, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

Point ParticleSystem::drawPosition(const Particle& p) const {
    return drawPosition(p, config_.positionType == ParticlePositionType::Free
                               ? worldToNodeTransform()
                               : AffineTransform{});
}

Point ParticleSystem::drawPosition(const Particle& p, const AffineTransform& worldToNode) const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            return worldToNode.apply(p.startPos + p.pos);
        case ParticlePositionType::Relative:
            // Takes out the emitter's own movement: a particle emitted at x = 100 with offset 5
            // gets 5 + 100 - 130 = -25 once the node is at 130, which is still 105 in the parent
            // if the node is neither turned nor scaled.
            return p.pos + p.startPos - getPosition();
        case ParticlePositionType::Grouped:
            break;
    }
    return p.pos;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    if (active_ && emissionRate_ > 0) {
        // Seconds per particle. At 10 per second this is 0.1, so from an empty counter a dt of
        // 0.25 emits two and carries 0.05 over.
        float rate = 1.0f / emissionRate_;
        // Emission stops at the end of the duration; nothing is owed past it.
        float window = dt;
        // With a duration of 1 and 0.9 elapsed, a dt of 0.25 counts for only 0.1.
        if (config_.duration != ParticleConfig::kDurationInfinity)
            window = static_cast<float>(
                std::max(0.0, std::min<double>(dt, config_.duration - elapsed_)));
        if (!isFull()) emitCounter_ += window;
        while (!isFull() && emitCounter_ >= rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        // When the limit cuts the loop short, at most one interval stays owed; otherwise the
        // backlog would burst out as soon as particles die.
        if (isFull()) emitCounter_ = std::min(emitCounter_, rate);
        elapsed_ += dt;
        if (config_.duration != ParticleConfig::kDurationInfinity &&
            elapsed_ + kTimeTolerance >= config_.duration)
            stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            stepParticle(p, dt);
            ++i;
        } else {
            // The last particle fills the gap and i stays, so the moved one is still aged in this
            // pass. Order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        RefPtr<ParticleSystem> keep(this);  // our parent may hold the last reference
        removeFromParentAndCleanup(true);
    }
}

// Our textures hold premultiplied alpha, so the tint is premultiplied too and a
// file's straight-alpha source factor becomes GL_ONE.
BlendFunc ParticleSystem::blendFunc() const {
    BlendFunc f{config_.blendSrc, config_.blendDst};
    if (f.src == GL_SRC_ALPHA) f.src = GL_ONE;
    return f;
}

Quad ParticleSystem::quadFor(const Particle& p, Point c, const AffineTransform& world) const {
    float h = p.size * 0.5f;
    float a = -radians(p.rotation);  // clockwise on screen
    float cs = std::cos(a), sn = std::sin(a);
    auto corner = [&](float dx, float dy) {
        return world.apply(Point{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs});
    };
    auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    // Node opacity scales alpha, and alpha then scales the colour: alpha 0.5 at opacity 102 gives
    // 0.2, so full red is stored as 51 of 255.
    float alpha = clamp01(p.color.a) * getDisplayedOpacity() / 255.0f;
    Color4B col{byte(p.color.r * alpha), byte(p.color.g * alpha), byte(p.color.b * alpha),
                byte(alpha)};
    Quad q;
    // The corner order here must match dx, dy, u and tv below.
    Vertex* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    const float dx[4] = {-h, h, -h, h}, dy[4] = {-h, -h, h, h};
    const float u[4] = {0, 1, 0, 1}, tv[4] = {1, 1, 0, 0};  // texture row 0 is the picture's top
    for (int i = 0; i < 4; ++i) {
        Point pt = corner(dx[i], dy[i]);
        *v[i] = Vertex{pt.x, pt.y, 0, col, u[i], tv[i]};
    }
    return q;
}

void ParticleSystem::draw(Renderer& r, const AffineTransform& world) {
    BlendFunc blend = blendFunc();
    // Free particles are placed through the node's world transform: once per frame.
    AffineTransform toNode = config_.positionType == ParticlePositionType::Free
                                 ? worldToNodeTransform()
                                 : AffineTransform{};
    quads_.clear();
    for (const Particle& p : particles_)
        if (p.size > 0) quads_.push_back(quadFor(p, drawPosition(p, toNode), world));
    if (quads_.empty()) return;
    // All alike: the renderer sends them in one draw.
    if (texture_)
        r.drawQuads(quads_.data(), quads_.size(), texture_.get(), getShaderProgram(), blend);
    else
        for (const Quad& q : quads_) r.drawColorQuad(q, blend);
}

// Scheduled on every entry: a node cleaned up on removal and added again
// keeps moving.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

}  // namespace stage
