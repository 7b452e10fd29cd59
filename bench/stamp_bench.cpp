// Brush stamps into a render texture, as the drawing screen paints: one
// begin, a stroke across the whole canvas with a stamp every point, one end.
// The time is that of one such stroke (a frame is 16.7 ms); items_per_second
// in k/s reads as stamps per millisecond. Compared: the plain visit of the
// brush and RenderTexture::stamp, on the game's 480x320 canvas with its brush
// (40x40 at (sx, sy)) and on a 960x640 canvas with the brush twice as large.
//
// Run: build/<tree>/bench/bench_stamp  (figures: Release tree, see CMakeLists)
#include <benchmark/benchmark.h>

#include "engine/core/RenderTexture.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

using namespace engine;

namespace {

constexpr float kSx = 480.f / 1024.f, kSy = 320.f / 768.f;

RefPtr<Texture2D> roundBrush(int side) {
    RefPtr<Texture2D> t(new Texture2D("bench_brush.png", side, side));
    t->release();
    t->pixels().resize(std::size_t(side) * side * 4);
    const int r = side / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &t->pixels()[(std::size_t(y) * side + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = (x - r) * (x - r) + (y - r) * (y - r) < r * r ? 255 : 0;
        }
    return t;
}

// Arguments: canvas width (height is two thirds of it), 1 for stamp(), 0 for visit().
void BM_Stroke(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 2 / 3;
    const float k = float(w) / 480.f;
    const bool fast = state.range(1) != 0;
    RefPtr<RenderTexture> canvas = RenderTexture::create(w, h);
    RefPtr<Texture2D> picture = roundBrush(40);
    RefPtr<Sprite> brush = Sprite::createWithTexture(picture.get());
    brush->setScale(kSx * k, kSy * k);
    brush->setColor({255, 0, 0});
    const int stamps = w;
    for (auto _ : state) {
        canvas->begin();
        for (int i = 0; i < stamps; ++i) {
            const Vec2 at{float(i) + 0.37f, h * 0.5f + float(i % 40) * 0.25f * k};
            if (fast) {
                canvas->stamp(brush.get(), at);
            } else {
                brush->setPosition(at);
                brush->visit();
            }
        }
        canvas->end();
        benchmark::DoNotOptimize(canvas->readPixel(w / 2, h / 2));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * stamps);
}
BENCHMARK(BM_Stroke)->Args({480, 0})->Args({480, 1})->Args({960, 0})->Args({960, 1})->Unit(benchmark::kMillisecond);

// The end of a stroke alone: what the texture's picture costs to refresh.
void BM_EndOfStroke(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 2 / 3;
    RefPtr<RenderTexture> canvas = RenderTexture::create(w, h);
    for (auto _ : state) {
        canvas->begin();
        canvas->end();
    }
}
BENCHMARK(BM_EndOfStroke)->Arg(480)->Arg(960)->Unit(benchmark::kMillisecond);

}  // namespace
