// The drag strip of the drawing screen: its layout, its band, its switches
// and how its row settles after a lift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KIVButton.h"
#include "KIVScrollview.h"
#include "KIVString.h"
#include "ReferenceFrame.h"
#include "engine/core/Sprite.h"
#include "engine/base/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

struct Taps : Ref {
    std::string log;
    // An item's tag holds a letter, so the log spells out which items fired and in what order.
    void onTap(Ref* sender) { log += static_cast<char>(static_cast<Node*>(sender)->getTag()); }
};

// Items 100x80 at scale (sx, sy), spacing 4, anchor (100, 60), as the drawing
// screen builds them: item width 0.46875·110, item height 80·320/768.
constexpr float kItemWidth = 51.5625f;
// About 33.33 points. Half of it, 16.67, bounds where a drag may start and move, and the full
// height bounds where a lift may still fling.
constexpr float kItemHeight = 80.f * 320.f / 768.f;
constexpr float kAnchorY = 60;
// Half the row's extent, counting a gap for each of the ten items. The row is placed by its
// centre, so this x puts its left end at 0.
constexpr float kTenStart = (10 * kItemWidth + 10 * 4) / 2;  // 277.8125
// The furthest left the centre may rest: there the row's right end meets the window's right edge
// at 480.
constexpr float kTenLowest = 480 - kTenStart;                 // 202.1875
constexpr float kTolerance = 1e-3f;

class ScrollStripTest : public GameFixture {
protected:
    Taps taps;
    Layer* root = nullptr;
    std::vector<std::string> logLines;

    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        runScene(scene);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        setLogSink([this](const std::string& line, bool) { logLines.push_back(line); }, true);
    }
    void TearDown() override {
        setLogSink(nullptr);
        GameFixture::TearDown();
    }
    // The sprite needs no picture file, because the texture rectangle alone gives it a size. The
    // name is stored as the tag that Taps logs.
    MenuItemSprite* item(char name, float w = 100, float h = 80) {
        Sprite* normal = Sprite::create();
        normal->setTextureRect({0, 0, w, h});
        auto* i = MenuItemSprite::create(normal, nullptr, &taps, menu_selector(Taps::onTap));
        i->setTag(name);
        i->setScale(ref::sx(), ref::sy());
        return i;
    }
    KIVScroll* strip(int count, char name = 'S') {
        RefPtr<KIVArray> items = KIVArray::create();
        for (int i = 0; i < count; ++i) items->setObject(item(name));
        KIVScroll* s = KIVScroll::create(items, 4, {100, kAnchorY}, 1);
        // Creation can fail and return null, which is passed on to the caller instead of being
        // added to the layer.
        if (s) root->addChild(s);
        return s;
    }
    static float rowX(const KIVScroll* s) { return s->fetchMenu()->getPositionX(); }
    // The lift happens at the last move's x, so it adds no travel of its own. The list must not be
    // empty, as its last element is read.
    void drag(float fromX, std::initializer_list<float> xs, float y = kAnchorY) {
        touchBegin({fromX, y});
        for (float x : xs) touchMove({x, y});
        touchEnd({*(xs.end() - 1), y});
    }
};

TEST_F(ScrollStripTest, LaysItsItemsOutInARowFromTheLeftEdge) {
    KIVScroll* s = strip(10);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fetchCount(), 10);
    EXPECT_FLOAT_EQ(s->fetchHalfExtent(), kTenStart);
    KIVScrollingMenu* menu = s->fetchMenu();
    EXPECT_EQ(menu->getParent(), s);
    EXPECT_EQ(menu->getPosition(), Vec2(kTenStart, kAnchorY));
    const std::vector<Node*>& row = menu->getChildren();
    ASSERT_EQ(row.size(), 10u);
    const float shown = 100 * ref::sx();  // 46.875
    // Inside the menu, items are centred around 0 with nine gaps between ten items: -(468.75 +
    // 36)/2 + 23.4375 = -228.9375 for the first.
    EXPECT_FLOAT_EQ(row.front()->getPositionX(), -(10 * shown + 9 * 4) / 2 + shown / 2);
    for (std::size_t i = 1; i < row.size(); ++i)
        EXPECT_FLOAT_EQ(row[i]->getPositionX() - row[i - 1]->getPositionX(), shown + 4) << "item " << i;
    EXPECT_EQ(s->SlideDirection, 1);
    // The cast picks the base under which the strip is registered for touches.
    EXPECT_TRUE(TouchDispatcher::instance().hasDelegate(static_cast<TargetedTouchDelegate*>(s)));
    s->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance().hasDelegate(static_cast<TargetedTouchDelegate*>(s)))
        << "it leaves dispatch with the scene";
}

TEST_F(ScrollStripTest, SetUpFailsWithoutMenuItemsAndTakesAnyDirectionAsHorizontal) {
    EXPECT_EQ(KIVScroll::create(nullptr, 4, {100, 60}, 1), nullptr);
    EXPECT_EQ(KIVScroll::create(KIVArray::create(), 4, {100, 60}, 1), nullptr);
    // Drops whatever the failed creations may have logged, so the count below covers the unknown
    // direction alone.
    logLines.clear();
    RefPtr<KIVArray> items = KIVArray::create();
    items->setObject(item('S'));
    KIVScroll* s = KIVScroll::create(items, 4, {100, 60}, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SlideDirection, 1);
    EXPECT_EQ(logLines.size(), 1u) << "one line for the unknown direction";
}

// Puts a button under the strip and touches both at once. Each must fire, which shows that the
// strip does not swallow the touch.
TEST_F(ScrollStripTest, TakesNoTouchAwayFromTheMenusBeneath) {
    KIVButton::btnAdd(item('B', 40, 40), root, 300, kAnchorY, nullptr);
    strip(10);
    touchBegin({300, kAnchorY});
    EXPECT_EQ(taps.log, "B") << "the button beneath fires at touch-down";
    touchEnd({300, kAnchorY});
    EXPECT_EQ(taps.log, "BS") << "and the strip's item at the lift";
}

struct BandCase {
    const char* name;
    // Heights of the touch at its start, during its moves and at its lift, so a case can leave the
    // band in just one phase.
    float beginY, moveY, endY;
    std::vector<float> moves;  // x of each move, from x 300
    float rowAfter;            // row x 0.3 s after the lift
};

// The moves 300, 290, 278 drag the row 22 points. A fling adds three times the last move, 3·12 =
// 36, and ends at 219.8125. That is still right of the lowest position, 202.1875, so no
// spring-back disturbs the result.
TEST_F(ScrollStripTest, DragsAndFlingsOnlyInsideItsBand) {
    const float half = kItemHeight / 2;
    const BandCase cases[] = {
        {"a touch begun above the band drags nothing", kAnchorY + half + 1, kAnchorY, kAnchorY, {280, 260},
         kTenStart},
        {"a move above the band leaves the row", kAnchorY, kAnchorY + half + 1, kAnchorY + kItemHeight + 1, {280, 260},
         kTenStart},
        {"a lift outside the wider band does not fling", kAnchorY, kAnchorY, kAnchorY + kItemHeight + 1, {290, 278},
         kTenStart - 22},
        {"a lift inside the wider band flings", kAnchorY, kAnchorY, kAnchorY + kItemHeight - 1, {290, 278},
         kTenStart - 22 - 36},
    };
    for (const BandCase& c : cases) {
        KIVScroll* s = strip(10);
        touchBegin({300, c.beginY});
        for (float x : c.moves) touchMove({x, c.moveY});
        touchEnd({c.moves.back(), c.endY});
        advance(0.3f);
        EXPECT_NEAR(rowX(s), c.rowAfter, kTolerance) << c.name;
        // Strips in one place all follow the same touch, so each case removes its own before the
        // next begins.
        s->removeFromParent();
    }
}

TEST_F(ScrollStripTest, TouchOffStopsDraggingAndFiringUntilSwitchedOn) {
    KIVScroll* s = strip(10);
    s->touchOff(true);
    EXPECT_FALSE(s->fetchMenu()->isEnabled());
    drag(300, {270, 200});
    advance(0.3f);
    EXPECT_FLOAT_EQ(rowX(s), kTenStart);
    tap({300, kAnchorY});
    EXPECT_EQ(taps.log, "");

    s->touchOff(false);
    tap({300, kAnchorY});
    EXPECT_EQ(taps.log, "S");
    drag(300, {290, 280});
    // Read straight after the lift, before a frame has run, so the fling has not yet moved the
    // row.
    EXPECT_FLOAT_EQ(rowX(s), kTenStart - 20);
}

TEST_F(ScrollStripTest, OffScrollingStopsOnlyTheDrag) {
    KIVScroll* s = strip(10);
    s->offScrolling(true);
    EXPECT_TRUE(s->fetchMenu()->isEnabled());
    // The menu stays enabled, yet this touch fires no item because it travelled too far to be a
    // tap.
    drag(300, {290, 280});
    EXPECT_FLOAT_EQ(rowX(s), kTenStart);
    EXPECT_EQ(taps.log, "") << "travel 20: no tap";
    tap({300, kAnchorY});
    EXPECT_EQ(taps.log, "S");
}

TEST_F(ScrollStripTest, AHiddenRowFiresNothing) {
    KIVScroll* s = strip(10);
    s->applyHidden(true);
    EXPECT_FALSE(s->fetchMenu()->isVisible());
    tap({300, kAnchorY});
    EXPECT_EQ(taps.log, "");
    s->applyHidden(false);
    tap({300, kAnchorY});
    EXPECT_EQ(taps.log, "S");
}

TEST_F(ScrollStripTest, ResetPositionGoesBackToTheStartAtOnce) {
    KIVScroll* s = strip(10);
    drag(300, {290, 280, 270, 260});
    ASSERT_FLOAT_EQ(rowX(s), kTenStart - 40);
    s->resetPosition();
    // The last move of 10 would have flung the row 30 further. One frame later it stands at its
    // start, so the reset also ended the fling.
    step(1);
    EXPECT_NEAR(rowX(s), kTenStart, kTolerance);
    EXPECT_FLOAT_EQ(s->fetchMenu()->getPositionY(), kAnchorY);
}

// Both strips receive the same touch, since neither keeps it from the other.
TEST_F(ScrollStripTest, TwoStripsInOnePlaceMoveTogether) {
    KIVScroll* pencils = strip(10);
    KIVScroll* overlays = strip(10);
    drag(300, {290, 280});
    EXPECT_FLOAT_EQ(rowX(pencils), kTenStart - 20);
    EXPECT_FLOAT_EQ(rowX(overlays), kTenStart - 20);
    EXPECT_EQ(taps.log, "");
}

TEST_F(ScrollStripTest, ASpringBackDuringAFlingEndsOnTheEnd) {
    KIVScroll* s = strip(10);
    // The drag leaves the row at 247.8125, and the fling aims for 157.8125, beyond the limit of
    // 202.1875.
    drag(300, {270});  // last move 30: fling 90 further left, past the right end
    step(3);
    ASSERT_LT(rowX(s), kTenLowest) << "the fling has carried the row past its end";
    tap({300, 200});   // any lift springs it back
    advance(0.3f);
    // If the fling kept running beside the spring-back, their movements would add up and the row
    // would stop left of its end.
    EXPECT_NEAR(rowX(s), kTenLowest, kTolerance) << "the fling's remainder does not add to the spring-back";
}

TEST_F(ScrollStripTest, ACancelledDragSpringsBackWithoutFling) {
    KIVScroll* s = strip(10);
    // Drags the row 60 points right of its start, beyond its left-end limit. A lift here would
    // fling it another 90, but a cancel only brings it back.
    touchBegin({200, kAnchorY});
    touchMove({230, kAnchorY});
    touchMove({260, kAnchorY});
    touchCancel({260, kAnchorY});
    advance(0.1f);
    EXPECT_NEAR(rowX(s), kTenStart, kTolerance);
    EXPECT_EQ(taps.log, "");
}

TEST_F(ScrollStripTest, ARowShorterThanTheWindowKeepsItsStart) {
    KIVScroll* s = strip(3);
    const float start = s->fetchHalfExtent();
    // Three items extend 166.6875 points. The right-end limit would be 480 - 83.34 = 396.66, which
    // is right of the start, so the usual range is upside down and the start has to win.
    ASSERT_LT(2 * start, 480.f);
    struct ShortCase {
        const char* name;
        std::vector<float> moves;
    };
    const ShortCase cases[] = {
        {"a lift without a drag", {300}},
        {"a drag to the right", {320, 340, 350}},
        {"a drag to the left", {280, 260, 250}},
    };
    for (const ShortCase& c : cases) {
        // The cases share one strip, so each begins where the one before it left the row.
        touchBegin({300, kAnchorY});
        for (float x : c.moves) touchMove({x, kAnchorY});
        touchEnd({c.moves.back(), kAnchorY});
        advance(0.3f);
        EXPECT_NEAR(rowX(s), start, kTolerance) << c.name;
    }
}

}  // namespace
