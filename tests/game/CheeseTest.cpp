/*
 * Checks the path from a score to cheeses on screen: a score is looked up in its level's
 * thresholds, the resulting count becomes a bar percentage, and the stored counts are summed into
 * the total that a counter shows. The first tests call plain functions with tables of cases. The
 * CheeseScreens tests write counts into Settings and then build a real screen, in that order,
 * because a counter or map bar shows what was stored when its screen was built.
 */
#include <gtest/gtest.h>

#include <string>

#include "CheeseBar.h"
#include "CheeseCounter.h"
#include "CheeseThresholds.h"
#include "Globals.h"
#include "ScreenTestSupport.h"

using namespace engine;
using screens_test::ScreensFixture;

namespace {

// The five thresholds of every timed level, as the game designers set them.
struct ThresholdRow {
    int level;
    // Strictly ascending; reaching at[i] earns i + 1 cheeses.
    int at[5];
};
// Levels 11, 16 and 18 are left out on purpose: they have no thresholds, and a later test expects
// them to earn nothing.
const ThresholdRow kRows[] = {
    {1, {30, 60, 90, 120, 150}},    {2, {50, 100, 150, 200, 250}},   {3, {50, 100, 200, 250, 350}},
    {4, {100, 150, 220, 300, 400}}, {5, {20, 30, 50, 75, 80}},       {6, {20, 30, 40, 60, 80}},
    {7, {50, 100, 200, 300, 400}},  {8, {20, 40, 60, 100, 150}},     {9, {20, 40, 60, 100, 150}},
    {10, {20, 40, 60, 80, 100}},    {12, {50, 100, 200, 300, 400}},  {13, {10, 20, 40, 60, 80}},
    {14, {20, 30, 40, 60, 80}},     {15, {100, 200, 300, 400, 500}}, {17, {20, 35, 75, 100, 125}},
};

// Checks both sides of each limit. For level 3, 200 is at[2] and must give 3 cheeses, while 199
// must still give 2.
TEST(CheeseThresholds, EachThresholdEarnsItsCheeseAndOnePointLessDoesNot) {
    for (const auto& row : kRows) {
        EXPECT_TRUE(hasCheeseThresholds(row.level)) << "level " << row.level;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(cheesesFor(row.level, row.at[i]), i + 1) << "level " << row.level << " at " << row.at[i];
            EXPECT_EQ(cheesesFor(row.level, row.at[i] - 1), i) << "level " << row.level << " at " << row.at[i] - 1;
        }
        EXPECT_EQ(cheesesFor(row.level, 0), 0);
        // Far above the largest threshold, so this shows that the count stops at 5.
        EXPECT_EQ(cheesesFor(row.level, 100000), 5);
    }
}

TEST(CheeseThresholds, NamedCases) {
    struct Case { int level, score, cheeses; };
    // Also covers scores between two limits: 215 on level 3 lies between 200 and 250 and stays at
    // 3. A negative score must give 0.
    const Case cases[] = {{3, 215, 3}, {3, 260, 4}, {1, 150, 5}, {1, 149, 4}, {5, 79, 4}, {5, 80, 5}, {3, -5, 0}};
    for (const auto& c : cases) EXPECT_EQ(cheesesFor(c.level, c.score), c.cheeses) << c.level << "/" << c.score;
}

TEST(CheeseThresholds, TwoPlayerAndUnknownLevelsHaveNoRow) {
    // The score of 1000 used below beats every threshold in the table, so a result of 0 can only
    // come from the level having no row.
    for (int level : {0, 11, 16, 18, 19, -1}) {
        EXPECT_FALSE(hasCheeseThresholds(level)) << level;
        EXPECT_EQ(cheesesFor(level, 1000), 0) << level;
    }
}

TEST(CheeseBarMath, CountToPercent) {
    const std::pair<int, float> cases[] = {{0, 0}, {1, 20}, {2, 40}, {3, 60}, {4, 80}, {5, 100}};
    for (auto [cheeses, percent] : cases) EXPECT_FLOAT_EQ(CheeseBar::percentForCheeses(cheeses), percent);
}

struct CheeseScreens : ScreensFixture {};

// A limit belongs to the band above it; from the last limit on a full bar
// rises no more.
TEST(CheeseBarMath, BandStepsChangeAtEachLimit) {
    // The first number of a band is its exclusive upper limit, the second its step: 39.9 still
    // steps by 0.4, while 40 already steps by 0.2.
    constexpr BarBand<float> kBands[] = {{40, 0.4f}, {100, 0.2f}};
    const struct {
        float percent, step;
    } kCases[] = {{0, 0.4f}, {39.9f, 0.4f}, {40, 0.2f}, {99.9f, 0.2f}, {100, 0}, {130, 0}};
    for (const auto& c : kCases) EXPECT_FLOAT_EQ(barBandStep(kBands, c.percent), c.step) << c.percent;
}

TEST_F(CheeseScreens, ABarIsBuiltAsAnIndicatorOverItsBackground) {
    // The bar needs a live layer to be added to; the home screen serves only as that parent.
    goHome();
    Layer* layer = screen<HomeScreen>();
    CheeseBarPlacement place;
    place.backPosition = {100, 50};
    place.barPosition = {40, 50};
    place.barAnchor = {0, 0.5f};
    place.scaleX = 0.5f;
    place.scaleY = 0.25f;
    place.backZ = 25;
    place.barZ = 26;
    CheeseBar bar = CheeseBar::add(layer, place);
    EXPECT_EQ(bar.background->textureFileName(), "mouse_Progress_Back.png");
    EXPECT_EQ(bar.indicator->getSprite()->textureFileName(), "mouse_Progress_Cheese.png");
    EXPECT_EQ(bar.indicator->getType(), ProgressTimerType::Bar);
    EXPECT_EQ(bar.indicator->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar.indicator->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(bar.indicator->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(bar.background->getZOrder(), 25);
    EXPECT_EQ(bar.indicator->getZOrder(), 26);
    EXPECT_EQ(bar.percentage(), 0);
    bar.addOneTenth();
    // EXPECT_EQ compares exactly, so the expected sum is made in double and then narrowed to
    // float. A plain double 0.1 would not equal the float percentage.
    EXPECT_EQ(bar.percentage(), static_cast<float>(0.0 + 0.1));
    // Must replace the tenth added above, not add to it: 60.1 percent would give a width of 0.601
    // and miss the tolerance below.
    bar.showCheeses(3);
    // Bar type, midpoint (0, 0), rate (1, 0): the left 60 percent, full height.
    const Rect shown = bar.indicator->barFraction();
    EXPECT_NEAR(shown.size.width, 0.6f, 1e-5);
    EXPECT_NEAR(shown.size.height, 1.f, 1e-5);
    EXPECT_NEAR(shown.origin.x, 0.f, 1e-5);
}

TEST_F(CheeseScreens, TotalAddsTheFifteenTimedLevelsAndIgnoresTheDuelKeys) {
    Settings& st = Settings::instance();
    int expected = 0;
    for (int level : kScoredLevels) {
        // Gives neighbouring levels different counts, including zero, so a skipped or doubled
        // level is likely to change the sum.
        const int c = level % 6;  // 1..5 and 0
        st.setIntegerForKey(cheeseKey(level), c);
        expected += c;
    }
    // Keys the duels never write; a stray one must not count.
    for (int level : {11, 16, 18}) st.setIntegerForKey("L" + std::to_string(level) + "_Earn_Cheeze", 5);
    st.flush();
    EXPECT_EQ(CheeseCounter::totalCheeses(), expected);

    goHome();
    HomeScreen* home = screen<HomeScreen>();
    // Stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->counter().total->getString(), std::to_string(expected));
}

TEST_F(CheeseScreens, AllFiveEverywhereMakesSeventyFive) {
    for (int level : kScoredLevels) Settings::instance().setIntegerForKey(cheeseKey(level), 5);
    // 15 levels times 5, which also pins how many levels the total covers.
    EXPECT_EQ(CheeseCounter::totalCheeses(), 75);
}

TEST_F(CheeseScreens, FirstLaunchShowsZeroOnEveryCounterAndEmptyMapBars) {
    HomeScreen* home = goHome();
    EXPECT_EQ(home->counter().total->getString(), "0");
    show(LevelScreen::scene());
    LevelScreen* map = screen<LevelScreen>();
    EXPECT_EQ(map->counter().total->getString(), "0");
    for (ProgressTimer* bar : nodesOfType<ProgressTimer>()) EXPECT_EQ(bar->getPercentage(), 0);
    // Without this count the loop above would pass on a map that has no bars at all.
    EXPECT_EQ(nodesOfType<ProgressTimer>().size(), 15u);
}

TEST_F(CheeseScreens, CounterSitsTopRightAndItsCheeseTurnsEveryTwoPointTwoSeconds) {
    HomeScreen* home = goHome();
    const CheeseCounter& c = home->counter();
    const float sx = ref::sx(), sy = ref::sy();
    EXPECT_EQ(c.panel->textureFileName(), "Lc_Star_panel.png");
    EXPECT_EQ(c.cheese->textureFileName(), "Main_Chees.png");
    EXPECT_EQ(c.panel->getPosition(), ref::pt(923, 619));
    EXPECT_EQ(c.cheese->getPosition(), ref::pt(917, 656));
    EXPECT_EQ(c.total->getPosition(), ref::pt(923, 606));
    EXPECT_FLOAT_EQ(c.panel->getScaleX(), 0.7f * sx);
    EXPECT_FLOAT_EQ(c.panel->getScaleY(), 0.7f * sy);
    // The label takes its scales crosswise to the panel: sy for the width and sx for the height.
    EXPECT_FLOAT_EQ(c.total->getScaleX(), 0.7f * sy);  // horizontal set last
    EXPECT_FLOAT_EQ(c.total->getScaleY(), 0.7f * sx);
    EXPECT_EQ(c.total->getFontName(), "Debussy");
    EXPECT_EQ(c.total->getFontSize(), 40);
    EXPECT_EQ(c.panel->getZOrder(), 5);
    EXPECT_EQ(c.total->getZOrder(), 6);

    // Both turns are measured from this one angle, so 160 after the second shows that each adds 80
    // degrees to the last.
    const float start = c.cheese->getRotation();
    advance(2.2f);
    EXPECT_NEAR(c.cheese->getRotation() - start, 80, 0.5);
    advance(2.2f);
    EXPECT_NEAR(c.cheese->getRotation() - start, 160, 0.5);
}

TEST_F(CheeseScreens, ACounterKeepsItsTotalWhileItsScreenLives) {
    LevelScreen* map = mapAfterIntro();
    EXPECT_EQ(map->counter().total->getString(), "0");
    // Written after the map was built. Its label must stay at "0", and only the newly built map
    // below reads the 3.
    Settings::instance().setIntegerForKey(cheeseKey(4), 3);
    Settings::instance().flush();
    advance(1);
    EXPECT_EQ(map->counter().total->getString(), "0");
    show(LevelScreen::scene());
    EXPECT_EQ(screen<LevelScreen>()->counter().total->getString(), "3");
}

TEST_F(CheeseScreens, MapBarsShowTwentyPercentPerStoredCheese) {
    Settings::instance().setIntegerForKey(cheeseKey(3), 3);
    Settings::instance().setIntegerForKey(cheeseKey(17), 5);
    LevelScreen* map = mapAfterIntro();
    // Buttons are indexed from 0 and levels from 1, hence level - 1. Returns the first progress
    // bar among the button's children, or null if there is none, which is what the duel levels
    // must give.
    auto barOf = [&](int level) -> ProgressTimer* {
        for (Node* n : map->button(level - 1)->getChildren())
            if (auto* p = dynamic_cast<ProgressTimer*>(n)) return p;
        return nullptr;
    };
    ASSERT_NE(barOf(3), nullptr);
    EXPECT_FLOAT_EQ(barOf(3)->getPercentage(), 60);
    EXPECT_FLOAT_EQ(barOf(17)->getPercentage(), 100);
    EXPECT_FLOAT_EQ(barOf(1)->getPercentage(), 0);
    for (int duel : {11, 16, 18}) EXPECT_EQ(barOf(duel), nullptr) << "level " << duel;
    // The bar sits in the button's own space, a sixth of the way up.
    const Size size = map->button(2)->getContentSize();
    EXPECT_EQ(barOf(3)->getPosition(), Vec2(size.width / 2, size.height / 6));
    EXPECT_EQ(barOf(3)->getZOrder(), 26);
}

}  // namespace
