// The grid-effect wrappers: each makes its own kind of effect with the
// parameters it was given, which lasts while the action runs.
#include <gtest/gtest.h>

#include <functional>

#include "KIVGridEffects.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

// The sides differ so that a wrapper handing on height for width would fail the comparison; a
// square grid would hide that.
const Size kGrid{8, 6};
const Vec2 kCentre{240, 160};

// One row of the table that the single test below walks through. A new wrapper is covered by
// adding a row, without touching the loop.
struct Wrapper {
    const char* name;
    // Takes only the duration, since the loop gives every row the same 0.5 s; the other parameters
    // are fixed inside each row's lambda.
    std::function<ActionInterval*(float duration)> make;
    GridEffectKind kind;
    // May be null, as for the two flips, which take nothing but a duration. The loop tests it
    // before the call, because calling an empty std::function throws.
    std::function<void(const GridEffectState&)> check;  // the parameters it carries
};

// Has the signature of check, so the fade-out rows pass it as it stands and the other rows call it
// first in their lambdas. It uses EXPECT, so a wrong grid does not keep the remaining parameters
// from being compared.
void tiles(const GridEffectState& s) { EXPECT_EQ(s.gridSize, kGrid); }

// Each row repeats in its check the numbers it passed to create, so the two must be changed
// together. The split rows take a count instead of a grid and get their grid from it: 9 rows give
// 1 by 9, and 5 columns give 5 by 1.
const Wrapper kWrappers[] = {
    {"KIVShaky3D", [](float d) { return KIVShaky3D::create(d, kGrid, 5, true); }, GridEffectKind::Shaky3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.range, 5); EXPECT_TRUE(s.zAxis); }},
    {"KIVWaves3D", [](float d) { return KIVWaves3D::create(d, kGrid, 4, 20); }, GridEffectKind::Waves3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.count, 4u); EXPECT_EQ(s.amplitude, 20); }},
    {"KIVFlipX3D", [](float d) { return KIVFlipX3D::create(d); }, GridEffectKind::FlipX3D, nullptr},
    {"KIVFlipY3D", [](float d) { return KIVFlipY3D::create(d); }, GridEffectKind::FlipY3D, nullptr},
    {"KIVRipple3D", [](float d) { return KIVRipple3D::create(d, kGrid, kCentre, 200, 3, 160); },
     GridEffectKind::Ripple3D,
     [](const GridEffectState& s) {
         // Radius 200, count 3 and amplitude 160 are all different, so two arguments passed on in
         // the wrong order show up here.
         tiles(s); EXPECT_EQ(s.position, kCentre); EXPECT_EQ(s.radius, 200); EXPECT_EQ(s.count, 3u);
             EXPECT_EQ(s.amplitude, 160);
     }},
    {"KIVLiquid", [](float d) { return KIVLiquid::create(d, kGrid, 6, 12); }, GridEffectKind::Liquid,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.count, 6u); EXPECT_EQ(s.amplitude, 12); }},
    {"KIVWaves", [](float d) { return KIVWaves::create(d, kGrid, 2, 9, false, true); }, GridEffectKind::Waves,
     [](const GridEffectState& s) {
         // The two directions get opposite values, false and true, so swapping them cannot go
         // unnoticed.
         tiles(s); EXPECT_EQ(s.count, 2u); EXPECT_EQ(s.amplitude, 9); EXPECT_FALSE(s.horizontal);
             EXPECT_TRUE(s.vertical);
     }},
    {"KIVTwirl", [](float d) { return KIVTwirl::create(d, kGrid, kCentre, 1, 2.5f); }, GridEffectKind::Twirl,
     [](const GridEffectState& s) {
         // The amplitude has a fraction, so passing it through an integer would turn 2.5 into 2
         // and fail. Exact comparison works because 2.5 has an exact float value.
         tiles(s); EXPECT_EQ(s.position, kCentre); EXPECT_EQ(s.count, 1u); EXPECT_EQ(s.amplitude, 2.5f);
     }},
    {"KIVShakyTiles3D", [](float d) { return KIVShakyTiles3D::create(d, kGrid, 7, false); },
     GridEffectKind::ShakyTiles3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.range, 7); EXPECT_FALSE(s.zAxis); }},
    {"KIVShatteredTiles3D", [](float d) { return KIVShatteredTiles3D::create(d, kGrid, 3, true); },
     GridEffectKind::ShatteredTiles3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.range, 3); EXPECT_TRUE(s.zAxis); }},
    {"KIVShuffleTiles", [](float d) { return KIVShuffleTiles::create(d, kGrid, 25); }, GridEffectKind::ShuffleTiles,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.seed, 25u); }},
    {"KIVFadeOutTRTiles", [](float d) { return KIVFadeOutTRTiles::create(d, kGrid); }, GridEffectKind::FadeOutTRTiles,
     tiles},
    {"KIVFadeOutBLTiles", [](float d) { return KIVFadeOutBLTiles::create(d, kGrid); }, GridEffectKind::FadeOutBLTiles,
     tiles},
    {"KIVFadeOutUpTiles", [](float d) { return KIVFadeOutUpTiles::create(d, kGrid); }, GridEffectKind::FadeOutUpTiles,
     tiles},
    {"KIVFadeOutDownTiles", [](float d) { return KIVFadeOutDownTiles::create(d, kGrid); },
     GridEffectKind::FadeOutDownTiles, tiles},
    {"KIVTurnOffTiles", [](float d) { return KIVTurnOffTiles::create(d, kGrid, 7); }, GridEffectKind::TurnOffTiles,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.seed, 7u); }},
    {"KIVWavesTiles3D", [](float d) { return KIVWavesTiles3D::create(d, kGrid, 4, 120); },
     GridEffectKind::WavesTiles3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.count, 4u); EXPECT_EQ(s.amplitude, 120); }},
    {"KIVJumpTiles3D", [](float d) { return KIVJumpTiles3D::create(d, kGrid, 2, 30); }, GridEffectKind::JumpTiles3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.count, 2u); EXPECT_EQ(s.amplitude, 30); }},
    {"KIVSplitRows", [](float d) { return KIVSplitRows::create(d, 9); }, GridEffectKind::SplitRows,
     [](const GridEffectState& s) { EXPECT_EQ(s.count, 9u); EXPECT_EQ(s.gridSize, (Size{1, 9})); }},
    {"KIVSplitCols", [](float d) { return KIVSplitCols::create(d, 5); }, GridEffectKind::SplitCols,
     [](const GridEffectState& s) { EXPECT_EQ(s.count, 5u); EXPECT_EQ(s.gridSize, (Size{5, 1})); }},
    {"KIVLens3D", [](float d) { return KIVLens3D::create(d, kGrid, kCentre, 240); }, GridEffectKind::Lens3D,
     [](const GridEffectState& s) { tiles(s); EXPECT_EQ(s.position, kCentre); EXPECT_EQ(s.radius, 240); }},
};

class GridEffectsTest : public GameFixture {
protected:
    // Belongs to the running scene; the tests only hang their targets on it.
    Layer* root = nullptr;
    void SetUp() override {
        // The base set-up comes first, before any scene or layer is created.
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        runScene(scene);
    }
};

TEST_F(GridEffectsTest, EachWrapperRunsItsOwnKindWithItsParametersUntilItsTimeIsUp) {
    // Counts the rows, so adding or removing one means changing this number too.
    EXPECT_EQ(std::size(kWrappers), 21u) << "one wrapper per kind";
    for (const Wrapper& w : kWrappers) {
        // A fresh sprite for each row, so an effect found on it can only come from that row's
        // action.
        Sprite* target = Sprite::create();
        root->addChild(target);
        ActionInterval* a = w.make(0.5f);
        // ASSERT ends the whole test here, since the next lines use the pointer.
        ASSERT_NE(a, nullptr) << w.name;
        EXPECT_FLOAT_EQ(a->getDuration(), 0.5f) << w.name;
        target->runAction(a);
        // Half of the 0.5 s duration, so the progress should read 0.5. The tolerance of 0.05
        // allows for 0.025 s of frame rounding.
        advance(0.25f);
        const GridEffectState* s = GridAction::effectOn(target);
        ASSERT_NE(s, nullptr) << w.name;
        EXPECT_EQ(s->kind, w.kind) << w.name;
        EXPECT_NEAR(s->progress, 0.5f, 0.05f) << w.name;
        if (w.check) {
            // The checks do not know which row they serve, so the trace adds the wrapper's name to
            // their failures.
            SCOPED_TRACE(w.name);
            w.check(*s);
        }
        // Brings the total to 0.55 s, just past the end at 0.5 s. The state pointer from above
        // must not be used after this, as the effect is gone.
        advance(0.3f);
        EXPECT_EQ(GridAction::effectOn(target), nullptr) << w.name << ": gone when it ends";
    }
}

}  // namespace
