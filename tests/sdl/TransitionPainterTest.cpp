// How the 34 transition kinds look, from a red old scene to a blue new one.
#include <cmath>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/FilterRenderer.h"
#include "engine/backend/sdl/TransitionPainter.h"
#include "engine/core/Texture2D.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr float kDuration = 1.0f;  // 60 frames

// Each test follows one cycle: startTransition, step to the wanted progress, draw, and a director
// reset before the next transition in the same test. Time moves only through step(), so a drawing
// shows exactly the chosen frame.
class TransitionLook : public sdl_testing::SdlFixture {
protected:
    // One pixel per point is enough to see the shapes, and quick.
    PlatformConfig config() const override {
        PlatformConfig c = SdlFixture::config();
        c.width = 480;
        c.height = 320;
        return c;
    }
    // Runs the red scene, starts kind towards the blue one and steps until
    // the transition is `frames` frames in (progress frames/60).
    void startTransition(int kind) {
        Scene* red = Scene::create();
        red->addChild(ColorLayer::create(kRed));
        runScene(red);
        Scene* blue = Scene::create();
        blue->addChild(ColorLayer::create(kBlue));
        transition = TransitionScene::create(kind, kDuration, blue);
        // The replacement takes effect in the next frame, which is why step(1) follows. That frame
        // does not count towards the progress, so step(30) afterwards lands on 0.5.
        director().replaceScene(transition);
        step(1);  // the transition takes the stage at progress 0
    }
    // Borrowed from the director: do not use it after a reset or once the transition has ended.
    TransitionScene* transition = nullptr;
};

TEST_F(TransitionLook, EveryKindStartsOnTheOldSceneAndEndsOnTheNewWithAMixInBetween) {
    for (int kind = 0; kind < kTransitionKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind) + ": " + transitionLook(TransitionKind(kind)));
        startTransition(kind);
        ASSERT_EQ(director().getRunningScene(), transition);
        const sdl_testing::Snapshot start = draw();
        // A little under 1 leaves room for kinds that already show a sliver of change at progress
        // 0.
        EXPECT_GT(sdl_testing::shareOf(start, kRed), 0.95);

        step(30);
        EXPECT_NEAR(transition->progress(), 0.5f, 1e-3);
        const sdl_testing::Snapshot mid = draw();
        // Neither scene may fill the picture halfway, which catches a kind that simply cuts from
        // one to the other. Both shares may be low, as in a fade that is black at this point.
        EXPECT_LT(sdl_testing::shareOf(mid, kRed), 0.9);
        EXPECT_LT(sdl_testing::shareOf(mid, kBlue), 0.9);

        // 30 + 29 = 59 of 60 frames, progress about 0.98: as late as possible with the transition
        // still on stage, which the next line checks.
        step(29);
        ASSERT_EQ(director().getRunningScene(), transition);
        const sdl_testing::Snapshot end = draw();
        EXPECT_GT(sdl_testing::shareOf(end, kBlue), 0.6);
        EXPECT_LT(sdl_testing::shareOf(end, kRed), 0.1);
        director().reset();
    }
}

// One kind with two probe points at progress 0.5. For ProgressHorizontal, x = 100 lies left of the
// centre at 240 and must be blue already, while x = 380 lies right of it and must still be red.
struct Halfway {
    TransitionKind kind;
    Vec2 newScene;  // a design point already showing the new scene at progress 0.5
    Vec2 oldScene;  // one still showing the old scene
};
// Opposite kinds use the same points swapped, such as ProgressInOut and ProgressOutIn or FadeBL
// and FadeTR, so a kind that runs the wrong way fails both checks. The points keep clear of the
// moving edge, where colours may mix.
const Halfway kHalfway[] = {
    {TransitionKind::ProgressHorizontal, {100, 160}, {380, 160}},
    {TransitionKind::ProgressVertical, {240, 60}, {240, 260}},
    {TransitionKind::ProgressInOut, {240, 160}, {10, 10}},
    {TransitionKind::ProgressOutIn, {10, 10}, {240, 160}},
    {TransitionKind::ProgressRadialCW, {400, 160}, {80, 160}},
    {TransitionKind::ProgressRadialCCW, {80, 160}, {400, 160}},
    {TransitionKind::MoveInL, {100, 160}, {380, 160}},
    {TransitionKind::MoveInR, {380, 160}, {100, 160}},
    {TransitionKind::MoveInB, {240, 60}, {240, 260}},
    {TransitionKind::SlideInT, {240, 300}, {240, 20}},
    {TransitionKind::FadeBL, {10, 10}, {470, 310}},
    {TransitionKind::FadeTR, {470, 310}, {10, 10}},
    {TransitionKind::FadeUp, {240, 10}, {240, 310}},
    {TransitionKind::FadeDown, {240, 310}, {240, 10}},
    {TransitionKind::SplitCols, {40, 60}, {40, 260}},
    {TransitionKind::SplitRows, {20, 20}, {300, 20}},
};

TEST_F(TransitionLook, DirectedKindsUncoverTheNewSceneFromTheirSide) {
    for (const Halfway& h : kHalfway) {
        SCOPED_TRACE(transitionLook(h.kind));
        startTransition(int(h.kind));
        step(30);
        const sdl_testing::Snapshot mid = draw();
        EXPECT_TRUE(sdl_testing::near(atDesign(mid, h.newScene), kBlue, 8));
        EXPECT_TRUE(sdl_testing::near(atDesign(mid, h.oldScene), kRed, 8));
        director().reset();
    }
}

TEST_F(TransitionLook, FadeGoesThroughBlackAndCrossFadeMixes) {
    startTransition(int(TransitionKind::Fade));
    step(30);
    // At half time the old scene has gone and the new one has not begun to show, so neither red
    // nor blue may remain.
    EXPECT_TRUE(sdl_testing::near(atDesign(draw(), {240, 160}), {0, 0, 0, 255}, 4));
    director().reset();
    startTransition(int(TransitionKind::CrossFade));
    step(30);
    // Half of each colour: 255 * 0.5 = 127.5 for both red and blue, with the tolerance of 6
    // covering rounding and blending.
    EXPECT_TRUE(sdl_testing::near(atDesign(draw(), {240, 160}), {127, 0, 128, 255}, 6));
}

TEST_F(TransitionLook, TurnOffTilesPicksTheSameScatteredTilesEveryTime) {
    startTransition(int(TransitionKind::TurnOffTiles));
    step(30);
    const sdl_testing::Snapshot a = draw();
    EXPECT_NEAR(sdl_testing::shareOf(a, kBlue), 0.5, 0.05);
    // Scattered: both halves of the window have tiles of each scene.
    int leftBlue = 0, rightBlue = 0;
    // Samples every 20 pixels, starting at 10: 24 columns by 16 rows, 192 samples in each half.
    // With about half the tiles turned, some 96 per half should be blue, so the limit of 20 fails
    // only on a lopsided pattern. The conditional picks the counter that the match is added to.
    for (int y = 10; y < 320; y += 20)
        for (int x = 10; x < 480; x += 20) (x < 240 ? leftBlue : rightBlue) += sdl_testing::near(a.at(x, y), kBlue);
    EXPECT_GT(leftBlue, 20);
    EXPECT_GT(rightBlue, 20);
    director().reset();
    startTransition(int(TransitionKind::TurnOffTiles));
    step(30);
    // Compares every byte, so the choice of tiles may not depend on anything that changes between
    // two runs, such as a random source that has moved on.
    EXPECT_EQ(draw().rgba, a.rgba);
}

// Records what reaches it.
class Recorder : public Renderer {
public:
    // Appends and never clears, so the counts in the tests below are totals over all draws.
    // Texture and blend mode are ignored.
    void drawTriangles(Texture2D*, const Vertex* v, int count, const BlendFunc&) override {
        vertices.insert(vertices.end(), v, v + count);
    }
    // Sums half the absolute cross product of each triangle, so the winding does not matter.
    // Overlapping triangles count twice, which would expose mask regions that draw the same area
    // again.
    double area() const {
        double a = 0;
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const Vertex &p = vertices[i], &q = vertices[i + 1], &r = vertices[i + 2];
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        }
        return a;
    }
    std::vector<Vertex> vertices;
};

// Two triangles sharing the diagonal b-d. u grows with x and v falls as y grows, so with x0 = 0
// and size 100 a vertex at x has u = x / 100, which the mask test relies on.
std::vector<Vertex> square(float x0, float y0, float size, uint8_t alpha = 255) {
    const Color4B c{255, 255, 255, alpha};
    Vertex a{x0, y0, 0, 1, c}, b{x0 + size, y0, 1, 1, c}, d{x0, y0 + size, 0, 0, c}, e{x0 + size, y0 + size, 1, 0, c};
    return {a, b, d, b, e, d};
}

TEST(FilterRenderer, MasksKeepOnlyWhatLiesInsideTheirRegions) {
    Recorder rec;
    FilterRenderer f(rec);
    // The first region covers x from 50 to 150 and keeps the right half of the square, 50 * 100 =
    // 5000. The second lies wholly above the square and must add nothing.
    f.setMask({ConvexRegion::fromRect({50, 0, 100, 100}), ConvexRegion::fromRect({0, 150, 10, 10})});
    const std::vector<Vertex> sq = square(0, 0, 100);
    f.drawTriangles(nullptr, sq.data(), int(sq.size()), {});
    EXPECT_NEAR(rec.area(), 50 * 100, 1e-2);
    for (const Vertex& v : rec.vertices) {
        EXPECT_GE(v.x, 50 - 1e-3);
        // A vertex created by the cut at x = 50 must carry u = 0.5; keeping the old corner's 0
        // would squeeze the picture instead of cropping it.
        EXPECT_NEAR(v.u, v.x / 100, 1e-4) << "texture coordinates follow the cut";
    }
}

TEST(FilterRenderer, FadingScalesAlphaAndAnEmptyMaskDrawsNothing) {
    Recorder rec;
    FilterRenderer f(rec);
    f.setAlpha(0.5f);
    const std::vector<Vertex> sq = square(0, 0, 10, 200);
    f.drawTriangles(nullptr, sq.data(), int(sq.size()), {});
    ASSERT_EQ(rec.vertices.size(), 6u);
    // 200 * 0.5 = 100: the filter multiplies the vertex's own alpha instead of replacing it.
    EXPECT_EQ(rec.vertices[0].color.a, 100);
    // An empty mask means no region is visible, so the count stays at 6. That differs from
    // clearMask(), which lifts the masking and lets the next draw add 6 more.
    f.setMask({});
    f.drawTriangles(nullptr, sq.data(), int(sq.size()), {});
    EXPECT_EQ(rec.vertices.size(), 6u);
    f.clearMask();
    f.drawTriangles(nullptr, sq.data(), int(sq.size()), {});
    EXPECT_EQ(rec.vertices.size(), 12u);
}

}  // namespace
