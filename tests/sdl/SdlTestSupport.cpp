/*
 * Draws the director's scene offscreen, reads the pixels back and judges them by colour closeness
 * rather than exact bytes. A test takes a snapshot with draw(), then probes single design points
 * or measures what share of the picture has a colour. The fixture starts the platform on top of
 * the engine fixture and stops it before the engine fixture cleans up.
 */
#include "SdlTestSupport.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/Director.h"

using namespace engine;

#ifdef WHISKERBY_FALLBACK_DRAWING
namespace {
// Sanitizer build: Mesa's drivers would show up as leaks, so draw with the fallback.
const bool kFallbackDrawing = [] { return setenv("WHISKERBY_RENDERER", "software", 0) == 0; }();
}  // namespace
#endif

namespace sdl_testing {

Color4B Snapshot::at(int x, int y) const {
    // Points outside read as transparent black. near() ignores alpha, so such a point also matches
    // opaque black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool near(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

double shareOf(const Snapshot& s, Color4B c, int tol) {
    if (s.width == 0 || s.height == 0) return 0;
    // Every other pixel each way is plenty for shares of whole scenes.
    long hits = 0, seen = 0;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2, ++seen) hits += near(s.at(x, y), c, tol);
    // The size check above guarantees that at least pixel (0, 0) was seen, so the divisor is not
    // zero.
    return double(hits) / double(seen);
}

double shareUnmatched(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int radius,
                      int tolerance) {
    // Unusable sizes count as a total mismatch, so a test that expects a small share fails instead
    // of passing on no data.
    if (w <= 0 || h <= 0 || a.size() < std::size_t(w) * h * 4 || b.size() < a.size()) return 1;
    auto unmatched = [&](const std::vector<uint8_t>& p, const std::vector<uint8_t>& q) {
        long count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* c = &p[(std::size_t(y) * w + x) * 4];
                bool found = false;
                for (int dy = -radius; dy <= radius && !found; ++dy)
                    for (int dx = -radius; dx <= radius && !found; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        const uint8_t* o = &q[(std::size_t(yy) * w + xx) * 4];
                        found = std::abs(c[0] - o[0]) <= tolerance && std::abs(c[1] - o[1]) <= tolerance &&
                                std::abs(c[2] - o[2]) <= tolerance;
                    }
                count += !found;
            }
        return count;
    };
    // Both directions count. A lone red dot on white in a finds no partner in b, while b's white
    // pixel at that spot finds white beside the dot, so one direction alone could miss it.
    return double(unmatched(a, b) + unmatched(b, a)) / (2.0 * w * h);
}

TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "sdl";
    // Names of parameterised tests contain slashes, which would split the folder name into nested
    // folders.
    for (char& c : name)
        if (c == '/') c = '_';
    m_path = (std::filesystem::temp_directory_path() / ("whiskerby-" + name + "-" + std::to_string(::getpid())))
                 .string();
    // Process ids come round again, so leftovers of an earlier run are cleared first.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
    return bool(f);
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<unsigned char> makePng(int w, int h, Color4B (*fn)(int x, int y)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = fn(x, y);
            // Rows are pitch bytes apart, which may be more than w * 4.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    // SDL_RWFromMem cannot grow its buffer, so room for the raw pixels plus 4096 spare bytes is
    // set aside and cut to the written length below.
    std::vector<unsigned char> out(std::size_t(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    // The 0 leaves rw open, because its position gives the length of the PNG next.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

PlatformConfig SdlFixture::config() const {
    PlatformConfig c;
    c.headless = true;
    return c;
}

void SdlFixture::SetUp() {
    EngineFixture::SetUp();
    // When this fails, the test body is skipped but TearDown still runs.
    ASSERT_TRUE(platform.start(config()));
}

void SdlFixture::TearDown() {
    // The base resets the director too, but only after the platform has stopped; here the scenes
    // go while the renderer still exists.
    Director::instance().reset();
    platform.stop();
    EngineFixture::TearDown();
}

Snapshot SdlFixture::draw() {
    SdlRenderer& r = *platform.renderer();
    r.beginFrame();
    Director::instance().drawScene();
    Snapshot s;
    r.readPixels(s.rgba, s.width, s.height);
    return s;
}

Color4B SdlFixture::atDesign(const Snapshot& s, Vec2 p) {
    const SDL_FPoint px = platform.renderer()->designToPixel(p);
    // floor rather than a plain cast: -0.5 becomes -1, which at() treats as outside, where a cast
    // would give 0 and read an edge pixel.
    return s.at(int(std::floor(px.x)), int(std::floor(px.y)));
}

}  // namespace sdl_testing
