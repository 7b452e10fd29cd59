/*
 * Checks software drawing into a render texture by reading pixels back. Most tests create a
 * target, call begin, visit a node and call end, then compare single pixels with worked-out
 * colours. Coordinates count from the bottom left, while a picture's own rows start at the top, so
 * several tests watch which way up things come out. The buffer holds premultiplied colour and
 * readPixel gives straight colour, which matters wherever alpha is below full. The stamp shortcut
 * is held to the same bytes as an ordinary visit, and drawing outside begin and end must be
 * reported.
 */
#include <gtest/gtest.h>

#include "NodeTestKit.h"
#include "engine/base/Codec.h"
#include "engine/core/RenderTexture.h"
#include "engine/services/Director.h"

using namespace engine;
using nodetest::LogRecorder;
using nodetest::solidTexture;

namespace {

struct RenderTextureTest : ::testing::Test {
    void TearDown() override { Director::instance().reset(); }
};

constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kRed{255, 0, 0, 255};

// A layer 10 by 8 placed at (5, 4) covers x 5 to 14 and y 4 to 11. The pixels just past those
// limits must stay clear, so that neighbouring rectangles do not overlap.
TEST_F(RenderTextureTest, ColourLayerFillsItsRectangle) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 32);
    RefPtr<ColorLayer> layer = ColorLayer::create(kRed, 10, 8);
    layer->setPosition(5, 4);
    rt->beginWithClear(0, 0, 0, 0);
    layer->visit();
    rt->end();
    EXPECT_EQ(rt->readPixel(5, 4), kRed);
    EXPECT_EQ(rt->readPixel(14, 11), kRed);
    EXPECT_EQ(rt->readPixel(15, 11), kClear) << "right edge excluded";
    EXPECT_EQ(rt->readPixel(14, 12), kClear) << "top edge excluded";
    EXPECT_EQ(rt->readPixel(4, 4), kClear);
}

TEST_F(RenderTextureTest, SpriteSamplesItsPictureUpright) {
    // A 2x2 picture, row 0 at the top: red, green / blue, white.
    Texture2D* tex = solidTexture("quad.png", 2, 2, kRed);
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Replaces the plain red fill with four different colours, so that any swap of rows or columns
    // is visible.
    std::copy(px, px + 16, tex->pixels().begin());
    RefPtr<Sprite> s = Sprite::createWithTexture(tex);
    s->setScale(4);  // 8x8 points
    // Centred at (20, 20), the 8-point sprite spans 16 to 24 on both axes, so each texel fills a 4
    // by 4 block and the sampled points lie well inside their blocks.
    s->setPosition(20, 20);
    RefPtr<RenderTexture> rt = RenderTexture::create(40, 40);
    rt->begin();
    s->visit();
    rt->end();
    EXPECT_EQ(rt->readPixel(17, 22), kRed) << "top left";
    EXPECT_EQ(rt->readPixel(22, 22), (Color4B{0, 255, 0, 255})) << "top right";
    EXPECT_EQ(rt->readPixel(17, 17), (Color4B{0, 0, 255, 255})) << "bottom left";
    EXPECT_EQ(rt->readPixel(22, 17), (Color4B{255, 255, 255, 255})) << "bottom right";

    s->setFlipX(true);
    rt->beginWithClear(0, 0, 0, 0);
    s->visit();
    rt->end();
    EXPECT_EQ(rt->readPixel(17, 22), (Color4B{0, 255, 0, 255})) << "flipped";
}

// The colours are straight, not premultiplied, in both the inputs and the expected result.
struct BlendCase {
    const char* name;
    Color4B canvas;
    Color4B paint;
    BlendFunc blend;
    Color4B expected;
};

// Half red over a transparent canvas keeps alpha 128, so alpha is not itself scaled by the source
// alpha, which would give 64. The half eraser multiplies the stored blue and alpha by 1 - 128/255,
// leaving 127 in each; read back as straight colour, that is blue 255 with alpha 127.
TEST_F(RenderTextureTest, CommonBlendFunctions) {
    const BlendCase cases[] = {
        {"premultiplied over", {0, 0, 0, 255}, {255, 0, 0, 128}, kBlendAlphaPremultiplied, {128, 0, 0, 255}},
        {"straight over", {0, 0, 0, 255}, {255, 0, 0, 128}, kBlendAlphaNonPremultiplied, {128, 0, 0, 255}},
        {"over transparent", {0, 0, 0, 0}, {255, 0, 0, 128}, kBlendAlphaNonPremultiplied, {255, 0, 0, 128}},
        {"additive", {0, 0, 100, 255}, {200, 0, 0, 255}, kBlendAdditive, {200, 0, 100, 255}},
        {"eraser", {0, 0, 255, 255}, {255, 0, 0, 255}, {kBlendZero, kBlendOneMinusSrcAlpha}, {0, 0, 0, 0}},
        {"half eraser", {0, 0, 255, 255}, {255, 0, 0, 128}, {kBlendZero, kBlendOneMinusSrcAlpha}, {0, 0, 255, 127}},
    };
    for (const auto& c : cases) {
        RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
        rt->clear(c.canvas.r / 255.f, c.canvas.g / 255.f, c.canvas.b / 255.f, c.canvas.a / 255.f);
        RefPtr<Sprite> brush = Sprite::createWithTexture(solidTexture("brush.png", 4, 4, {255, 255, 255, 255}));
        // With its corner at the origin the 4 by 4 brush covers the whole canvas, so any pixel
        // would do for the check.
        brush->setAnchorPoint({0, 0});
        brush->setColor({c.paint.r, c.paint.g, c.paint.b});
        brush->setOpacity(c.paint.a);
        brush->setBlendFunc(c.blend);
        rt->begin();
        brush->visit();
        rt->end();
        const Color4B got = rt->readPixel(1, 1);
        // Colours pass through floats and 8-bit rounding, so a difference of one step is accepted.
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1) << c.name;
    }
}

TEST_F(RenderTextureTest, AlphaOnlyMaskCutsWithoutRecolouring) {
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    RefPtr<ColorLayer> mask = ColorLayer::create({0, 0, 255, 255}, 2, 4);
    // This blend ignores the source colour and scales what is there by one minus the source alpha.
    // For an opaque mask that factor is 0, so without the colour mask below the red would be wiped
    // as well.
    mask->blendFunc = {kBlendZero, kBlendOneMinusSrcAlpha};
    rt->begin();
    rt->renderer().setColorMask(false, false, false, true);
    mask->visit();
    rt->renderer().setColorMask(true, true, true, true);
    rt->end();
    // The stored bytes are read directly, because with alpha 0 a straight colour can no longer be
    // worked out from them.
    EXPECT_EQ(rt->renderer().premultipliedPixels()[0], 255) << "colour left alone";
    EXPECT_EQ(rt->readPixel(0, 0).a, 0) << "cut out under the mask";
    EXPECT_EQ(rt->readPixel(3, 0), kRed) << "untouched beside it";
}

TEST_F(RenderTextureTest, PictureWithoutPixelsDrawsItsTint) {
    RefPtr<Sprite> s = Sprite::createWithTexture(new Texture2D("headless.png", 4, 4));
    // Creating the texture with new left this test with a reference of its own; giving it up makes
    // the sprite the owner.
    s->getTexture()->release();  // the sprite holds it now
    s->setAnchorPoint({0, 0});
    s->setColor({0, 255, 0});
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    rt->begin();
    s->visit();
    rt->end();
    // The texture has a size but no pixel data, so its 4 by 4 area counts as white and takes the
    // sprite's tint.
    EXPECT_EQ(rt->readPixel(2, 2), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(rt->readPixel(5, 5), kClear);
}

// A 40x40 round brush whose colour runs across and down, so a wrong texel
// shows as a wrong colour.
Texture2D* roundBrush() {
    Texture2D* tex = solidTexture("round.png", 40, 40, kClear);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = &tex->pixels()[(std::size_t(y) * 40 + x) * 4];
            const int dx = x - 20, dy = y - 20;
            // The largest product is 39 * 6 = 234, which still fits in a byte, so the ramps never
            // wrap round.
            p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 6), p[2] = 90;
            // Opaque inside radius 20, partly transparent in a thin ring, clear beyond it. Texel
            // (5, 5) is 15 off on both axes: 225 + 225 = 450 falls in the ring. Blending is thus
            // tried at three levels of alpha.
            p[3] = dx * dx + dy * dy < 400 ? 255 : dx * dx + dy * dy < 480 ? 100 : 0;
        }
    return tex;
}

// One brush setting to be drawn both ways. A negative scale mirrors the brush, and pictureless
// swaps the round picture for a texture without pixel data.
struct StampCase {
    const char* name;
    Vec2 at;
    Vec2 scale;
    float rotation;
    bool flipX;
    bool pictureless;
    Color4B tint;
    BlendFunc blend;
};

// The places and scales keep texel edges off pixel centres: on such a tie the
// two paths' arithmetic may pick either texel.
TEST_F(RenderTextureTest, StampDrawsExactlyWhatAVisitDraws) {
    const BlendFunc eraser{kBlendZero, kBlendOneMinusSrcAlpha};
    const StampCase cases[] = {
        {"screen brush", {30.3f, 22.8f}, {0.46875f, 0.4166667f}, 0, false, false, {255, 0, 0, 255}, kBlendAlphaPremultiplied},
        {"whole pixels", {20, 20}, {1, 1}, 0, false, false, {255, 255, 255, 255}, kBlendAlphaPremultiplied},
        {"stretched", {31.37f, 19.61f}, {2.3f, 1.7f}, 0, false, false, {40, 200, 90, 255}, kBlendAlphaPremultiplied},
        {"mirrored by scale", {25.71f, 25.13f}, {-1.3f, 0.9f}, 0, false, false, {255, 255, 255, 255}, kBlendAlphaPremultiplied},
        {"flipped", {25.23f, 24.61f}, {0.8f, 1.1f}, 0, true, false, {255, 255, 255, 255}, kBlendAlphaPremultiplied},
        {"faded", {27.4f, 21.9f}, {1, 1}, 0, false, false, {10, 20, 250, 128}, kBlendAlphaNonPremultiplied},
        {"eraser", {28.13f, 23.31f}, {0.7f, 0.7f}, 0, false, false, {255, 255, 255, 255}, eraser},
        {"over the edge", {2.2f, 58.6f}, {1, 1}, 0, false, false, {255, 255, 255, 255}, kBlendAlphaPremultiplied},
        {"no pixels", {30.6f, 30.4f}, {0.46875f, 0.4166667f}, 0, false, true, {255, 0, 0, 255}, kBlendAlphaPremultiplied},
        {"turned", {30, 30}, {1, 1}, 30, false, false, {255, 255, 255, 255}, kBlendAlphaPremultiplied},
    };
    for (const StampCase& c : cases) {
        RefPtr<Texture2D> tex(c.pictureless ? new Texture2D("bare.png", 40, 40) : roundBrush());
        // Only the texture made with new carries a creation reference to give up; the handle keeps
        // either kind alive.
        if (c.pictureless) tex->release();
        RefPtr<Sprite> brush = Sprite::createWithTexture(tex.get());
        brush->setScale(c.scale.x, c.scale.y);
        brush->setRotation(c.rotation);
        brush->setFlipX(c.flipX);
        brush->setColor({c.tint.r, c.tint.g, c.tint.b});
        brush->setOpacity(c.tint.a);
        brush->setBlendFunc(c.blend);

        RefPtr<RenderTexture> byVisit = RenderTexture::create(64, 60), byStamp = RenderTexture::create(64, 60);
        // Both targets start from the same half-tone rather than from clear, so mistakes in how
        // the brush mixes with the canvas show up.
        for (RenderTexture* rt : {byVisit.get(), byStamp.get()}) rt->clear(0.2f, 0.4f, 0.6f, 0.8f);
        byVisit->begin();
        brush->setPosition(c.at);
        brush->visit();
        byVisit->end();
        byStamp->begin();
        // Moved away from the wanted place, so that stamp has to use the position it is given and
        // not one left over from the visit.
        brush->setPosition({0, 0});
        byStamp->stamp(brush.get(), c.at);
        byStamp->end();

        // A stamp leaves the brush at the stamped position, just as setting the position and
        // visiting would.
        EXPECT_EQ(brush->getPosition(), c.at) << c.name;
        const auto& want = byVisit->renderer().premultipliedPixels();
        const auto& got = byStamp->renderer().premultipliedPixels();
        int differing = 0, painted = 0;
        for (std::size_t i = 0; i < want.size(); i += 4) {
            differing += !std::equal(&want[i], &want[i] + 4, &got[i]);
            // The untouched background is stored as alpha 0.8 * 255 = 204 and red 0.2 * 0.8 * 255
            // = 41 after rounding. A pixel that differs in either was painted.
            painted += want[i + 3] != 204 || want[i] != 41;
        }
        EXPECT_EQ(differing, 0) << c.name;
        // Two canvases without any drawing would match perfectly, so equality counts only if the
        // brush left a mark.
        EXPECT_GT(painted, 10) << c.name << ": the brush left no mark";
    }
}

// The misuse must give exactly one report and leave the canvas as it was.
TEST_F(RenderTextureTest, StampOutsideBeginEndIsReported) {
    LogRecorder log;
    RefPtr<Sprite> brush = Sprite::createWithTexture(solidTexture("brush.png", 4, 4, kRed));
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    rt->stamp(brush.get(), {4, 4});
    EXPECT_EQ(log.asserts.size(), 1u);
    EXPECT_EQ(rt->readPixel(4, 4), kClear);
}

TEST_F(RenderTextureTest, SpriteShowsTheBufferFlippedUpright) {
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 2);
    RefPtr<ColorLayer> bottomRow = ColorLayer::create(kRed, 4, 1);
    rt->begin();
    bottomRow->visit();
    rt->end();
    Sprite* shown = rt->getSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), rt.get());
    // The buffer's first row is the bottom one, the opposite of an ordinary picture, so the sprite
    // flips it to show it upright.
    EXPECT_TRUE(shown->isFlipY());
    EXPECT_EQ(shown->getTexture(), rt->getTexture());
    // The texture keeps the bottom row first.
    const auto& px = rt->getTexture()->pixels();
    EXPECT_EQ((Color4B{px[0], px[1], px[2], px[3]}), kRed);
    // Each row takes 4 pixels of 4 bytes, so this is the alpha of the first pixel in the second
    // row, which the one-point-high layer did not reach.
    EXPECT_EQ(px[4 * 4 + 3], 0);
}

TEST_F(RenderTextureTest, VisitOutsideBeginEndIsReported) {
    LogRecorder log;
    RefPtr<Node> n = Node::create();
    n->visit();
    EXPECT_EQ(log.asserts.size(), 1u);
    RefPtr<RenderTexture> rt = RenderTexture::create(2, 2);
    // Calling end without a begin is reported too, which brings the total to two.
    rt->end();
    EXPECT_EQ(log.asserts.size(), 2u);
}

TEST_F(RenderTextureTest, SavesAnUprightPng) {
    nodetest::TempDir dir;
    // The unequal sides make a swap of width and height show in the size read back.
    RefPtr<RenderTexture> rt = RenderTexture::create(6, 3);
    rt->clear(0, 0, 1, 1);
    ASSERT_TRUE(rt->saveToFile(dir.file("canvas.png")));
    std::ifstream in(dir.file("canvas.png"), std::ios::binary);
    // The extra parentheses stop this line from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    ASSERT_TRUE(readImageSize(bytes, w, h));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 3);

    LogRecorder log;
    // Missing folders are not created: saving returns false and logs one message.
    EXPECT_FALSE(rt->saveToFile(dir.file("no/such/folder/canvas.png")));
    EXPECT_EQ(log.countContaining("RENDERTEXTURE: cannot write"), 1);
}

}  // namespace
