// Every level of the table, headless, with SDL_image decoding the pictures:
//   set-up  the scene built and its first frame (entering), in ms:
//           cold      nothing cached (what a first entry cost before preloading)
//           preload   cold, but the level's pictures preloaded first (what the
//                     map's delay now does off the render thread)
//           warm      built again with everything cached
//   logic   each frame of a seeded random script (taps, drags, two fingers)
//           played for the level's clock (60 s for untimed ones): median,
//           p99 and max in ms, no drawing; and how many pictures play
//           still decoded on the render thread.
//
// Run: build/<tree>/bench/bench_levels [seconds]  (figures: Release tree)
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "LevelFrame.h"
#include "LevelTable.h"
#include "Preload.h"
#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

class LevelRun : public testing_support::GameFixture {
public:
    void TestBody() override {}
    void begin() { SetUp(); }
    void end() { TearDown(); }

    // Builds level n and runs its entering frame; ms.
    double setUp(int n) {
        const Clock::time_point t = Clock::now();
        director().replaceAllScenes(LevelTable::sceneForLevel(n));
        step(1);
        return msSince(t);
    }
    void forgetPictures() {
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
    }
    float lengthOf() const {
        for (Node* n : allNodes())
            if (auto* f = dynamic_cast<LevelFrame*>(n))
                return f->config().clock.countdown == Countdown::None ? 60.f : float(f->config().clock.startTime) + 2;
        return 60.f;
    }

    void measure(int n, float limitSeconds) {
        boot();
        step(2);
        forgetPictures();
        const double cold = setUp(n);
        boot();
        step(2);
        forgetPictures();
        Preload::screens();  // what the game did at launch
        Preload::level(n);   // what the map's delay does
        TextureCache::instance().finishPreloads();
        const double preloaded = setUp(n);
        const double warm = setUp(n);

        std::mt19937 rng(unsigned(1000 + n));
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
        std::uniform_int_distribution<int> action(0, 99);
        const int frames = int(std::min(lengthOf(), limitSeconds) * 60);
        std::vector<double> logic;
        std::size_t decodedInPlay = 0;
        logic.reserve(std::size_t(frames));
        for (int f = 0; f < frames; ++f) {
            if (f % 6 == 0) {  // input between frames, as the host delivers it
                const int a = action(rng);
                if (a < 70) tapRef(x(rng), y(rng));
                else if (a < 90) touchBeginRef(x(rng), y(rng)), touchMoveRef(x(rng), y(rng)), touchEndRef(x(rng), y(rng));
                else touchesBeginRef({{1, {x(rng), y(rng)}}, {2, {x(rng), y(rng)}}}),
                     touchesEndRef({{1, {x(rng), y(rng)}}, {2, {x(rng), y(rng)}}});
            }
            const std::size_t decodes = TextureCache::instance().renderThreadDecodes();
            const Clock::time_point t = Clock::now();
            step(1);
            logic.push_back(msSince(t));
            decodedInPlay += TextureCache::instance().renderThreadDecodes() - decodes;
        }
        std::printf("%5d  %8.2f %8.2f %8.2f   %8.3f %8.3f %8.3f  %6d  %7zu\n", n, cold, preloaded, warm,
                    percentile(logic, 0.5), percentile(logic, 0.99), percentile(logic, 1.0), frames, decodedInPlay);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const float limit = argc > 1 ? float(std::atof(argv[1])) : 1e9f;
    setLogSink([](const std::string&, bool) {}, true);  // the table only
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    installImageDecoder();
    std::printf("level  set-up ms: cold  preload     warm   logic ms: median      p99      max  frames  decoded\n");
    for (int n : LevelTable::builtLevels()) {
        LevelRun run;
        run.begin();
        run.measure(n, limit);
        run.end();
    }
    IMG_Quit();
    return 0;
}
