// A fixture with the SDL platform started headless: a 960x640 offscreen
// software target that the director draws into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "support/EngineFixture.h"

namespace sdl_testing {

/// The output's pixels after one drawing.
struct Snapshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    engine::Color4B at(int x, int y) const;
};

/// True when each channel of a is within tolerance of b (alpha ignored).
bool near(engine::Color4B a, engine::Color4B b, int tolerance = 4);

/// Share of the snapshot's pixels near colour c (0..1).
double shareOf(const Snapshot& s, engine::Color4B c, int tolerance = 8);

/// Share of pixels (0..1) of two RGBA pictures of w x h that differ from
/// every pixel of the other within `radius` by more than `tolerance` in a
/// channel, either way. Two renderers that place edges half a pixel apart
/// or filter differently agree; a missing, moved or recoloured picture does
/// not.
double shareUnmatched(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int radius = 2,
                      int tolerance = 32);

/// A fresh temp folder for this test, removed again in the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

/// Writes bytes to a file; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

/// A PNG of w x h pixels filled by fn(x, y) -> RGBA.
std::vector<unsigned char> makePng(int w, int h, engine::Color4B (*fn)(int x, int y));

class SdlFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The platform's configuration (default: headless 960x640).
    virtual engine::PlatformConfig config() const;
    /// Draws the running scene once (no time passes) and reads it back.
    Snapshot draw();
    /// The pixel at design point p (y up) in a snapshot.
    engine::Color4B atDesign(const Snapshot& s, engine::Vec2 p);

    engine::SdlPlatform platform;
};

}  // namespace sdl_testing
