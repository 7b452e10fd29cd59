// The accelerated renderer (offscreen, llvmpipe where there is no GPU) and
// the software fallback draw the same pictures, within rounding.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/services/GLView.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

RefPtr<Texture2D> ringPicture() {
    const int w = 32, h = 32;
    RefPtr<Texture2D> t(new Texture2D("ring", w, h));
    t->release();
    t->pixels().resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &t->pixels()[(std::size_t(y) * w + x) * 4];
            const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            p[0] = uint8_t(x * 8), p[1] = uint8_t(y * 8), p[2] = 90, p[3] = d < 196 ? 255 : 0;
        }
    return t;
}

// Sprites plain, turned, mirrored, tinted and faded over a background.
Scene* busyPicture(Texture2D* picture) {
    Scene* s = Scene::create();
    s->addChild(ColorLayer::create({30, 90, 160, 255}));
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> x(20, 460), y(20, 300), unit(0, 1);
    for (int i = 0; i < 40; ++i) {
        Sprite* sp = Sprite::createWithTexture(picture);
        sp->setPosition(x(gen), y(gen));
        sp->setScale(0.75f + unit(gen));
        if (i % 2) sp->setRotation(360 * unit(gen));
        if (i % 3 == 0) sp->setFlipX(true);
        if (i % 4 == 0) sp->setColor({255, 160, 100});
        if (i % 5 == 0) sp->setOpacity(140);
        s->addChild(sp);
    }
    return s;
}

std::vector<uint8_t> drawOn(OffscreenTarget& target, Scene* scene) {
    SdlRenderer& r = target.renderer();
    r.beginFrame();
    scene->visit(r, AffineTransform::identity());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(r.readPixels(rgba, w, h));
    return rgba;
}

class DrawPath : public testing_support::EngineFixture {};

TEST_F(DrawPath, AcceleratedAndSoftwareDrawTheSamePictureWithinRounding) {
    GLView::shared().setFrameSize(960, 640);
    OffscreenTarget accelerated(960, 640, engine::DrawPath::Accelerated);
    OffscreenTarget software(960, 640, engine::DrawPath::Software);
    ASSERT_TRUE(accelerated.valid());
    ASSERT_TRUE(software.valid());
    if (accelerated.path() != engine::DrawPath::Accelerated)
        GTEST_SKIP() << "no accelerated renderer here: only the fallback draws";
    RefPtr<Texture2D> picture = ringPicture();
    RefPtr<Scene> scene(busyPicture(picture.get()));
    const std::vector<uint8_t> a = drawOn(accelerated, scene.get());
    const std::vector<uint8_t> b = drawOn(software, scene.get());
    ASSERT_EQ(a.size(), b.size());
    // Edges of turned pictures may fall on the other side of a pixel and
    // the filters differ; nothing may be missing, moved or recoloured.
    const double unmatched = sdl_testing::shareUnmatched(a, b, 960, 640);
    EXPECT_LT(unmatched, 0.002) << unmatched * 100 << "% of the pixels differ";
    scene->cleanup();
}

TEST_F(DrawPath, ThePathChosenIsLoggedOnce) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line, bool) { lines.push_back(line); }, true);
    {
        OffscreenTarget first(100, 100, engine::DrawPath::Software);  // asked for: says nothing
        OffscreenTarget second(100, 100);
        OffscreenTarget third(100, 100);
    }
    setLogSink(nullptr);
    int said = 0;
    for (const std::string& l : lines)
        if (l.find("RENDER: offscreen output drawn by SDL's") == 0) ++said;
    EXPECT_LE(said, 1);  // at most once a run: a path said already is not said again
    for (const std::string& l : lines) EXPECT_EQ(l.find("cannot"), std::string::npos) << l;
}

}  // namespace
