// Software drawing cost of one frame at 960x640: 200 sprites of a 64x64
// picture (some turned, some tinted and faded) and ten labels over a
// full-window background, drawn by the host's SDL software renderer.
//
// Run: build/<tree>/bench/bench_render  (figures: Release tree, see CMakeLists)
#include <benchmark/benchmark.h>

#include <random>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Layer.h"
#include "engine/core/Texture2D.h"
#include "engine/services/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 200;
constexpr int kLabels = 10;

RefPtr<Texture2D> makePicture(int w, int h) {
    RefPtr<Texture2D> t(new Texture2D("bench_picture.png", w, h));
    t->release();
    t->pixels().resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &t->pixels()[(std::size_t(y) * w + x) * 4];
            const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (w / 2) * (w / 2);
            p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 4), p[2] = 200, p[3] = inside ? 255 : 0;
        }
    return t;
}

Node* makeSprite(Texture2D* t) { return Sprite::createWithTexture(t); }
Node* makeLabel(const std::string& text) { return Label::create(text, "Cheeseburger", 20); }

// turned: share of sprites drawn at an angle (they take the triangle path).
Scene* buildScene(Texture2D* picture, float turned) {
    Scene* s = Scene::create();
    s->addChild(ColorLayer::create({40, 110, 200, 255}));
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> x(0, 480), y(0, 320), unit(0, 1);
    for (int i = 0; i < kSprites; ++i) {
        Node* n = makeSprite(picture);
        n->setPosition(x(gen), y(gen));
        n->setScale(0.5f + unit(gen));
        if (unit(gen) < turned) n->setRotation(360 * unit(gen));
        if (i % 4 == 0) n->setColor({255, 180, 120});
        if (i % 5 == 0) n->setOpacity(160);
        s->addChild(n);
    }
    for (int i = 0; i < kLabels; ++i) {
        Node* l = makeLabel("Score " + std::to_string(i * 125) + " Играть");
        l->setPosition(60 + 40 * i, 20 + 28 * i);
        s->addChild(l, 10);
    }
    return s;
}

void BM_SoftwareFrame(benchmark::State& state) {
    installTextRenderer();
    OffscreenTarget target(960, 640);
    RefPtr<Texture2D> picture = makePicture(64, 64);
    RefPtr<Scene> scene(buildScene(picture.get(), float(state.range(0)) / 100.f));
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
// Argument: percent of the sprites turned (0: all take the rectangle path).
BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
