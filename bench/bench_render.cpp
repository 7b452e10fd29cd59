// Drawing cost of one frame at 960x640: 200 sprites of a 64x64 picture (some
// turned, some tinted and faded) and ten labels over a full-window
// background, side by side:
//   BM_Ours/<path>/<turned %>    our renderer drawing the node tree
//   BM_Anchor/<path>/<turned %>  plain SDL drawing the same picture with
//                                SDL_RenderCopyEx on the same kind of renderer
// path 0 is the accelerated renderer (offscreen driver, EGL), 1 the software
// fallback (ARGB8888 surface and pictures, SDL's best settings). Each frame
// ends with a pixel read back, so the renderer's work is done. The ratios
// ours / anchor are printed after the table.
//
// Run: build/<tree>/bench/bench_render  (figures: Release tree, see CMakeLists)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"

using namespace engine;

namespace {

constexpr int kSprites = 200;
constexpr int kLabels = 10;
// Twice the 480x320 design size set in setUpView, and BM_Anchor's factors of 2 rely on that.
constexpr int kWidth = 960, kHeight = 640;

RefPtr<Texture2D> makePicture(int w, int h) {
    RefPtr<Texture2D> t(new Texture2D("bench_picture.png", w, h));
    // The new object already counts one reference and RefPtr takes another, so this release leaves
    // the returned pointer as the sole owner.
    t->release();
    t->pixels().resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &t->pixels()[(std::size_t(y) * w + x) * 4];
            // For 64x64 the radius is 32 around (32, 32): at y = 32, x = 0 gives 1024 < 1024 and
            // stays transparent, while x = 1 gives 961 and is opaque. The corners therefore
            // exercise blending.
            const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (w / 2) * (w / 2);
            // Bytes run R, G, B, A, the order upload() reads. At width 64 the red ramp peaks at 63
            // * 4 = 252; a larger picture would wrap around.
            p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 4), p[2] = 200, p[3] = inside ? 255 : 0;
        }
    return t;
}

// One sprite of the picture, as both drawings place it.
struct SpriteLook {
    // Position is the sprite's centre in design units with y pointing up; rotation is in degrees.
    float x, y, scale, rotation;
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
};

// The fixed seed gives both benchmarks the same list for the same share. An angle is drawn only
// for turned sprites, which shifts all later draws, so lists for different shares are not the same
// scene.
std::vector<SpriteLook> looksFor(float turned) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> x(0, 480), y(0, 320), unit(0, 1);
    std::vector<SpriteLook> out;
    for (int i = 0; i < kSprites; ++i) {
        // Braces evaluate left to right, which fixes the order of the random draws. Scale runs
        // from 0.5 to 1.5, or 64 to 192 pixels on the target.
        SpriteLook s{x(gen), y(gen), 0.5f + unit(gen), 0};
        if (unit(gen) < turned) s.rotation = 360 * unit(gen);
        // Of 200 sprites 50 are tinted and 40 faded; multiples of 20 are both.
        if (i % 4 == 0) s.color = {255, 180, 120};
        if (i % 5 == 0) s.opacity = 160;
        out.push_back(s);
    }
    return out;
}

// Each label gets different text, from "Score 0" to "Score 1125", mixing Latin and Cyrillic
// letters.
std::string labelText(int i) { return "Score " + std::to_string(i * 125) + " Играть"; }
Vec2 labelPosition(int i) { return {60.f + 40 * i, 20.f + 28 * i}; }

Scene* buildScene(Texture2D* picture, const std::vector<SpriteLook>& looks) {
    Scene* s = Scene::create();
    s->addChild(ColorLayer::create({40, 110, 200, 255}));
    for (const SpriteLook& look : looks) {
        Sprite* n = Sprite::createWithTexture(picture);
        n->setPosition(look.x, look.y);
        n->setScale(look.scale);
        n->setRotation(look.rotation);
        n->setColor(look.color);
        n->setOpacity(look.opacity);
        s->addChild(n);
    }
    for (int i = 0; i < kLabels; ++i) {
        Label* l = Label::create(labelText(i), "Cheeseburger", 20);
        l->setPosition(labelPosition(i));
        // Order 10 puts the labels above the sprites, matching BM_Anchor, which draws its texts
        // last.
        s->addChild(l, 10);
    }
    return s;
}

float turnedShare(const benchmark::State& state) { return float(state.range(1)) / 100.f; }
DrawPath pathOf(const benchmark::State& state) { return state.range(0) == 0 ? DrawPath::Accelerated : DrawPath::Software; }

// 960 / 480 and 640 / 320 are both 2, so NoBorder scales evenly and crops nothing.
void setUpView() {
    GLView::shared().setFrameSize(kWidth, kHeight);
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
}

void BM_Ours(benchmark::State& state) {
    setUpView();
    installTextRenderer();
    // Declared before the picture and the scene, so it is destroyed after them.
    OffscreenTarget target(kWidth, kHeight, pathOf(state));
    // The target may come up on another path than the one asked for; skipping keeps software times
    // from being listed as accelerated.
    if (target.path() != pathOf(state)) {
        state.SkipWithError("no accelerated renderer here");
        return;
    }
    RefPtr<Texture2D> picture = makePicture(64, 64);
    RefPtr<Scene> scene(buildScene(picture.get(), looksFor(turnedShare(state))));
    SdlRenderer& r = target.renderer();
    for (auto _ : state) {
        r.beginFrame();
        scene->visit(r, AffineTransform::identity());
        benchmark::DoNotOptimize(target.pixel(480, 320));
    }
    state.counters["draws"] = r.drawCallCount();
    scene->cleanup();
    setTextRenderer({});
    closeFonts();
}

// Plain SDL: the same background, sprites and label pictures, each one
// SDL_RenderCopyEx (pictures ARGB8888, as SDL likes them).
SDL_Texture* upload(SDL_Renderer* r, const Texture2D& t) {
    // The caller owns the result and must destroy it while the renderer still exists.
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.pixelsWide(), t.pixelsHigh());
    std::vector<uint8_t> argb(t.pixels().size());
    // RGBA32 names the byte order R, G, B, A on any endianness. Rows are tightly packed, hence a
    // pitch of width * 4 on both sides.
    SDL_ConvertPixels(t.pixelsWide(), t.pixelsHigh(), SDL_PIXELFORMAT_RGBA32, t.pixels().data(), t.pixelsWide() * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), t.pixelsWide() * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), t.pixelsWide() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

void BM_Anchor(benchmark::State& state) {
    setUpView();
    installTextRenderer();
    OffscreenTarget target(kWidth, kHeight, pathOf(state));
    if (target.path() != pathOf(state)) {
        state.SkipWithError("no accelerated renderer here");
        return;
    }
    SDL_Renderer* r = target.renderer().sdlRenderer();
    RefPtr<Texture2D> picture = makePicture(64, 64);
    SDL_Texture* pic = upload(r, *picture);
    struct Text {
        SDL_Texture* tex;
        SDL_FRect dst;
    };
    std::vector<Text> texts;
    for (int i = 0; i < kLabels; ++i) {
        RefPtr<Label> l(Label::create(labelText(i), "Cheeseburger", 20));
        // A label without a picture adds no entry, so texts can hold fewer than kLabels.
        if (!l->getTexture() || !l->getTexture()->hasPixels()) continue;
        const Size s = l->getContentSize();
        const Vec2 p = labelPosition(i);
        // Turns a centre with y up into a top-left corner with y down, in pixels. A 100x24 label
        // at (60, 20) lands at ((60 - 50) * 2, (320 - 20 - 12) * 2) = (20, 576), sized 200x48. The
        // pixels are copied, so the label may go after this pass.
        texts.push_back({upload(r, *l->getTexture()),
                         {(p.x - s.width / 2) * 2, (320 - p.y - s.height / 2) * 2, s.width * 2, s.height * 2}});
    }
    const std::vector<SpriteLook> looks = looksFor(turnedShare(state));
    for (auto _ : state) {
        // The clear stands in for the ColorLayer of buildScene, in the same colour.
        SDL_SetRenderDrawColor(r, 40, 110, 200, 255);
        SDL_RenderClear(r);
        for (const SpriteLook& s : looks) {
            // 64 picture pixels times the view scale of 2. A sprite at (100, 50) with scale 1 gets
            // its corner at (136, 476).
            const float size = 128 * s.scale;
            const SDL_FRect dst{s.x * 2 - size / 2, (320 - s.y) * 2 - size / 2, size, size};
            // Both mods stay on the shared texture, so they are set for every sprite; otherwise
            // one sprite's tint or fade would carry over to the next.
            SDL_SetTextureColorMod(pic, s.color.r, s.color.g, s.color.b);
            SDL_SetTextureAlphaMod(pic, s.opacity);
            SDL_RenderCopyExF(r, pic, nullptr, &dst, s.rotation, nullptr, SDL_FLIP_NONE);
        }
        for (const Text& t : texts) SDL_RenderCopyExF(r, t.tex, nullptr, &t.dst, 0, nullptr, SDL_FLIP_NONE);
        benchmark::DoNotOptimize(target.pixel(480, 320));
    }
    // Textures go before target leaves scope and takes its renderer along.
    for (const Text& t : texts) SDL_DestroyTexture(t.tex);
    SDL_DestroyTexture(pic);
    setTextRenderer({});
    closeFonts();
}

void paths(benchmark::internal::Benchmark* b) {
    for (int path : {0, 1})
        for (int turned : {0, 50, 100}) b->Args({path, turned});
}
// MinTime becomes part of the reported name as "/min_time:0.500", which printRatios looks up;
// change them together.
BENCHMARK(BM_Ours)->Apply(paths)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Anchor)->Apply(paths)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Prints the table, then ours / anchor for each path and share turned.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Skipped runs are left out, so they yield no ratio. Times are in the benchmark's own unit,
    // milliseconds here, and a repeated name keeps its last time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void printRatios() const {
        std::printf("\nours / plain SDL (same renderer, same picture):\n");
        for (int path : {0, 1})
            for (int turned : {0, 50, 100}) {
                const std::string args = "/" + std::to_string(path) + "/" + std::to_string(turned);
                auto ours = times.find("BM_Ours" + args + "/min_time:0.500");
                auto anchor = times.find("BM_Anchor" + args + "/min_time:0.500");
                // A command-line filter or a skipped path can leave either side missing; that pair
                // is then not printed.
                if (ours == times.end() || anchor == times.end()) continue;
                std::printf("  %-11s %3d%% turned: %7.2f ms vs %7.2f ms  ratio %.2f\n",
                            path == 0 ? "accelerated" : "software", turned, ours->second, anchor->second,
                            ours->second / anchor->second);
            }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The map is filled while the benchmarks run, so the ratios can only come afterwards. Above 1
    // means our renderer is slower.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
