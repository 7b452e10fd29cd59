/*
 * Checks which part of its picture a progress timer shows for a percentage, as a bar and as a
 * radial sector. Each drawing test sets up a timer, visits it with a recording renderer and
 * measures the vertices or the area that came out, so no real drawing is needed. The bar's clip
 * rectangle is also checked directly as a fraction of the picture. The last test runs progress
 * actions in a live scene, where stepping frames moves the percentage.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NodeTestKit.h"
#include "engine/core/ProgressTimer.h"
#include "support/EngineFixture.h"

using namespace engine;
using nodetest::RecordingRenderer;

namespace {

// The float sizes are cut to whole pixels, so callers pass whole numbers to keep the expected
// areas exact.
Sprite* picture(float w, float h) {
    Sprite* s = Sprite::createWithTexture(nodetest::solidTexture("cheese.png", int(w), int(h), {255, 255, 0, 255}));
    return s;
}

class ProgressTimerTest : public testing_support::EngineFixture {};

// Values outside the range are stored as the nearest bound rather than ignored: -10 reads back as
// 0 and 150 as 100.
TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    RefPtr<ProgressTimer> bar = ProgressTimer::create(picture(100, 20));
    const std::pair<float, float> cases[] = {{-10, 0}, {0, 0}, {0.1f, 0.1f}, {42.5f, 42.5f}, {100, 100}, {150, 100}};
    for (auto [set, shown] : cases) {
        bar->setPercentage(set);
        EXPECT_FLOAT_EQ(bar->getPercentage(), shown) << "set " << set;
    }
}

// One bar setting and the visible rectangle it must give, where 1 stands for the picture's full
// width or height.
struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect shown;
};

// On an axis with rate 1 the visible size is the percentage, and with rate 0 it stays full. The
// origin is the midpoint times the hidden remainder: midpoint 0.5 at 40 % starts at 0.5 * (1 -
// 0.4) = 0.3.
TEST_F(ProgressTimerTest, BarShowsThePartThatGrowsFromTheMidpoint) {
    const BarCase cases[] = {
        {"cheese bar: left part", {0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}},
        {"cheese bar: empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
        {"cheese bar: full", {0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
        {"from the right, both axes", {1, 0}, {1, 1}, 50, {0.5f, 0, 0.5f, 0.5f}},
        {"vertical about the centre", {0.5f, 0.5f}, {0, 1}, 40, {0, 0.3f, 1, 0.4f}},
    };
    for (const auto& c : cases) {
        RefPtr<ProgressTimer> bar = ProgressTimer::create(picture(100, 20));
        bar->setType(ProgressTimerType::Bar);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect f = bar->barFraction();
        EXPECT_NEAR(f.origin.x, c.shown.origin.x, 1e-5) << c.name;
        EXPECT_NEAR(f.origin.y, c.shown.origin.y, 1e-5) << c.name;
        EXPECT_NEAR(f.size.width, c.shown.size.width, 1e-5) << c.name;
        EXPECT_NEAR(f.size.height, c.shown.size.height, 1e-5) << c.name;
    }
}

TEST_F(ProgressTimerTest, BarDrawsTheClippedPictureOnly) {
    RefPtr<ProgressTimer> bar = ProgressTimer::create(picture(100, 20));
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    // With the anchor on the left edge, the picture starts exactly at x = 27, which the vertex
    // limits below rely on.
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(27, 50);
    bar->setPercentage(30);
    RecordingRenderer r;
    bar->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 1u);
    float maxX = -1, maxU = -1;
    for (const Vertex& v : r.calls[0].vertices) {
        EXPECT_GE(v.x, 27 - 1e-4);
        maxX = std::max(maxX, v.x);
        maxU = std::max(maxU, v.u);
    }
    EXPECT_NEAR(maxX, 27 + 30, 1e-4);
    // The texture coordinate must stop at 0.3 as well; otherwise the whole picture would be
    // squeezed into the shorter bar.
    EXPECT_NEAR(maxU, 0.3, 1e-5);
    EXPECT_NEAR(r.area(), 30 * 20, 1e-3);

    bar->setPercentage(0);
    // The recorder still holds the first visit's call, so it is emptied before checking that 0 %
    // draws nothing.
    r.calls.clear();
    bar->visit(r, AffineTransform::identity());
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(ProgressTimerTest, RadialDrawsASectorOfThePercentage) {
    // On a square about its centre every eighth of a turn covers an eighth of
    // the picture; at 99 % only the thin sliver left of 12 o'clock is missing.
    const double sliver = 0.5 * 20 * 20 * std::tan(2 * kPi * 0.01);
    // The picture covers 40 * 40 = 1600, so 12.5 % gives 200. At 99 % the missing triangle has
    // legs 20 and 20 * tan(3.6 degrees), about 12.6 in area.
    const std::pair<float, double> cases[] = {{12.5f, 200}, {25, 400}, {50, 800}, {62.5f, 1000}, {99, 1600 - sliver},
                                              {100, 1600}};
    for (auto [p, area] : cases) {
        RefPtr<ProgressTimer> clock = ProgressTimer::create(picture(40, 40));
        clock->setPercentage(p);
        RecordingRenderer r;
        clock->visit(r, AffineTransform::identity());
        EXPECT_NEAR(r.area(), area, 1e-2) << p << "%";
    }
}

TEST_F(ProgressTimerTest, RadialRunsClockwiseUnlessReversed) {
    for (bool reverse : {false, true}) {
        RefPtr<ProgressTimer> clock = ProgressTimer::create(picture(40, 40));
        // This puts the centre of the picture at (20, 20), so a quarter turn must lie right of x =
        // 20, or left of it when reversed.
        clock->setAnchorPoint({0, 0});
        clock->setReverseProgress(reverse);
        clock->setPercentage(25);
        RecordingRenderer r;
        clock->visit(r, AffineTransform::identity());
        for (const Vertex& v : r.calls.at(0).vertices) {
            if (reverse) EXPECT_LE(v.x, 20 + 1e-4);
            else EXPECT_GE(v.x, 20 - 1e-4);
            EXPECT_GE(v.y, 20 - 1e-4) << "the top quarter comes first";
        }
    }
}

TEST_F(ProgressTimerTest, ProgressActionsAnimateThePercentage) {
    Scene* scene = Scene::create();
    ProgressTimer* bar = ProgressTimer::create(picture(100, 20));
    bar->setType(ProgressTimerType::Bar);
    scene->addChild(bar);
    runScene(scene);

    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1, 80));
    step(30);
    // Thirty frames are half of the one-second action: 20 + (80 - 20) * 0.5 = 50.
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    step(30);
    EXPECT_NEAR(bar->getPercentage(), 80, 1e-3);
    EXPECT_EQ(bar->numberOfRunningActions(), 0u);

    // Reversing swaps the two ends, so this runs from 0 up to 100 and passes 50 after 15 of its 30
    // frames.
    bar->runAction(ProgressFromTo::create(0.5f, 100, 0)->reverse());
    step(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    step(15);
    EXPECT_NEAR(bar->getPercentage(), 100, 1e-3);
}

}  // namespace
