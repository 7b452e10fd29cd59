/*
 * Runs particle systems from generated property lists and checks how the keys are read, where the
 * texture comes from, how particles are emitted and drawn, and what bad input leads to. Each test
 * writes its list into a temporary folder, creates a system from it and, where behaviour over time
 * matters, adds it to the running scene and steps frames. The texture cache is shared between
 * tests, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <map>

#include "NodeTestKit.h"
#include "engine/base/Codec.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;
using nodetest::LogRecorder;
using nodetest::RecordingRenderer;
using nodetest::TempDir;

namespace {

// A particle file as Particle Designer writes one; `extra` adds or overrides keys.
std::string particleFile(const std::map<std::string, std::string>& extra = {}) {
    // The defaults give predictable numbers: ten particles that live exactly one second, no speed,
    // and a duration of -1, which means the emitter does not stop by itself.
    std::map<std::string, std::string> keys = {
        {"maxParticles", "<real>10</real>"},
        {"duration", "<real>-1</real>"},
        {"particleLifespan", "<real>1</real>"},
        {"particleLifespanVariance", "<real>0</real>"},
        {"angle", "<real>90</real>"},
        {"angleVariance", "<real>15</real>"},
        {"speed", "<real>0</real>"},
        {"speedVariance", "<real>0</real>"},
        {"gravityx", "<real>0</real>"},
        {"gravityy", "<real>-50</real>"},
        {"radialAcceleration", "<real>0</real>"},
        {"tangentialAcceleration", "<real>0</real>"},
        {"startParticleSize", "<real>32</real>"},
        {"startParticleSizeVariance", "<real>4</real>"},
        {"finishParticleSize", "<real>-1</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0.5</real>"},
        {"startColorBlue", "<real>0</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"finishColorAlpha", "<real>0</real>"},
        {"sourcePositionx", "<real>160</real>"},
        {"sourcePositiony", "<real>240</real>"},
        {"sourcePositionVariancex", "<real>0</real>"},
        {"sourcePositionVariancey", "<real>0</real>"},
        {"emitterType", "<real>0</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"rotationStart", "<real>0</real>"},
        {"rotationEnd", "<real>90</real>"},
        {"textureFileName", "<string>star.png</string>"},
    };
    // Assignment replaces a default of the same name, whereas insert would keep the old value.
    for (const auto& [k, v] : extra) keys[k] = v;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : keys) xml += "  <key>" + k + "</key>" + v + "\n";
    return xml + "</dict>\n</plist>\n";
}

class ParticleSystemTest : public testing_support::EngineFixture {
protected:
    TempDir dir;
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // Must come after the base SetUp and before any system is created, so that no texture from
        // an earlier test answers a lookup by key.
        TextureCache::instance().removeAllTextures();
        scene = Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        EngineFixture::TearDown();
    }
    // Each call overwrites the same burst.plist, so a system has to be created from it before the
    // next write.
    std::string write(const std::map<std::string, std::string>& extra = {}) {
        return dir.write("burst.plist", particleFile(extra));
    }
};

TEST_F(ParticleSystemTest, ReadsTheParticleDesignerKeys) {
    // Only a header is written, with no pixel data; the test needs the file to be found, not
    // drawn.
    dir.write("star.png", nodetest::pngHeader(32, 32));
    RefPtr<ParticleSystem> ps = ParticleSystem::create(write());
    const ParticleConfig& c = ps->config();
    EXPECT_EQ(c.totalParticles, 10u);
    EXPECT_EQ(c.duration, kParticleDurationInfinity);
    EXPECT_FLOAT_EQ(c.life, 1);
    // The rate is not a key of the file: 10 particles over a life of 1 second give 10 per second.
    EXPECT_FLOAT_EQ(c.emissionRate, 10) << "total over life";
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVar, 15);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    // The -1 written as the finish size is a marker, not a size: the particle keeps its start
    // size.
    EXPECT_FLOAT_EQ(c.endSize, kParticleStartSizeEqualToEndSize);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endSpin, 90);
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.blend, kBlendAdditive);
    EXPECT_EQ(ps->getPosition(), Vec2(160, 240));
    EXPECT_TRUE(ps->isActive());
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->key(), dir.file("star.png")) << "the texture file beside the list";
}

TEST_F(ParticleSystemTest, RadiusEmitterKeys) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(write({{"emitterType", "<real>1</real>"},
                                                              {"maxRadius", "<real>100</real>"},
                                                              {"minRadius", "<real>10</real>"},
                                                              {"rotatePerSecond", "<real>45</real>"}}));
    EXPECT_EQ(ps->config().mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(ps->config().startRadius, 100);
    EXPECT_FLOAT_EQ(ps->config().endRadius, 10);
    EXPECT_FLOAT_EQ(ps->config().rotatePerSecond, 45);
}

struct EmbeddedCase {
    const char* name;
    bool zlib;  // else gzip
};

TEST_F(ParticleSystemTest, EmbeddedTextureIsBase64OfCompressedPicture) {
    for (const auto& c : {EmbeddedCase{"gzip", false}, EmbeddedCase{"zlib", true}}) {
        // Both rounds use the same texture name, so a cached picture from the gzip round could
        // hide a failure to unpack zlib.
        TextureCache::instance().removeAllTextures();
        const Bytes png = nodetest::pngHeader(24, 12);
        Bytes packed = gzipData(png);
        if (c.zlib) {
            // Re-wrap as zlib: compress2 writes the zlib format.
            uLongf size = compressBound(uLong(png.size()));
            packed.resize(size);
            compress2(packed.data(), &size, png.data(), uLong(png.size()), 9);
            packed.resize(size);
        }
        LogRecorder log;
        RefPtr<ParticleSystem> ps = ParticleSystem::create(
            write({{"textureFileName", "<string>embedded_star.png</string>"},
                   {"textureImageData", "<string>\n" + base64Encode(packed) + "\n</string>"}}));
        ASSERT_NE(ps->getTexture(), nullptr) << c.name;
        EXPECT_FALSE(ps->getTexture()->isPlaceholder()) << c.name;
        EXPECT_EQ(ps->getTexture()->pixelsWide(), 24) << c.name;
        EXPECT_EQ(ps->getTexture()->pixelsHigh(), 12) << c.name;
        EXPECT_EQ(ps->getTexture()->key(), "embedded_star.png") << c.name;
        // No file named embedded_star.png exists, so an empty log shows that the embedded data was
        // used without first reporting a missing file.
        EXPECT_TRUE(log.lines.empty()) << c.name;
    }
}

TEST_F(ParticleSystemTest, NoTextureAtAllGivesAPlaceholder) {
    LogRecorder log;
    RefPtr<ParticleSystem> ps = ParticleSystem::create(
        write({{"textureFileName", "<string>nowhere.png</string>"}, {"textureImageData", "<string>!!!</string>"}}));
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_TRUE(ps->getTexture()->isPlaceholder());
    EXPECT_EQ(log.countContaining("TEXTURE: cannot load"), 1);
}

TEST_F(ParticleSystemTest, MissingOrBrokenFileGivesAnEmptyInactiveSystem) {
    // Three kinds of failure: no file at all, a list cut off after a key, and a complete document
    // that is not a property list.
    const std::string broken = dir.write("broken.plist", std::string("<plist><dict><key>maxParticles</key>"));
    const std::string notAList = dir.write("other.plist", std::string("<html></html>"));
    for (const std::string& file : {dir.file("missing.plist"), broken, notAList}) {
        LogRecorder log;
        ParticleSystem* ps = ParticleSystem::create(file);
        ASSERT_NE(ps, nullptr) << file;
        ASSERT_EQ(log.lines.size(), 1u) << file;
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(log.lines[0].rfind("PARTICLE: cannot load '" + file + "'", 0), 0u) << log.lines[0];
        scene->addChild(ps);
        // Neither stopping nor resetting may bring a system without a configuration to life,
        // although a reset restarts a normal one.
        ps->stopSystem();
        ps->resetSystem();
        step(10);
        EXPECT_FALSE(ps->isActive()) << file;
        EXPECT_EQ(ps->getParticleCount(), 0u) << file;
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, EmitsAtItsRateAndStopsOnRequest) {
    ParticleSystem* ps = ParticleSystem::create(write());
    scene->addChild(ps);
    step(30);  // 0.5 s at 10 per second
    EXPECT_NEAR(int(ps->getParticleCount()), 5, 1);
    // Now 1.5 s have passed. With a life of 1 s and 10 births per second the count levels off near
    // 10; the lower limit of 8 leaves room for frame rounding.
    step(60);
    EXPECT_LE(ps->getParticleCount(), 10u) << "never more than maxParticles";
    EXPECT_GE(ps->getParticleCount(), 8u);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    // 70 frames are about 1.17 s, longer than the fixed life of 1 s, so even the youngest particle
    // has died.
    step(70);
    EXPECT_EQ(ps->getParticleCount(), 0u) << "living particles die out";
    ps->resetSystem();
    step(30);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, BurstEndsAfterItsDurationAndCanLeaveItsParent) {
    ParticleSystem* ps = ParticleSystem::create(write({{"duration", "<real>0.2</real>"}}));
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    // The 0.2 s duration is 12 frames, so after 18 the emitter has ended. Its last particles still
    // live, and the system must stay in its parent until they are gone.
    step(18);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene);
    // Another 1.5 s outlasts every particle. From here only the scene is asked, because removal
    // may have destroyed the system behind ps.
    step(90);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The speed and angle variances make every particle depend on random draws, so equal vertices mean
// that each new system starts from the same random sequence. The comparison is exact on purpose: a
// single extra or reordered draw would show.
TEST_F(ParticleSystemTest, SameFileRunsTheSameEveryTime) {
    auto run = [&]() {
        ParticleSystem* ps = ParticleSystem::create(write({{"speed", "<real>80</real>"},
                                                           {"speedVariance", "<real>40</real>"}}));
        scene->addChild(ps);
        step(20);
        RecordingRenderer r;
        ps->visit(r, AffineTransform::identity());
        ps->removeFromParent();
        // at() throws if nothing was drawn, so an empty run cannot pass as equal to another empty
        // run.
        return r.calls.at(0).vertices;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    for (auto type : {ParticlePositionType::Free, ParticlePositionType::Grouped}) {
        // With gravity and variances at zero, and speed zero by default, particles stay where they
        // are born. The middle of the drawn area is then exactly the emitter's position at birth
        // or, for grouped particles, its present one.
        ParticleSystem* ps = ParticleSystem::create(write({{"gravityy", "<real>0</real>"},
                                                           {"angleVariance", "<real>0</real>"},
                                                           {"startParticleSizeVariance", "<real>0</real>"}}));
        ps->setPositionType(type);
        ps->setPosition(100, 100);
        scene->addChild(ps);
        step(12);
        // No frame is stepped after the move, so every particle drawn was born at x = 100. Free
        // ones must still be centred there, while grouped ones shift by 200 to 300.
        ps->stopSystem();
        ps->setPosition(300, 100);
        RecordingRenderer r;
        ps->visit(r, AffineTransform::identity());
        ASSERT_FALSE(r.calls.empty());
        float minX = 1e9f, maxX = -1e9f;
        for (const Vertex& v : r.calls[0].vertices) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        const float centre = (minX + maxX) / 2;
        EXPECT_NEAR(centre, type == ParticlePositionType::Free ? 100 : 300, 1e-3);
        ps->removeFromParent();
    }
}

}  // namespace

// Damaged or hostile particle files: the loader refuses what it cannot hold,
// says so in one line and the game goes on with a usable system.
TEST_F(ParticleSystemTest, AnImpossibleParticleCountFallsBackToTheDefault) {
    struct CountCase {
        const char* written;
        unsigned expected;
        bool logged;
    };
    // 10000 gives kMaxParticles without a log line, but larger counts fall back to the default and
    // are logged. 4e9 still fits an unsigned 32-bit integer and 1e30 does not, while NaN compares
    // false with every number, so the range check must cope with each before converting.
    const CountCase kCases[] = {
        {"<real>250</real>", 250, false},   {"<real>10000</real>", kMaxParticles, false},
        {"<real>1e9</real>", kDefaultParticles, true}, {"<real>4e9</real>", kDefaultParticles, true},
        {"<real>2e8</real>", kDefaultParticles, true}, {"<real>1e30</real>", kDefaultParticles, true},
        {"<real>-5</real>", kDefaultParticles, true},  {"<string>nan</string>", kDefaultParticles, true},
    };
    for (const CountCase& c : kCases) {
        LogRecorder log;
        RefPtr<ParticleSystem> ps = ParticleSystem::create(write({{"maxParticles", c.written}}));
        EXPECT_EQ(ps->config().totalParticles, c.expected) << c.written;
        EXPECT_EQ(log.countContaining("particles; using"), c.logged ? 1 : 0) << c.written;
    }
}

TEST_F(ParticleSystemTest, AnEmbeddedPictureThatInflatesPastTheBoundIsRefused) {
    // 80 MiB of zeros, deflated a chunk at a time (the test never holds them).
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&zs, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes packed(1 << 20);
    zs.next_out = packed.data();
    zs.avail_out = uInt(packed.size());
    std::vector<unsigned char> zeros(1 << 20, 0);
    for (int mib = 0; mib < 80; ++mib) {
        // deflate advances next_in and uses up avail_in, so both are set again for each block.
        // Only the last of the 80 calls passes Z_FINISH, which flushes the pending output and
        // writes the trailer; without it the stream would be incomplete and could be refused for
        // that reason instead of its size.
        zs.next_in = zeros.data();
        zs.avail_in = uInt(zeros.size());
        deflate(&zs, mib == 79 ? Z_FINISH : Z_NO_FLUSH);
    }
    packed.resize(zs.total_out);
    deflateEnd(&zs);
    // Confirms that the packed data did not fill the 1 MiB output buffer, so the stream was not
    // cut short.
    ASSERT_LT(packed.size(), 1u << 20);

    EXPECT_FALSE(inflateData(packed).has_value()) << "past the default bound";
    // 4096 bytes are refused with a bound of 1024 and accepted with a bound of 4096, so the bound
    // is inclusive.
    EXPECT_FALSE(inflateData(gzipData(Bytes(4096, 7)), 1024).has_value()) << "past a bound of the caller's";
    EXPECT_EQ(inflateData(gzipData(Bytes(4096, 7)), 4096)->size(), 4096u) << "exactly at the bound is fine";

    LogRecorder log;
    RefPtr<ParticleSystem> ps = ParticleSystem::create(
        write({{"textureFileName", "<string>bomb.png</string>"},
               {"textureImageData", "<string>" + base64Encode(packed) + "</string>"}}));
    // The refusal reaches the particle system as a placeholder, not as a null texture, so drawing
    // code still has something to use.
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_TRUE(ps->getTexture()->isPlaceholder());
}
