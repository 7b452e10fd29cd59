// A quad particle system, read from a Particle Designer property list.
//
// Each particle is a textured square that is born at the emitter (plus the
// position variance), lives `life` seconds and changes colour, size and spin
// linearly on its way. Gravity emitters push particles with speed, gravity
// and radial / tangential acceleration; radius emitters turn them around the
// emitter while the radius runs from maxRadius to minRadius.
//
// Files: the usual keys (maxParticles, duration, particleLifespan, angle,
// speed, gravityx/y, start/finishParticleSize, start/finishColor*,
// sourcePosition*, emitterType, blendFuncSource/Destination, rotation*,
// textureFileName, textureImageData ...), each "*Variance" beside its value.
// The texture is textureFileName (beside the list) through the texture cache
// when that file exists and is a picture, else the embedded
// textureImageData (base64 of gzip- or zlib-compressed picture bytes), else
// a placeholder.
//
// NOTE: a missing or broken list logs one line and gives an empty, inactive
// system, never nullptr, so callers that stop and reset it carry on.
//
// The system updates itself every frame (scheduleUpdate) while it runs; with
// autoRemoveOnFinish it leaves its parent once it has stopped and its last
// particle has died.
//
// NOTE: randomness comes from the system's own source, seeded with
// kParticleRandomSeed, not from engine::arc4random: a run looks the same
// every time, and bursts never eat the values that tests seed or script for
// the game's own draws.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Texture2D.h"

namespace engine {

/// `duration` of a system that emits until stopped.
constexpr float kParticleDurationInfinity = -1;
/// `endSize` meaning "the start size".
constexpr float kParticleStartSizeEqualToEndSize = -1;
/// `endRadius` meaning "the start radius".
constexpr float kParticleStartRadiusEqualToEndRadius = -1;
/// Seed of every particle system's random source.
constexpr unsigned kParticleRandomSeed = 20240613u;

enum class ParticlePositionType {
    Free,      // particles stay where they were born when the emitter or its parents move
    Relative,  // particles move with the emitter's parent, not with the emitter
    Grouped,   // particles move with the emitter
};

enum class EmitterMode { Gravity, Radius };

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

/// Everything a particle file says, in engine units (points, seconds, degrees).
/// The most particles one system holds, and what a file asking for an
/// impossible count gets instead.
constexpr unsigned kMaxParticles = 10000;
constexpr unsigned kDefaultParticles = 100;

struct ParticleConfig {
    unsigned totalParticles = 0;
    float duration = kParticleDurationInfinity;
    float emissionRate = 0;  // particles per second; a file gives total / life
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;  // degrees, counter-clockwise from +x
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    ParticleColor startColor, startColorVar, endColor, endColorVar;
    Vec2 posVar;
    EmitterMode mode = EmitterMode::Gravity;
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees per second
    BlendFunc blend;
};

class ParticleSystem : public Node {
public:
    /// A system read from the property list (see the NOTE above for failures).
    static ParticleSystem* create(const std::string& plistFile);
    /// A system made in code; texture may be nullptr (flat squares).
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);
    const char* typeName() const override { return "ParticleSystem"; }

    /// Stops emitting; living particles live on.
    void stopSystem();
    /// Starts again from the beginning; living particles die at the next update.
    void resetSystem();
    bool isActive() const { return m_active; }
    unsigned getParticleCount() const { return unsigned(m_particles.size()); }
    bool isFull() const { return m_particles.size() >= m_config.totalParticles; }

    /// Default: Free.
    void setPositionType(ParticlePositionType type) { m_positionType = type; }
    ParticlePositionType getPositionType() const { return m_positionType; }
    /// Leave the parent once stopped and empty. Default off.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    /// The file's values; changes apply to particles born afterwards.
    ParticleConfig& config() { return m_config; }
    const ParticleConfig& config() const { return m_config; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    float getDuration() const { return m_config.duration; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = perSecond; }
    void setTotalParticles(unsigned total);
    unsigned getTotalParticles() const { return m_config.totalParticles; }
    const BlendFunc& getBlendFunc() const { return m_config.blend; }
    void setBlendFunc(const BlendFunc& blend) { m_config.blend = blend; }
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    /// The list the system was read from ("" for one made in code).
    const std::string& plistFile() const { return m_plistFile; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    struct Particle {
        Vec2 pos;       // from the emitter at birth, node space
        Vec2 startPos;  // emitter origin at birth (world or parent space by position type)
        ParticleColor color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;  // gravity mode: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (radians)
    };
    void addParticle();
    void initMotion(Particle& p);
    void moveParticle(Particle& p, float dt);
    Vec2 emitterOrigin() const;
    /// The offset that keeps free and relative particles where they were born.
    Vec2 driftOf(const Particle& p, const Vec2& origin, const AffineTransform& toOrigin) const;
    float randomMinus1To1();

    ParticleConfig m_config;
    RefPtr<Texture2D> m_texture;
    std::string m_plistFile;
    std::vector<Particle> m_particles;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    bool m_active = false;
    bool m_autoRemoveOnFinish = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    std::minstd_rand m_random{kParticleRandomSeed};
};

using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
