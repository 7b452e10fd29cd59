/*
 * Checks that grid effects publish their state on the node they run on. The actions are run on
 * nodes and stepped, 60 steps to the second, and GridAction::effectOn is asked what the node
 * shows: a state with kind, progress and parameters while an effect runs, and null when there is
 * none. The last two tests cover overlapping effects and an effect inside a sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "ActionTestSupport.h"

using namespace engine;
using namespace action_tests;

namespace {

class GridActionsTest : public ActionFixture {};

// A row ties a kind to its printed name and to a maker. The maker takes just the duration; the
// other parameters are fixed in the row.
struct GridCase {
    GridEffectKind kind;
    const char* name;
    std::function<GridAction*(float duration)> make;
};

// Shared by the makers that take a grid size; the flips and the splits take none.
const Size kGrid{8, 6};

const GridCase kEveryKind[] = {
    {GridEffectKind::Shaky3D, "Shaky3D", [](float d) { return Shaky3D::create(d, kGrid, 5, true); }},
    {GridEffectKind::Waves3D, "Waves3D", [](float d) { return Waves3D::create(d, kGrid, 4, 20); }},
    {GridEffectKind::FlipX3D, "FlipX3D", [](float d) { return FlipX3D::create(d); }},
    {GridEffectKind::FlipY3D, "FlipY3D", [](float d) { return FlipY3D::create(d); }},
    {GridEffectKind::Ripple3D, "Ripple3D", [](float d) { return Ripple3D::create(d, kGrid, {240, 160}, 200, 4, 160); }},
    {GridEffectKind::Liquid, "Liquid", [](float d) { return Liquid::create(d, kGrid, 4, 20); }},
    {GridEffectKind::Waves, "Waves", [](float d) { return Waves::create(d, kGrid, 4, 20, true, false); }},
    {GridEffectKind::Twirl, "Twirl", [](float d) { return Twirl::create(d, kGrid, {240, 160}, 1, 2.5f); }},
    {GridEffectKind::ShakyTiles3D, "ShakyTiles3D", [](float d) { return ShakyTiles3D::create(d, kGrid, 5, false); }},
    {GridEffectKind::ShatteredTiles3D, "ShatteredTiles3D",
     [](float d) { return ShatteredTiles3D::create(d, kGrid, 5, false); }},
    {GridEffectKind::ShuffleTiles, "ShuffleTiles", [](float d) { return ShuffleTiles::create(d, kGrid, 25); }},
    {GridEffectKind::FadeOutTRTiles, "FadeOutTRTiles", [](float d) { return FadeOutTRTiles::create(d, kGrid); }},
    {GridEffectKind::FadeOutBLTiles, "FadeOutBLTiles", [](float d) { return FadeOutBLTiles::create(d, kGrid); }},
    {GridEffectKind::FadeOutUpTiles, "FadeOutUpTiles", [](float d) { return FadeOutUpTiles::create(d, kGrid); }},
    {GridEffectKind::FadeOutDownTiles, "FadeOutDownTiles", [](float d) { return FadeOutDownTiles::create(d, kGrid); }},
    {GridEffectKind::TurnOffTiles, "TurnOffTiles", [](float d) { return TurnOffTiles::create(d, kGrid, 7); }},
    {GridEffectKind::WavesTiles3D, "WavesTiles3D", [](float d) { return WavesTiles3D::create(d, kGrid, 4, 120); }},
    {GridEffectKind::JumpTiles3D, "JumpTiles3D", [](float d) { return JumpTiles3D::create(d, kGrid, 2, 30); }},
    {GridEffectKind::SplitRows, "SplitRows", [](float d) { return SplitRows::create(d, 9); }},
    {GridEffectKind::SplitCols, "SplitCols", [](float d) { return SplitCols::create(d, 9); }},
    {GridEffectKind::Lens3D, "Lens3D", [](float d) { return Lens3D::create(d, kGrid, {240, 160}, 240); }},
    {GridEffectKind::PageTurn3D, "PageTurn3D", [](float d) { return PageTurn3D::create(d, kGrid); }},
};

// Each effect lasts 1 s, so 30 frames give a progress of 0.5 and 60 end it. After that the node
// must show no effect and hold no action.
TEST_F(GridActionsTest, EveryKindPublishesItsProgressWhileItRuns) {
    for (const auto& k : kEveryKind) {
        Node* n = addNode();
        GridAction* a = k.make(1);
        EXPECT_STREQ(gridEffectKindName(a->state().kind), k.name);
        Action* copy = a->clone();
        // Compares the actual classes behind the base pointers, so a kind whose clone came out as
        // some other class would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*a)) << k.name;
        n->runAction(a);
        step(30);
        const GridEffectState* s = GridAction::effectOn(n);
        // The state is read through this pointer next, so a missing effect ends the test instead
        // of being dereferenced.
        ASSERT_NE(s, nullptr) << k.name;
        EXPECT_EQ(s->kind, k.kind) << k.name;
        EXPECT_NEAR(s->progress, 0.5f, 1e-4) << k.name;
        step(30);
        EXPECT_EQ(GridAction::effectOn(n), nullptr) << k.name;
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << k.name;
    }
}

// The numbers all differ from one another, so two parameters stored in each other's place would be
// noticed.
TEST_F(GridActionsTest, AnEffectKeepsItsParameters) {
    node->runAction(Ripple3D::create(1, {16, 12}, {100, 80}, 150, 3, 40));
    step(1);
    const GridEffectState* s = GridAction::effectOn(node);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gridSize, Size(16, 12));
    expectNear(s->position, {100, 80}, "centre");
    EXPECT_FLOAT_EQ(s->radius, 150);
    EXPECT_EQ(s->count, 3u);
    EXPECT_FLOAT_EQ(s->amplitude, 40);
    EXPECT_EQ(GridAction::effectOn(rec), nullptr);  // only on its own node
}

// The lens lasts 30 frames and the waves 120. In frame 1 both run and the lens, started second, is
// shown. After 31 frames the lens is over and the waves, still running, show again.
TEST_F(GridActionsTest, TheLaterStartedEffectShowsAndStoppingEndsIt) {
    node->runAction(Waves::create(2, kGrid, 2, 10, true, true));
    node->runAction(Lens3D::create(0.5f, kGrid, {0, 0}, 50));
    step(1);
    EXPECT_EQ(GridAction::effectOn(node)->kind, GridEffectKind::Lens3D);
    step(30);
    EXPECT_EQ(GridAction::effectOn(node)->kind, GridEffectKind::Waves);
    node->stopAllActions();
    // Checked without another step, so stopping has to clear the effect at once.
    EXPECT_EQ(GridAction::effectOn(node), nullptr);
}

// The shuffle takes the first 30 frames and the delay the next 30. Frame 15 falls in the shuffle
// and frame 45 in the delay, where the sequence still counts as one running action although its
// effect is gone.
TEST_F(GridActionsTest, AnEffectInsideASequenceEndsWithItsTurn) {
    node->runAction(Sequence::create(ShuffleTiles::create(0.5f, kGrid, 3), DelayTime::create(0.5f), nullptr));
    step(15);
    ASSERT_NE(GridAction::effectOn(node), nullptr);
    step(30);
    EXPECT_EQ(GridAction::effectOn(node), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

}  // namespace
