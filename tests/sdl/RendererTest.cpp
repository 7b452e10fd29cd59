// Drawing through SDL_RenderGeometry on the offscreen software target.
#include <SDL_image.h>

#include "SdlTestSupport.h"
#include "engine/core/Texture2D.h"
#include "engine/services/GLView.h"

using namespace engine;
using sdl_testing::near;

namespace {

// A node that draws one texture over its content size, as sprites will.
class TexturedQuad : public Node {
public:
    // One texel is one point before scaling: an 8x8 texture at scale 10 covers 80x80 points.
    explicit TexturedQuad(Texture2D* t) : m_texture(t) { setContentSize(t->contentSize()); }
    void draw(Renderer& r, const AffineTransform& world) override {
        const Size s = getContentSize();
        const Vec2 c[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
        // Corners run bottom left, bottom right, top left, top right. Pixel rows start at the top
        // while y goes up, so the bottom corners take v = 1; swapping them would turn the picture
        // upside down.
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        Vertex q[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = world.apply(c[i]);
            // Opacity goes into alpha only. The tint is not multiplied by it, so the vertex colour
            // is straight, like the texture's.
            q[i] = {p.x, p.y, uv[i][0], uv[i][1], {tint.r, tint.g, tint.b, getOpacity()}};
        }
        // Two triangles that share the diagonal from q[1] to q[2], written out as six vertices
        // because the call takes no indices.
        const Vertex tris[6] = {q[0], q[1], q[2], q[1], q[3], q[2]};
        r.drawTriangles(m_texture.get(), tris, 6, blend);
    }
    Color3B tint;
    BlendFunc blend = kBlendAlphaPremultiplied;

private:
    RefPtr<Texture2D> m_texture;
};

RefPtr<Texture2D> solidTexture(int w, int h, Color4B c) {
    RefPtr<Texture2D> t(new Texture2D("solid", w, h));
    // The RefPtr holds its own reference, so this gives up the one from new; without it the
    // texture would never be freed.
    t->release();
    t->pixels().resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < t->pixels().size(); i += 4) {
        t->pixels()[i] = c.r, t->pixels()[i + 1] = c.g, t->pixels()[i + 2] = c.b, t->pixels()[i + 3] = c.a;
    }
    return t;
}

class SdlDrawing : public sdl_testing::SdlFixture {
protected:
    // The background is the first child, so whatever a test adds to the returned scene is drawn
    // over it.
    Scene* sceneOn(Color4B background) {
        Scene* s = Scene::create();
        s->addChild(ColorLayer::create(background));
        runScene(s);
        return s;
    }
};

TEST_F(SdlDrawing, ColourLayersLandWhereTheirDesignRectanglesSay) {
    Scene* s = sceneOn({0, 0, 255, 255});
    ColorLayer* box = ColorLayer::create({255, 0, 0, 255}, 100, 50);
    // The box covers x 40 to 140 and y 30 to 80. The samples lie one point inside two opposite
    // corners, then one point past its right and top edges, so an error of a single point in place
    // or size shows.
    box->setPosition(40, 30);
    s->addChild(box);
    const sdl_testing::Snapshot shot = draw();
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 640);
    // 2 pixels per point; y up in design, down on screen.
    EXPECT_TRUE(near(shot.at(2 * 41, 640 - 2 * 31), {255, 0, 0, 255}));
    EXPECT_TRUE(near(shot.at(2 * 139, 640 - 2 * 79), {255, 0, 0, 255}));
    EXPECT_TRUE(near(shot.at(2 * 141, 640 - 2 * 31), {0, 0, 255, 255}));
    EXPECT_TRUE(near(shot.at(2 * 41, 640 - 2 * 81), {0, 0, 255, 255}));
}

TEST_F(SdlDrawing, AnotherAspectRatioCropsTheFrameAtTwoEdgesWithoutBorders) {
    OffscreenTarget wide(1000, 500);  // scale max(1000/480, 500/320) = 2.083
    ASSERT_TRUE(wide.valid());
    // wide lives only until the end of this test, so the platform's renderer must be back in the
    // director by then.
    director().setRenderer(&wide.renderer());
    Scene* s = sceneOn({0, 0, 255, 255});
    // At 2.083 pixels per point, 500 rows show 240 of the 320 points. That cuts 40 off at the
    // bottom and 40 at the top, so this strip of 20 is entirely outside.
    ColorLayer* bottom = ColorLayer::create({255, 0, 0, 255}, 480, 20);
    s->addChild(bottom);
    wide.renderer().beginFrame();
    director().drawScene();
    EXPECT_NEAR(wide.renderer().scale(), 1000.f / 480.f, 1e-4);
    // The bottom 20 points fall below the output: cropped, not squeezed.
    EXPECT_TRUE(near(wide.pixel(500, 499), {0, 0, 255, 255}));
    // Background right up to the edges: a picture fitted inside the output would leave bars here.
    EXPECT_TRUE(near(wide.pixel(0, 250), {0, 0, 255, 255}));
    EXPECT_TRUE(near(wide.pixel(999, 0), {0, 0, 255, 255}));
    const SDL_FPoint centre = wide.renderer().designToPixel({240, 160});
    EXPECT_NEAR(centre.x, 500, 0.01);
    EXPECT_NEAR(centre.y, 250, 0.01);
    director().setRenderer(platform.renderer());
}

TEST_F(SdlDrawing, TexturesAreUploadedOnceAndAgainWhenTheirRevisionChanges) {
    Scene* s = sceneOn({0, 0, 0, 255});
    RefPtr<Texture2D> tex = solidTexture(8, 8, {255, 0, 0, 255});
    auto* quad = new TexturedQuad(tex.get());
    quad->setScale(10);
    quad->setPosition(200, 120);
    // Centred on its position, the 80-point quad has the sampled point (200, 120) in its middle.
    quad->setAnchorPoint({0.5f, 0.5f});
    s->addChild(quad);
    quad->release();
    EXPECT_TRUE(near(atDesign(draw(), {200, 120}), {255, 0, 0, 255}));

    // Turns the pixels from red to green without telling the renderer, which compares revisions
    // and not contents.
    for (std::size_t i = 0; i < tex->pixels().size(); i += 4) tex->pixels()[i] = 0, tex->pixels()[i + 1] = 255;
    EXPECT_TRUE(near(atDesign(draw(), {200, 120}), {255, 0, 0, 255})) << "same revision: the upload stands";
    tex->markDirty();
    EXPECT_TRUE(near(atDesign(draw(), {200, 120}), {0, 255, 0, 255}));
}

TEST_F(SdlDrawing, VertexColoursTintAndFadeTextures) {
    Scene* s = sceneOn({0, 0, 0, 255});
    RefPtr<Texture2D> tex = solidTexture(4, 4, {255, 255, 255, 255});
    auto* quad = new TexturedQuad(tex.get());
    quad->setScale(20);
    quad->setPosition(100, 100);
    quad->tint = {255, 128, 0};
    quad->setOpacity(128);
    s->addChild(quad);
    quad->release();
    // White times the tint is (255, 128, 0). At opacity 128 over black about half of that is left,
    // (128, 64, 0), with a tolerance of 6 for rounding.
    EXPECT_TRUE(near(atDesign(draw(), {140, 140}), {128, 64, 0, 255}, 6));
}

TEST_F(SdlDrawing, StraightAlphaPicturesBlendWithTheirAlphaUnderEitherAlphaPair) {
    for (BlendFunc blend : {kBlendAlphaPremultiplied, kBlendAlphaNonPremultiplied}) {
        Scene* s = sceneOn({0, 0, 0, 255});
        RefPtr<Texture2D> tex = solidTexture(4, 4, {255, 255, 255, 64});
        auto* quad = new TexturedQuad(tex.get());
        quad->setScale(20);
        quad->blend = blend;
        s->addChild(quad);
        quad->release();
        // White at alpha 64 over black gives 64. Taken literally, the premultiplied pair would add
        // the full 255 and give white, so that pair too has to weight the colour by alpha.
        EXPECT_TRUE(near(atDesign(draw(), {40, 40}), {64, 64, 64, 255}, 6)) << std::hex << blend.src;
        // Clears the director, so that the second blend pair starts without the first one's scene.
        director().reset();
    }
}

TEST_F(SdlDrawing, ATextureOutlivingItsRendererIsDrawnAgainByTheNextOne) {
    RefPtr<Texture2D> tex = solidTexture(4, 4, {255, 0, 0, 255});
    Scene* s = sceneOn({0, 0, 0, 255});
    auto* quad = new TexturedQuad(tex.get());
    quad->setScale(30);
    s->addChild(quad);
    quad->release();
    {
        // Drawn once on a target that is gone at the closing brace while tex lives on. Whatever
        // was uploaded for that renderer must not be used by the next one.
        OffscreenTarget first(100, 100);
        director().setRenderer(&first.renderer());
        first.renderer().beginFrame();
        director().drawScene();
    }
    // The director was last given the destroyed target's renderer, so nothing may be drawn before
    // this line.
    director().setRenderer(platform.renderer());
    EXPECT_TRUE(near(atDesign(draw(), {50, 50}), {255, 0, 0, 255}));
}

struct BlendCase {
    BlendFunc blend;
    SDL_BlendMode mode;
};
// Several pairs share a mode. Source factors One and SrcAlpha are treated alike because pictures
// hold straight alpha, and DstColor with Zero is the same product as Zero with SrcColor.
const BlendCase kBlendCases[] = {
    {{kBlendOne, kBlendOneMinusSrcAlpha}, SDL_BLENDMODE_BLEND},
    {{kBlendSrcAlpha, kBlendOneMinusSrcAlpha}, SDL_BLENDMODE_BLEND},
    {{kBlendSrcAlpha, kBlendOne}, SDL_BLENDMODE_ADD},
    {{kBlendOne, kBlendOne}, SDL_BLENDMODE_ADD},
    {{kBlendDstColor, kBlendZero}, SDL_BLENDMODE_MOD},
    {{kBlendZero, kBlendSrcColor}, SDL_BLENDMODE_MOD},
    {{kBlendDstColor, kBlendOneMinusSrcAlpha}, SDL_BLENDMODE_MUL},
    {{kBlendOne, kBlendZero}, SDL_BLENDMODE_NONE},
};

// Custom modes are allowed in this call, yet a predefined mode must still be chosen when one fits.
TEST(BlendModes, CommonGlPairsBecomeSdlsPredefinedModes) {
    for (const BlendCase& c : kBlendCases)
        EXPECT_EQ(blendModeFor(c.blend, true), c.mode) << std::hex << c.blend.src << "," << c.blend.dst;
}

TEST(BlendModes, OtherPairsAreCustomWhereAllowedElseAlphaBlending) {
    const BlendFunc odd{kBlendOneMinusDstColor, kBlendOne};
    EXPECT_EQ(blendModeFor(odd, false), SDL_BLENDMODE_BLEND);
    // The given pair applies to colour only; alpha is always combined as One and OneMinusSrcAlpha.
    EXPECT_EQ(blendModeFor(odd, true),
              SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE,
                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                         SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
}

TEST_F(SdlDrawing, ScreenshotsArePngsOfTheOutputSize) {
    sceneOn({10, 200, 30, 255});
    sdl_testing::TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(platform.saveScreenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 640);
    // The surface from IMG_Load belongs to the caller.
    SDL_FreeSurface(png);
    // A missing folder is reported as a failure and is not created.
    EXPECT_FALSE(platform.saveScreenshot(dir.file("no/such/folder/shot.png")));
}

}  // namespace
