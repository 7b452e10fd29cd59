/*
 * Turns a particle property list into a running emitter and draws its particles as quads. Creation
 * goes from parsed list to ParticleConfig and texture, then through initWithConfig, which both
 * creation paths share and which schedules the per-frame update. Each update emits first, then
 * ages and moves the particles, so newborns take their first step in the frame of their birth.
 * Positions are kept relative to the emitter at birth, and draw adds a drift that makes up for the
 * emitter's later movement. The random draws come from one seeded sequence, so adding, removing or
 * reordering them changes how existing effects look.
 */
#include "engine/core/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetFile.h"
#include "engine/base/Codec.h"
#include "engine/base/PropertyList.h"
#include "engine/core/QuadDraw.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

// --- reading a particle file ---------------------------------------------------------

namespace {

float num(const PlistValue& d, const char* key, float fallback = 0) { return float(d.numberAt(key, fallback)); }

// A channel the list leaves out counts as 0, so a start or finish colour without its Alpha key is
// fully transparent.
ParticleColor colorOf(const PlistValue& d, const std::string& prefix) {
    return {num(d, (prefix + "Red").c_str()), num(d, (prefix + "Green").c_str()), num(d, (prefix + "Blue").c_str()),
            num(d, (prefix + "Alpha").c_str())};
}

// A particle count outside 0..kMaxParticles (NaN, negative, huge) would
// allocate without end or convert unchecked: the default stands instead.
unsigned particleCount(const PlistValue& d, const std::string& file) {
    // The count is tested as a double, before it is narrowed. With the limit at 10000, a file
    // asking for 10000 gets it, one asking for 20000 gets 100, and 12.7 becomes 12.
    const double n = d.numberAt("maxParticles", 0);
    if (std::isfinite(n) && n >= 0 && n <= double(kMaxParticles)) return unsigned(n);
    engine::log("PARTICLE: '%s' asks for %s particles; using %u",
                escapeForLog(file).c_str(), escapeForLog(d.textAt("maxParticles")).c_str(), kDefaultParticles);
    return kDefaultParticles;
}

ParticleConfig configOf(const PlistValue& d, const std::string& file) {
    ParticleConfig c;
    c.totalParticles = particleCount(d, file);
    c.duration = num(d, "duration", kParticleDurationInfinity);
    c.life = num(d, "particleLifespan");
    c.lifeVar = num(d, "particleLifespanVariance");
    // At this rate a full set is born within one lifespan: 100 particles living 2 seconds give 50
    // per second. A lifespan of 0 or less gives rate 0, which update takes as no emission.
    c.emissionRate = c.life > 0 ? float(c.totalParticles) / c.life : 0;
    c.angle = num(d, "angle");
    c.angleVar = num(d, "angleVariance");
    c.startSize = num(d, "startParticleSize");
    c.startSizeVar = num(d, "startParticleSizeVariance");
    c.endSize = num(d, "finishParticleSize");
    c.endSizeVar = num(d, "finishParticleSizeVariance");
    c.startSpin = num(d, "rotationStart");
    c.startSpinVar = num(d, "rotationStartVariance");
    c.endSpin = num(d, "rotationEnd");
    c.endSpinVar = num(d, "rotationEndVariance");
    c.startColor = colorOf(d, "startColor");
    c.startColorVar = colorOf(d, "startColorVariance");
    c.endColor = colorOf(d, "finishColor");
    c.endColorVar = colorOf(d, "finishColorVariance");
    c.posVar = {num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey")};
    c.blend = {uint32_t(num(d, "blendFuncSource", float(kBlendOne))),
               uint32_t(num(d, "blendFuncDestination", float(kBlendOneMinusSrcAlpha)))};
    // Type 1 selects radius mode and the other values gravity. The settings of both modes are read
    // either way; initMotion and moveParticle use those of the chosen one.
    c.mode = int(num(d, "emitterType")) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.gravity = {num(d, "gravityx"), num(d, "gravityy")};
    c.speed = num(d, "speed");
    c.speedVar = num(d, "speedVariance");
    c.radialAccel = num(d, "radialAcceleration");
    c.radialAccelVar = num(d, "radialAccelVariance");
    c.tangentialAccel = num(d, "tangentialAcceleration");
    c.tangentialAccelVar = num(d, "tangentialAccelVariance");
    c.rotationIsDir = num(d, "rotationIsDir") != 0;
    // The radius runs from the file's maximum to its minimum, so maxRadius is the start value and
    // minRadius the end value.
    c.startRadius = num(d, "maxRadius");
    c.startRadiusVar = num(d, "maxRadiusVariance");
    c.endRadius = num(d, "minRadius");
    c.endRadiusVar = num(d, "minRadiusVariance");
    c.rotatePerSecond = num(d, "rotatePerSecond");
    c.rotatePerSecondVar = num(d, "rotatePerSecondVariance");
    return c;
}

// The texture file lies beside the list unless its name has a folder of its own.
std::string besideList(const std::string& plist, const std::string& name) {
    // Only a leading slash keeps a name as it is. Beside "fx/fire.plist", "spark.png" becomes
    // "fx/spark.png" and "img/spark.png" becomes "fx/img/spark.png". An empty name stays empty,
    // which textureOf relies on to choose its fallback key.
    if (name.empty() || name.front() == '/') return name;
    const auto slash = plist.find_last_of('/');
    return slash == std::string::npos ? name : plist.substr(0, slash + 1) + name;
}

// Decodes the base64 text, then tries to inflate the result. If that fails, the decoded bytes are
// accepted as they are, provided they start like a known picture format. Empty or undecodable text
// gives nullopt.
std::optional<Bytes> embeddedBytes(const std::string& base64) {
    if (base64.empty()) return std::nullopt;
    std::optional<Bytes> packed = base64Decode(base64);
    if (!packed) return std::nullopt;
    std::optional<Bytes> raw = inflateData(*packed);
    if (!raw && sniffImageFormat(*packed) != ImageFormat::Unknown) raw = packed;
    return raw;
}

Texture2D* embeddedTexture(const std::string& key, const std::string& base64) {
    // Some tools embed the picture uncompressed.
    std::optional<Bytes> raw = embeddedBytes(base64);
    return raw ? TextureCache::instance().tryAddImageData(key, *raw) : nullptr;
}

// Tries the cheapest source first: the cache, then the file on disk, then the embedded picture,
// and last the placeholder. A file that exists but cannot be made into a texture falls through to
// the embedded picture.
Texture2D* textureOf(const PlistValue& d, const std::string& plist) {
    TextureCache& cache = TextureCache::instance();
    const std::string name = d.textAt("textureFileName");
    const std::string path = besideList(plist, name);
    if (Texture2D* cached = cache.textureForKey(path)) return cached;
    if (std::optional<Bytes> bytes = readAssetFile(path))
        if (Texture2D* t = cache.tryAddImageData(path, *bytes)) return t;
    // Embedded pictures are cached under the name the file gives them.
    const std::string key = name.empty() ? plist + "#texture" : name;
    if (Texture2D* t = embeddedTexture(key, d.textAt("textureImageData"))) return t;
    return cache.addImage(path.empty() ? key : path);  // placeholder, logged once
}

}  // namespace

// Finds the picture bytes and cache key for a list without creating a texture. The keys are formed
// as in textureOf, so a change to the lookup order or naming must be made in both. On false, key
// and bytes are left untouched.
bool particlePictureOf(const std::string& plistFile, std::string& key, std::vector<unsigned char>& bytes) {
    std::optional<Bytes> list = readAssetFile(plistFile);
    if (!list) return false;
    std::string error;
    std::optional<PlistValue> root;
    try {
        root = parsePropertyList(*list, error);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!root || root->type != PlistValue::Type::Dict) return false;
    // The same order as textureOf: the file beside the list, then the embedded picture.
    const std::string name = root->textAt("textureFileName");
    const std::string path = besideList(plistFile, name);
    if (std::optional<Bytes> file = readAssetFile(path)) {
        // A file that is not a recognised picture is passed over in favour of the embedded one, as
        // in textureOf.
        if (sniffImageFormat(*file) != ImageFormat::Unknown) {
            key = path;
            bytes = std::move(*file);
            return true;
        }
    }
    std::optional<Bytes> raw = embeddedBytes(root->textAt("textureImageData"));
    if (!raw) return false;
    key = name.empty() ? plistFile + "#texture" : name;
    bytes = std::move(*raw);
    return true;
}

// --- creation ------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* s = new ParticleSystem();
    // The result of the init is not checked, because a list that fails to load still leaves a
    // usable empty system. The returned object is autoreleased, so a caller that keeps it must
    // retain it or add it to a parent.
    s->initWithFile(plistFile);
    s->autorelease();
    return s;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* s = new ParticleSystem();
    s->initWithConfig(config, texture);
    s->autorelease();
    return s;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    if (!Node::init()) return false;
    m_config = config;
    m_texture = texture;
    m_particles.reserve(m_config.totalParticles);
    // A system with no particles starts inactive, which is what the fallback for an unreadable
    // list relies on.
    m_active = m_config.totalParticles > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    m_plistFile = plistFile;
    // The error text starts as "file not found" and stands if there are no bytes to parse. Later
    // failures replace it, so the single log line below names the right cause.
    std::optional<Bytes> bytes = readAssetFile(plistFile);
    std::string error = "file not found";
    std::optional<PlistValue> root;
    try {
        if (bytes) root = parsePropertyList(*bytes, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        root.reset();
    }
    if (root && root->type != PlistValue::Type::Dict) {
        error = "not a dictionary";
        root.reset();
    }
    if (!root) {
        engine::log("PARTICLE: cannot load '%s' (%s)", escapeForLog(plistFile).c_str(), error.c_str());
        return initWithConfig({}, nullptr);  // empty and inactive
    }
    if (!initWithConfig(configOf(*root, plistFile), textureOf(*root, plistFile))) return false;
    // The emitter's position belongs to the node and not to the config, so createWithConfig leaves
    // it for the caller to set.
    setPosition(num(*root, "sourcePositionx"), num(*root, "sourcePositiony"));
    return true;
}

// Lowering the total drops the surplus particles at once, from the back of the list. The emission
// rate and the active flag keep their values, so a system that began with a total of 0 also needs
// resetSystem before it emits.
void ParticleSystem::setTotalParticles(unsigned total) {
    m_config.totalParticles = total;
    if (m_particles.size() > total) m_particles.resize(total);
}

// --- running -------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

// Particles are marked dead here and removed by the next update. Since update emits before it
// removes, a system that was full has no room for new particles until the update after that.
void ParticleSystem::resetSystem() {
    m_active = m_config.totalParticles > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
    for (Particle& p : m_particles) p.timeToLive = 0;
}

// Maps the generator's whole range onto -1..1, both ends included. The arithmetic is in double
// because a float cannot hold every value the generator gives.
float ParticleSystem::randomMinus1To1() {
    const double span = double(std::minstd_rand::max() - std::minstd_rand::min());
    return float(double(m_random() - std::minstd_rand::min()) / span * 2.0 - 1.0);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_config.emissionRate > 0) {
        const float interval = 1.f / m_config.emissionRate;
        // Time is not saved up while the system is full, otherwise a burst would follow as soon as
        // places came free.
        if (!isFull()) m_emitCounter += dt;
        // Emits as many particles as the elapsed time is worth and carries the rest over. At 50
        // per second the interval is 0.02, so a frame of 0.05 emits two and leaves about 0.01 for
        // the next frame.
        while (!isFull() && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        if (m_config.duration != kParticleDurationInfinity && m_config.duration < m_elapsed) stopSystem();
    }
    // The index advances only past a survivor. After a removal the same slot holds the former last
    // particle, which has not been aged yet and must be looked at next.
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            moveParticle(p, dt);
            ++i;
        } else {
            p = m_particles.back();  // order does not matter: swap the last one in
            m_particles.pop_back();
        }
    }
    // This stays the last step: leaving the parent may release the final reference to this system,
    // so no member may be touched afterwards.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// The emitter's origin in the space that the position type holds particles to: world for Free, the
// parent's for Relative. Grouped needs none and gets zero. Birth and drawing both use it, so the
// two values can be subtracted.
Vec2 ParticleSystem::emitterOrigin() const {
    if (m_positionType == ParticlePositionType::Free) return nodeToWorldTransform().apply({0, 0});
    if (m_positionType == ParticlePositionType::Relative) return getPosition();
    return {};
}

// Fixes a particle's start values and its rates of change, so moveParticle needs just additions.
// Size 10 growing to 30 over a life of 2 seconds gives a rate of 10 per second.
void ParticleSystem::addParticle() {
    const ParticleConfig& c = m_config;
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * randomMinus1To1());
    p.pos = {c.posVar.x * randomMinus1To1(), c.posVar.y * randomMinus1To1()};
    auto channel = [&](float base, float var) { return std::clamp(base + var * randomMinus1To1(), 0.f, 1.f); };
    const ParticleColor start{channel(c.startColor.r, c.startColorVar.r), channel(c.startColor.g, c.startColorVar.g),
                              channel(c.startColor.b, c.startColorVar.b), channel(c.startColor.a, c.startColorVar.a)};
    const ParticleColor end{channel(c.endColor.r, c.endColorVar.r), channel(c.endColor.g, c.endColorVar.g),
                            channel(c.endColor.b, c.endColorVar.b), channel(c.endColor.a, c.endColorVar.a)};
    // Rates per second over the particle's life (none for one that dies at once).
    const float perSecond = p.timeToLive > 0 ? 1.f / p.timeToLive : 0.f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};
    p.size = std::max(0.f, c.startSize + c.startSizeVar * randomMinus1To1());
    // The marker is compared with the configured value, before variance is added. When it matches,
    // deltaSize stays 0 and the particle keeps its start size.
    if (c.endSize != kParticleStartSizeEqualToEndSize) {
        const float endSize = std::max(0.f, c.endSize + c.endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) * perSecond;
    }
    p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
    const float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) * perSecond;
    p.startPos = emitterOrigin();
    // Must come after the life and rotation are set: initMotion derives its rates from timeToLive
    // and may replace the rotation.
    initMotion(p);
    m_particles.push_back(p);
}

void ParticleSystem::initMotion(Particle& p) {
    const ParticleConfig& c = m_config;
    const float angle = degreesToRadians(c.angle + c.angleVar * randomMinus1To1());
    const float perSecond = p.timeToLive > 0 ? 1.f / p.timeToLive : 0.f;
    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
        // The angle is negated because directions count counter-clockwise and rotation clockwise:
        // a particle flying straight up, at 90 degrees, gets rotation -90. The spin rate set in
        // addParticle still applies from there.
        if (c.rotationIsDir) p.rotation = -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
        return;
    }
    const float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
    const float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
    p.radius = startRadius;
    // As with size, the marker is tested on the configured value, without variance. A match keeps
    // the radius constant.
    p.deltaRadius = c.endRadius == kParticleStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) * perSecond;
    p.angle = angle;
    // Despite its name the field holds radians per second, to match p.angle.
    p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1());
}

void ParticleSystem::moveParticle(Particle& p, float dt) {
    if (m_config.mode == EmitterMode::Gravity) {
        // Radial pushes away from the emitter, tangential turns about it.
        const float len = p.pos.length();
        // A particle right on the emitter has no outward direction. It gets neither radial nor
        // tangential push, just gravity, and a division by zero is avoided.
        const Vec2 radial = len > 1e-6f ? p.pos * (1.f / len) : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
        // Velocity changes before position, so acceleration counts in the same frame. With
        // velocity (0, 100), gravity (0, -200) and dt 0.1, velocity becomes (0, 80) and the
        // particle moves by (0, 8).
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is rebuilt from angle and radius, which replaces the position variance
        // given at birth. With the minus signs, angle 0 lies to the left of the emitter.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// --- drawing -------------------------------------------------------------------------

Vec2 ParticleSystem::driftOf(const Particle& p, const Vec2& origin, const AffineTransform& toOrigin) const {
    if (m_positionType == ParticlePositionType::Grouped) return {};
    // The emitter moved by (origin - startPos) in the space startPos was
    // taken in; undo that in node space.
    const float det = toOrigin.a * toOrigin.d - toOrigin.b * toOrigin.c;
    // An emitter scaled to zero has no inverse transform, so its particles get no drift.
    if (std::fabs(det) < 1e-12f) return {};
    const Vec2 moved = p.startPos - origin;
    // Applies the inverse of the transform's linear part; translation drops out because moved is a
    // difference. If an emitter of scale 2 moves from x 100 to 130, moved is -30 and the drift
    // -15, which drawing scales back to -30.
    return {(toOrigin.d * moved.x - toOrigin.c * moved.y) / det, (-toOrigin.b * moved.x + toOrigin.a * moved.y) / det};
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_particles.empty()) return;
    const Vec2 origin = emitterOrigin();
    // Must be the transform into the same space as emitterOrigin, or driftOf would undo the
    // movement with the wrong scale and rotation. Grouped particles do not use it.
    const AffineTransform toOrigin =
        m_positionType == ParticlePositionType::Free ? nodeToWorldTransform() : nodeToParentTransform();
    auto byte = [](float c) { return uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255)); };
    std::vector<Vertex> tris;
    tris.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        const Vec2 centre = p.pos + driftOf(p, origin, toOrigin);
        const float half = p.size / 2;
        const float rad = -degreesToRadians(p.rotation);  // clockwise
        // Half the size is folded into the sine and cosine, so the corners below can stay at -1
        // and 1.
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        Quad q;
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i)
            q.pos[i] = centre + Vec2(corners[i].x * cs - corners[i].y * sn, corners[i].x * sn + corners[i].y * cs);
        // Corners run bottom-left, bottom-right, top-left, top-right. The v coordinate is 1 at the
        // bottom, since v 0 is the picture's top row.
        q.uv[0] = {0, 1};
        q.uv[1] = {1, 1};
        q.uv[2] = {0, 0};
        q.uv[3] = {1, 0};
        appendQuad(tris, world, q, {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a)});
    }
    // Colour travels with the vertices, so one call with one texture and blend mode draws the
    // whole system.
    renderer.drawTriangles(m_texture.get(), tris.data(), int(tris.size()), m_config.blend);
}

}  // namespace engine
