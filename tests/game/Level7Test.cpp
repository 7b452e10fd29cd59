// Level 7, "Build with the mouse": where a floor lands, what a miss does,
// floor sizes, the streak bonus, taps between floors, buttons that also drop,
// the clean-up of blocks far below and the texts by language.
#include <gtest/gtest.h>

#include <vector>

#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_7_Build_with_Mouse.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"

using namespace engine;
using L7 = Lv_7_Build_with_Mouse;

namespace {

constexpr float kGroundX = 126.5f;  // the ground row's first block
// Distance between neighbouring blocks in 1024 by 768 reference units. Eight blocks from 126.5 end
// at 126.5 + 7 * 110 = 896.5, so the ground row is centred at 511.5.
constexpr float kStep = 110.f;

// --- the landing test, with boxes as the level makes them ------------------------

TEST(BuildLanding, BoxesThatJustTouchMeetWhateverTheRoundingAndApartBoxesDoNot) {
    // A block that fell to y and a marker one block height below: their
    // edges meet exactly on paper, through two different float paths.
    for (float h : {100.f, 101.f}) {
        // The uneven step of 0.37 gives about 1,200 heights per block size, so the two paths to
        // the shared edge round in many different ways.
        for (float y = 250; y < 700; y += 0.37f) {
            const float w = ref::x(110), bh = ref::y(h);
            const Rect block(ref::x(300) - w / 2, ref::y(y) - bh / 2, w, bh);
            // Worked case: with y = 300 and h = 100 the block's bottom is 300 - 50 = 250, and the
            // marker's top is 200 + 50 = 250. The marker subtracts before scaling and the block
            // after, so the two floats can differ in their last bits.
            const Rect marker(ref::x(300) - w / 2, ref::y(y - h) - bh / 2, w, bh);
            EXPECT_TRUE(L7::landsOn(block, marker)) << h << " " << y;
            // One reference unit lower must count as apart, which keeps the rounding allowance in
            // landsOn below one unit.
            const Rect below(marker.minX(), marker.minY() - ref::y(1), w, bh);
            EXPECT_FALSE(L7::landsOn(block, below)) << h << " " << y;
        }
    }
}

// Adding half the span to the first block's x gives the floor's centre, which must lie at 0 or
// 1024. Eight blocks span 770, so they start near -385 or 639; a single block has no span and
// starts at the edge itself.
TEST(BuildLanding, FloorsStartCentredUnderTheHangerAtEitherEdge) {
    for (int code = 1; code <= 8; ++code) {
        // Size code and width add up to 9: code 1 is eight blocks, code 8 is one.
        const int blocks = 9 - code;
        const float span = kStep * (blocks - 1);
        EXPECT_NEAR(L7::floorStartX(code, false) + span / 2, 0, 3.5f) << code;
        EXPECT_NEAR(L7::floorStartX(code, true) + span / 2, 1024, 3.5f) << code;
    }
}

// --- the level in play ----------------------------------------------------------------

struct Level7Test : level_test::LevelFixture<L7, L7_Hint> {
    Level7Test() : LevelFixture(7) {}

    // Turns a node's position from 480 by 320 units back into the 1024 by 768 units the tests are
    // written in, so (240, 160) reads as (512, 384).
    static Vec2 refOf(const Node* n) { return {n->getPositionX() * 1024.f / 480.f, n->getPositionY() * 768.f / 320.f}; }
    // The floor's tag list holds 0 for an empty slot. Skipping those makes the size of the result
    // the floor's width, and keeps the blocks in the list's order.
    std::vector<Node*> floorBlocks() const {
        std::vector<Node*> out;
        for (int tag : level->currentFloor())
            if (tag) out.push_back(level->block(tag));
        return out;
    }
    /// Stops the hanging floor's swing with block 0 at kGroundX + dx (the
    /// ground row's x + dx), blocks kStep apart.
    void holdFloorAt(float dx) {
        std::vector<Node*> blocks = floorBlocks();
        for (size_t j = 0; j < blocks.size(); ++j) {
            // The swing must stop first, or its action would carry the block away again after it
            // is placed.
            blocks[j]->stopAllActions();
            blocks[j]->setPosition(ref::pt(kGroundX + dx + kStep * j, L7::kHangY));
        }
    }
    /// Drops the hanging floor held at dx with a tap on an empty spot and
    /// waits for the check.
    void dropAt(float dx) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks may fail as well.
        ASSERT_TRUE(level->isHanging());
        holdFloorAt(dx);
        tapRef(512, 420);
        // Long enough for the landing check, but short of the scroll and of the next floor, so
        // callers see the result before anything else moves.
        advance(0.12f);
    }
    /// Waits for the next floor to hang (0.5 s after the drop).
    void waitForFloor() {
        // The loop has a limit, so a floor that does not come fails the assertion below instead of
        // running without end.
        for (int i = 0; i < 60 && !level->isHanging(); ++i) step(1);
        ASSERT_TRUE(level->isHanging());
    }
    // A block that missed leaves 0 in the landed tags, so the non-zero entries are the blocks that
    // landed.
    int landed() const {
        int n = 0;
        for (int tag : level->landedTags()) n += tag != 0;
        return n;
    }
};

TEST_F(Level7Test, SetUpBuildsTheGroundRowItsMarkersAndAnEightBlockFloorSwinging) {
    enter();
    EXPECT_EQ(Current_Level, 7);
    EXPECT_TRUE(level->isHanging());
    EXPECT_EQ(level->floorSizeCode(), 1);
    for (int i = 0; i < 8; ++i) {
        Node* ground = level->block(L7::kFirstTag + i);
        ASSERT_NE(ground, nullptr);
        EXPECT_NEAR(refOf(ground).x, kGroundX + kStep * i, 1e-2);
        EXPECT_NEAR(refOf(ground).y, 150, 1e-2);
        EXPECT_EQ(level->marker(i)->getPosition(), ground->getPosition());
        EXPECT_FALSE(level->marker(i)->isVisible());
    }
    ASSERT_EQ(floorBlocks().size(), 8u);
    // Tags run on in the order of making: the ground row takes the first eight, the first floor
    // the next eight.
    EXPECT_EQ(level->currentFloor()[0], L7::kFirstTag + 8);
    EXPECT_EQ(audio().playCount("pully movement.mp3"), 1);
    EXPECT_FALSE(level->clockStarted());
    // The floor crosses the screen in one second.
    const float x0 = refOf(floorBlocks()[0]).x;
    // The floor may start at either edge, hence the absolute distance; the 25 units allow for
    // about a frame of movement.
    advance(1.f);
    EXPECT_NEAR(std::abs(refOf(floorBlocks()[0]).x - x0), 1024, 25);
}

TEST_F(Level7Test, TheFirstFloorLandsOnTheGroundMarkersAndTheWorldScrolls) {
    enter();
    const Vec2 worldAt = level->world()->getPosition();
    dropAt(0);
    EXPECT_TRUE(level->clockStarted()) << "the first drop starts the clock";
    EXPECT_EQ(landed(), 8);
    EXPECT_EQ(level->landedCount(), 8);
    EXPECT_EQ(level->floorSizeCode(), 1);
    EXPECT_EQ(Current_Level_Score, 8);
    // The bar starts at 0.1 and eight landed blocks add 3.2, which is 0.4 a block.
    EXPECT_NEAR(level->cheeseBar().percentage(), 0.1f + 3.2f, 1e-4);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(refOf(level->marker(i)).y, L7::kDropY, 1e-2) << "the markers stand on the new top floor";
        EXPECT_NEAR(refOf(level->marker(i)).x, kGroundX + kStep * i, 1e-2);
    }
    advance(0.35f);  // the scroll, 0.2 s after the check, takes 0.1 s
    EXPECT_NEAR(refOf(level->block(L7::kFirstTag + 8)).y, 150, 1e-2) << "the new floor rests at 150";
    EXPECT_NEAR(refOf(level->block(L7::kFirstTag)).y, 50, 1e-2);
    // The blocks went down 100 units and the world only 50, half as far. The start is subtracted,
    // so the world need not begin at zero.
    EXPECT_NEAR((level->world()->getPositionY() - worldAt.y) * 768.f / 320.f, -50, 1e-2);
    EXPECT_NEAR(refOf(level->marker(0)).y, L7::kDropY, 1e-2) << "markers never scroll";
}

// A block lands if it touches any marker, and blocks and markers are both 110 wide and 110 apart.
// At 110 the last block still meets the last marker edge to edge, so eight land; at 111 it is one
// unit past it and seven land. At -441 block j stands at 110 * j - 441, which reaches -110 only
// from j = 4 on, so four land.
TEST_F(Level7Test, ASwingPositionDecidesHowManyBlocksLand) {
    struct SwingCase {
        float dx;  // block 0's offset from the ground row's first block
        int landed;
    };
    const SwingCase kCases[] = {
        {0, 8},    {55, 8},   {110, 8},  {111, 7},  {200, 7},  {221, 6},  {-330, 6},
        {-441, 4}, {-660, 3}, {-665, 2}, {-771, 1}, {-881, 0}, {900, 0}, {-120, 7},
    };
    for (const SwingCase& c : kCases) {
        enter();
        dropAt(c.dx);
        EXPECT_EQ(landed(), c.landed) << c.dx;
        // After a miss the size stays as it was, so the formula 9 - landed does not hold for zero.
        if (c.landed == 0) continue;
        EXPECT_EQ(level->floorSizeCode(), 9 - c.landed) << c.dx;
        waitForFloor();
        EXPECT_EQ(int(floorBlocks().size()), c.landed) << "the next floor is as wide as what landed";
    }
}

TEST_F(Level7Test, ADropThatLandsNothingBreaksEveryBlockAndKeepsTheSize) {
    enter();
    dropAt(0);
    waitForFloor();
    dropAt(-441);  // four land
    ASSERT_EQ(landed(), 4);
    // The streak counts towards a pair: the first landing makes it 1, the second pays the bonus
    // and sets it back to 0, and the third makes it 1 again.
    EXPECT_EQ(level->streak(), 0) << "the second landing gave its second";
    waitForFloor();
    dropAt(-112);  // on the four, three land (block 0 misses the first marker by 3 units)
    ASSERT_EQ(landed(), 3);
    EXPECT_EQ(level->streak(), 1);
    const int score = Current_Level_Score;
    waitForFloor();
    const Vec2 worldAt = level->world()->getPosition();
    std::vector<Vec2> markers;
    for (int i = 0; i < 8; ++i) markers.push_back(level->marker(i)->getPosition());
    // The blocks are kept before the drop, because the level's current floor changes when the next
    // one hangs. The first clean-up is still ahead, so the pointers stay good for the checks
    // below.
    const std::vector<Node*> blocks = floorBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    audio().clearEvents();
    // The tower now stands near the left end of the row, so three blocks starting at 600 are far
    // to its right.
    dropAt(600);
    EXPECT_EQ(landed(), 0);
    EXPECT_EQ(audio().playCount("cheese break.mp3"), 3) << "one break per falling block";
    EXPECT_EQ(level->streak(), 0);
    EXPECT_EQ(level->floorSizeCode(), 6);
    EXPECT_EQ(Current_Level_Score, score);
    // Now 0.37 s after the drop: the fall is over, a scroll would already have begun, and the next
    // floor is not due until 0.5 s.
    advance(0.25f);
    for (Node* b : blocks) EXPECT_NEAR(refOf(b).y, L7::kFallOffY, 1e-2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(level->marker(i)->getPosition(), markers[i]);
    EXPECT_EQ(level->world()->getPosition(), worldAt) << "nothing scrolls";
    waitForFloor();
    EXPECT_EQ(floorBlocks().size(), 3u);
}

TEST_F(Level7Test, EverySecondLandingInARowAddsASecondAndAMissStartsTheCountAgain) {
    enter();
    // Drops 0.55 s apart keep every check clear of a tick; time = 20 - ticks + bonuses.
    struct DropCase {
        float dx;
        int bonuses;  // so far
    };
    // The fourth drop is the miss. It comes after an odd landing, so the landing behind it starts
    // a new pair and pays nothing; without the reset that one would already bring the second
    // bonus.
    const DropCase kDrops[] = {{0, 0}, {0, 1}, {0, 1}, {2000, 1}, {0, 1}, {0, 2}, {0, 2}, {0, 3}};
    float elapsed = 0;
    for (size_t k = 0; k < std::size(kDrops); ++k) {
        if (k > 0) {
            // dropAt has already waited 0.12 s, so this makes the drops 0.55 s apart, just past
            // the 0.5 s the next floor needs to hang.
            advance(0.55f - 0.12f);
            elapsed += 0.55f;
        }
        dropAt(kDrops[k].dx);
        // The clock starts with the first drop, so whole seconds since then are ticks. At the last
        // drop 7 * 0.55 + 0.12 = 3.97 gives three ticks, and the expected time is 20 - 3 + 3 = 20.
        const int ticks = static_cast<int>(elapsed + 0.12f);
        EXPECT_EQ(level->time(), 20 - ticks + kDrops[k].bonuses) << "drop " << k;
    }
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), std::to_string(level->time()));
}

TEST_F(Level7Test, FloorsNeverGrowAndOneBlockStaysOneBlock) {
    enter();
    int previous = 8;
    bool single = false;
    for (int drop = 0; drop < 30 && !level->hasEnded(); ++drop) {
        waitForFloor();
        const int width = int(floorBlocks().size());
        EXPECT_LE(width, previous) << "drop " << drop;
        if (single) EXPECT_EQ(width, 1);
        // Waits of 0 to 0.6 s meet the one-second crossing at different places, so landings of
        // different widths and misses can both come up.
        advance(0.1f * (drop % 7));  // somewhere in the swing
        tapRef(512, 420);
        advance(0.12f);
        const int n = landed();
        // A miss keeps the width; otherwise what landed is the limit for the next floor.
        previous = n == 0 ? width : n;
        single = single || n == 1;
    }
}

TEST_F(Level7Test, TapsBetweenFloorsOnlyRecordTheTouch) {
    enter();
    dropAt(0);
    const std::array<int, 8> floor = level->currentFloor();
    for (float t : {0.1f, 0.2f, 0.3f}) {
        // Three waits of 0.08 s after the 0.12 s in dropAt end at 0.36 s, so each tap comes before
        // the next floor hangs at 0.5 s. The value t only chooses where to tap.
        advance(0.08f);
        tapRef(100 + 300 * t, 300);
        EXPECT_FALSE(level->isHanging()) << t;
        EXPECT_EQ(level->currentFloor(), floor) << t;
        EXPECT_NEAR(level->touchPoint().x, ref::x(100 + 300 * t), 1e-3);
    }
    EXPECT_EQ(audio().playCount("cheese drop.mp3"), 1);
    waitForFloor();
    // A new floor gets new tags, so the lists differ even when both floors are eight blocks wide.
    EXPECT_NE(level->currentFloor(), floor);
}

TEST_F(Level7Test, APauseOrHelpTapWhileAFloorHangsAlsoDropsIt) {
    enter();
    tapRef(857, 635);  // help
    EXPECT_TRUE(level->hintOverlay().isShown());
    EXPECT_FALSE(level->isHanging()) << "the help tap reached the level too";
    // A full second would cover both the landing check and the next floor, so neither having
    // happened shows that the pending steps stand still under the hint.
    advance(1.f);
    EXPECT_EQ(landed(), 0) << "the check waits under the hint";
    EXPECT_FALSE(level->isHanging());
    tapRef(512, 420);  // closes the hint; no floor hangs to drop
    advance(0.6f);
    EXPECT_TRUE(level->isHanging());
    EXPECT_EQ(audio().playCount("cheese drop.mp3"), 1);

    enter();
    tapRef(957, 635);  // pause
    EXPECT_FALSE(level->isHanging());
    EXPECT_EQ(Game_pause, 1);
    // The pause flag is a global, so it is set back here and does not outlive the test.
    Game_pause = 0;
}

TEST_F(Level7Test, TheTapThatClosesTheFirstPlayHintIsTheFirstDrop) {
    // Zero stands for a hint not yet shown: entering opens it and sets L7_Hint to 1.
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_EQ(L7_Hint, 1);
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    // Unlike the tap that closes the help hint after a drop, this one finds a floor hanging, so it
    // closes the hint, drops the floor and starts the clock at once.
    tapRef(512, 420);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_FALSE(level->isHanging());
    EXPECT_TRUE(level->clockStarted());
    EXPECT_TRUE(level->topPanel().pauseMenu()->isTouchEnabled());
}

TEST_F(Level7Test, TheCleanUpTakesOnlyBlocksFarBelowAndItsMarkPassesOnlyGoneTags) {
    enter();
    dropAt(2000);  // a miss: eight blocks fall to -250 while the ground stays
    advance(3.f - 0.12f);  // the first clean-up, 3 s after the drop
    for (int tag = L7::kFirstTag + 8; tag < L7::kFirstTag + 16; ++tag) EXPECT_EQ(level->block(tag), nullptr);
    for (int tag = L7::kFirstTag; tag < L7::kFirstTag + 8; ++tag) EXPECT_NE(level->block(tag), nullptr);
    // The mark is the lowest tag still in play. It stays at the ground's first tag although the
    // eight tags above the ground are gone.
    EXPECT_EQ(level->removalMark(), L7::kFirstTag) << "the ground is still there";

    const int firstLanded = level->currentFloor()[0];
    // Each landing scrolls the blocks down 100 units, so four take the ground from 150 to -250.
    // The first of these floors goes through only three more scrolls after coming to rest and is
    // still at -150.
    for (int k = 0; k < 4; ++k) {
        waitForFloor();
        dropAt(0);
        ASSERT_EQ(landed(), 8);
    }
    advance(3.f);  // the next clean-up: the ground has scrolled to -250
    for (int tag = L7::kFirstTag; tag < L7::kFirstTag + 8; ++tag) EXPECT_EQ(level->block(tag), nullptr);
    EXPECT_NE(level->block(firstLanded), nullptr);
    // The mark passes sixteen tags at once: the eight of the ground and the eight of the earlier
    // miss.
    EXPECT_EQ(level->removalMark(), firstLanded);
}

TEST_F(Level7Test, TheEndStopsEveryPendingStepAndTouch) {
    enter();
    // The clock starts with the first drop, so without this one the level would not run out of
    // time.
    dropAt(0);
    for (int i = 0; i < 40 && !level->hasEnded(); ++i) advance(1.f);
    ASSERT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->isTouchEnabled());
    const int score = Current_Level_Score;
    tapRef(512, 420);
    advance(1.f);
    EXPECT_EQ(Current_Level_Score, score);
}

TEST_F(Level7Test, HintTextsKeepTheirOwnSpellingByLanguage) {
    expectTextsByLanguage({
        {"en", "Build the biggest mouse kyscraper!\nTap the screen to add a floor.", 30, "+1 \n Second"},
        {"es", "Construye el mayor rascacielos del ratón!\noque la pantalla para agregar un piso.", 26,
         "+1 \n segundo"},
        {"ru", "Построить самый большой небоскреб мыши!\nНажмите на экран, чтобы добавить пол.", 25,
         "+1 \n секунды"},
        {"ja", "最大のマウスの超高層ビルを構築する !\n床を追加するには、画面をタップします。", 25, "+1 \n 秒"},
        {"fr", "Build the biggest mouse skyscraper!\nTap the screen to add a floor.", 30, "+1 \n Second"},
    });
}

}  // namespace
