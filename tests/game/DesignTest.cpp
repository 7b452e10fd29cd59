// The drawing screen, started the way the desktop host starts it: its strips
// and tabs, painting, erasing and the rainbow read back from the canvas's
// pixels, stickers placed, cleared, picked, dragged, turned and pinched, and
// the saved background picture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Design.h"
#include "Globals.h"
#include "HomeScreen.h"
#include "KIVScrollview.h"
#include "LevelScreen.h"
#include "NativeEntry.h"
#include "ReferenceFrame.h"
#include "engine/base/Codec.h"
#include "engine/base/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

// A canvas pixel with no paint on it. The tests compare all four channels, so a faint tint left
// behind would fail as well as a wrong alpha.
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kRed{255, 0, 0, 255};
// Where new stickers glide to: (370·w/768, 450·h/1024).
constexpr Vec2 kStickerHome{370.f * 480 / 768, 450.f * 320 / 1024};

// Table colours carry no alpha, and paint from a plain stroke is read back solid, so 255 is added.
// The channels are narrowed to a byte and must lie in 0 to 255.
Color4B opaque(DesignColor c) { return {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255}; }

// Every test calls open() before it touches design; the fixture's SetUp does not start the game,
// so a test can first put files in the data folder for the screen to find.
class DesignTest : public GameFixture {
protected:
    // Borrowed from the running screen and set again by each open(). It must not be used once the
    // game has moved to another screen.
    Design* design = nullptr;
    std::vector<std::string> logLines, asserts;

    void SetUp() override {
        GameFixture::SetUp();
        // The sink sorts lines by the assertion flag, so logged() searches ordinary lines and the
        // random walk can demand that asserts stays empty.
        setLogSink(
            [this](const std::string& line, bool isAssert) { (isAssert ? asserts : logLines).push_back(line); }, true);
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it goes before the fixture does; a
        // line logged later would otherwise reach a dead object.
        setLogSink(nullptr);
        whiskerby_setFirstScreen("");
        GameFixture::TearDown();
    }
    /// Launches the game on the drawing screen, as `--start design` does.
    void open() {
        // The choice has to come before boot(), which builds the first screen. A failing ASSERT
        // here returns from open() alone and the calling test goes on.
        ASSERT_TRUE(whiskerby_setFirstScreen("design"));
        boot();
        design = screen<Design>();
        ASSERT_NE(design, nullptr);
    }
    // Coordinates are cut to whole pixels, not rounded: kStickerHome, (231.25, 140.625), reads
    // pixel (231, 140).
    Color4B pixel(Vec2 p) const { return design->canvas()->readPixel(int(p.x), int(p.y)); }
    // Taps go to strip 2, the untinted overlay; the item of the same index in strip 1 shows the
    // tint.
    void tapPaint(int index) { tapNode(design->paintItem(2, index)); }
    // The tabs as the tests use them: 1 shows the paints, 2 the brushes, 3 and 4 the clip-art sets
    // 1 and 2, and 5 clears the drawing and the stickers.
    void tapTab(int k) { tapNode(design->tabItem(k)); }
    /// A finger down at from, one move to `to`, up there.
    void stroke(Vec2 from, Vec2 to) {
        touchBegin(from);
        touchMove(to);
        touchEnd(to);
    }
    /// Two stickers from clip-art set 2, settled where new stickers go.
    void placeTwoStickers() {
        // The tab comes first because items of a hidden strip ignore taps.
        tapTab(4);
        tapNode(design->clipArtItem(2, 1));
        tapNode(design->clipArtItem(2, 2));
        // Long enough for both glides to end. The stickers then lie on the same point,
        // kStickerHome, with tags 999999 and 1000000, so tests can touch that point and know what
        // is under it.
        advance(0.6f);
    }
    // Tags count up in order of making: 999999 is the first sticker, 1000000 the second. Clearing
    // does not start the count again.
    Sprite* sticker(int tag) const { return design->sticker(tag); }
    // Matches any part of a line. Assertion lines are kept in asserts and are not searched here.
    bool logged(const std::string& part) const {
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// A strip counts as silenced when its menu is both invisible and disabled. The tap at the end
// proves the effect: a brush item under the finger must neither change the brush nor make a
// sticker.
TEST_F(DesignTest, SetUpShowsThePaintStripsAndSilencesTheOthers) {
    open();
    EXPECT_TRUE(askedJava("multitouchon")) << "the pinch needs a second finger";
    ASSERT_NE(Paint1_Button_Panel_Menu, nullptr);
    for (KIVScroll* strip : {Paint1_Button_Panel_Menu, Paint2_Button_Panel_Menu})
        EXPECT_TRUE(strip->fetchMenu()->isVisible() && strip->fetchMenu()->isEnabled());
    for (KIVScroll* strip : {Brush_Button_Panel_Menu, Buttons_Button_Panel_Menu, Stickers_Button_Panel_Menu}) {
        ASSERT_NE(strip, nullptr);
        EXPECT_FALSE(strip->fetchMenu()->isVisible());
        EXPECT_FALSE(strip->fetchMenu()->isEnabled());
    }
    EXPECT_EQ(design->paintColor(), (DesignColor{38, 43, 26})) << "the last row tinted";
    EXPECT_EQ(design->paintItem(1, 24)->getColor(), (Color3B{38, 43, 26}));
    EXPECT_EQ(design->paintItem(2, 24)->getColor(), (Color3B{255, 255, 255})) << "the overlay is untinted";
    // The tag is strip times 1000 plus index: 2 * 1000 + 7.
    EXPECT_EQ(design->paintItem(2, 7)->getTag(), 2007);
    EXPECT_EQ(design->brush()->getZOrder(), -1);
    EXPECT_EQ(design->brush()->getColor(), (Color3B{255, 0, 0}));
    // Given in a 1024-high measure and brought to the 320-point window: 65 * 320 / 1024 = 20.3125.
    EXPECT_NEAR(design->tabMenu()->getPositionY(), 65.f * 320 / 1024, 1e-4);
    EXPECT_EQ(design->canvas()->pixelsWide(), 480);
    EXPECT_EQ(design->canvas()->pixelsHigh(), 320);

    // A hidden strip's item under the finger does nothing.
    const std::string brushBefore = design->brush()->textureFileName();
    tapNode(design->brushItem(5));
    EXPECT_EQ(design->brush()->textureFileName(), brushBefore);
    EXPECT_EQ(design->stickerCount(), 0);
}

// The finger reports just its two ends, 100 points apart, so red at 130 and 165 proves that the
// screen fills the gap with stamps of its own.
TEST_F(DesignTest, AStrokePaintsRedAlongItsPathAndNothingElsewhere) {
    open();
    stroke({100, 250}, {200, 250});
    for (float x : {100.f, 130.f, 165.f, 200.f}) EXPECT_EQ(pixel({x, 250}), kRed) << x;
    // The clear probes lie 30 points above the line and 60 past its end, which bounds how far one
    // stamp may reach.
    EXPECT_EQ(pixel({100, 280}), kClear);
    EXPECT_EQ(pixel({260, 250}), kClear);
    EXPECT_EQ(design->background()->textureFileName(), "Background_Drawing.png");
}

// Paint lives on the canvas and the picture in a separate sprite behind it. The sprite and texture
// pointers are noted before erasing, so a background that was rebuilt or swapped would be noticed
// too.
TEST_F(DesignTest, TheEraserUncoversTheBackgroundAndLeavesItAlone) {
    open();
    Sprite* bg = design->background();
    Texture2D* picture = bg->getTexture();
    stroke({100, 250}, {300, 250});
    ASSERT_EQ(pixel({200, 250}), kRed);
    tapPaint(Design::kEraser);
    EXPECT_FALSE(design->rainbowOn());
    stroke({150, 250}, {250, 250});
    EXPECT_EQ(pixel({200, 250}).a, 0) << "the canvas is clear again there";
    // x = 120 is 30 points before the eraser's start at 150, beyond the reach of its first stamp.
    EXPECT_EQ(pixel({120, 250}), kRed) << "outside the eraser's path the paint stays";
    EXPECT_EQ(design->background(), bg);
    EXPECT_EQ(bg->getTexture(), picture);
    EXPECT_TRUE(bg->isVisible());

    tapPaint(9);  // any colour turns the eraser off again
    stroke({150, 250}, {160, 250});
    // The stroke runs inside the erased stretch, so the colour read there can come from this
    // stroke alone.
    EXPECT_EQ(pixel({155, 250}), opaque(Design::paintColorOf(9)));
}

TEST_F(DesignTest, TheRainbowStartsFromTheLastColourAndStepsOncePerStamp) {
    open();
    tapPaint(Design::kRainbow);
    EXPECT_TRUE(design->rainbowOn());
    EXPECT_EQ(design->brush()->getColor(), (Color3B{38, 43, 26})) << "no colour chosen yet: the table's last";
    touchBegin({100, 250});
    EXPECT_EQ(pixel({100, 250}), (Color4B{38, 43, 26, 255})) << "the touch-down stamp keeps it";
    EXPECT_EQ(design->rainbowPhase(), 1);
    touchMove({103, 250});  // three points: four stamps
    // The touch-down leaves the rainbow at (255, 0, 0). The four stamps of the move are drawn with
    // blue 0, 1, 2 and 3, with a step after each, so the next colour has blue 4 while the pixel
    // under the finger shows 3.
    EXPECT_EQ(design->rainbowColor(), (DesignColor{255, 0, 4}));
    EXPECT_EQ(design->brush()->getColor(), (Color3B{255, 0, 4}));
    EXPECT_EQ(pixel({103, 250}), (Color4B{255, 0, 3, 255})) << "the last stamp, at the finger, before its step";
    touchMove({103, 250});
    EXPECT_EQ(design->rainbowColor(), (DesignColor{255, 0, 4})) << "no travel, no stamp, no step";
    touchEnd({103, 250});

    // Picking a colour ends the rainbow and is remembered. Switching the rainbow on again leaves
    // the brush in that colour until the first stamp is down.
    tapPaint(5);
    EXPECT_FALSE(design->rainbowOn());
    EXPECT_EQ(design->brush()->getColor(), (Color3B{100, 150, 236}));
    tapPaint(Design::kRainbow);
    EXPECT_EQ(design->brush()->getColor(), (Color3B{100, 150, 236})) << "the colour chosen last";
}

// In each phase one channel moves by 1 per step over 255 steps while the other two stand still, so
// six phases make 6 * 255 = 1530 steps. The marks sit on the phase borders, where a slip of one
// step would show.
TEST_F(DesignTest, ARainbowCycleRunsThroughSixPhasesBackToRed) {
    open();
    struct Mark {
        // Counted from the start of the cycle, not from the mark before.
        int steps;
        DesignColor colour;
        int phase;
    };
    const Mark marks[] = {{1, {255, 0, 1}, 1},     {255, {255, 0, 255}, 2}, {510, {0, 0, 255}, 3},
                          {765, {0, 255, 255}, 4}, {1020, {0, 255, 0}, 5}, {1275, {255, 255, 0}, 6},
                          {1530, {255, 0, 0}, 1},  {1531, {255, 0, 1}, 1}};
    // Carried over from mark to mark, so the rows must be in rising order: the mark at 255 runs
    // 254 more steps after the mark at 1.
    int done = 0;
    for (const Mark& m : marks) {
        for (; done < m.steps; ++done) design->Change_Color_Scheduler();
        EXPECT_EQ(design->rainbowColor(), m.colour) << m.steps;
        EXPECT_EQ(design->rainbowPhase(), m.phase) << m.steps;
    }
    EXPECT_EQ(Design::kRainbowCycle, 1530);
}

TEST_F(DesignTest, ZeroTravelAndTwoFingerTouchDownPaintNothing) {
    open();
    // Both fingers arrive in one event. The mode is therefore 2 before a stamp could be made for
    // the first finger, and it falls back to 1 when both are lifted.
    touchesBegin({{0, {100, 250}}, {1, {300, 250}}});
    EXPECT_EQ(design->touchMode(), 2);
    EXPECT_EQ(pixel({100, 250}), kClear);
    EXPECT_EQ(pixel({300, 250}), kClear);
    touchesEnd({{0, {100, 250}}, {1, {300, 250}}});
    EXPECT_EQ(design->touchMode(), 1);

    // The rainbow serves as a stamp counter here: touch-down leaves it at (255, 0, 0), and a
    // single further stamp would have moved it to (255, 0, 1).
    tapPaint(Design::kRainbow);
    touchBegin({200, 250});
    touchMove({200, 250});
    touchEnd({200, 250});
    EXPECT_EQ(design->rainbowColor(), (DesignColor{255, 0, 0})) << "a move of no length stamps nothing";
}

TEST_F(DesignTest, ClipArtTapsMakeStickersThatTheClearTabSendsAway) {
    open();
    tapTab(4);
    EXPECT_TRUE(Stickers_Button_Panel_Menu->fetchMenu()->isVisible());
    EXPECT_FALSE(Paint2_Button_Panel_Menu->fetchMenu()->isVisible());
    MenuItemImage* item = design->clipArtItem(2, 3);
    // The middle of the item in world space, noted before the tap because the new sticker should
    // start from there.
    const Vec2 tapAt = item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2});
    tapNode(item);
    tapNode(design->clipArtItem(2, 1));
    Sprite* first = sticker(999999);
    Sprite* second = sticker(1000000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->textureFileName(), "Category2_Clip_Art_3.png");
    EXPECT_NEAR(first->getPositionX(), tapAt.x, 1.5f) << "starts where the tap ended";
    EXPECT_NEAR(first->getScaleX(), ref::sx(), 1e-6);
    EXPECT_NEAR(first->getScaleY(), ref::sy(), 1e-6);
    // Drawn at y = 250, well above the stickers' goal at about 141, so the finger paints and does
    // not pick one up.
    stroke({100, 250}, {300, 250});
    advance(0.2f);  // the second is still gliding
    tapTab(5);
    // A glide still running would pull the second sticker back towards its goal during this
    // second, so finding it exactly at the parking point shows that the glide was stopped.
    advance(1.f);
    for (Sprite* s : {first, second}) {
        EXPECT_EQ(s->getPosition(), (Vec2{54665464.f, 6465465856.f})) << "parked, its glide stopped";
        EXPECT_FALSE(s->boundingBox().intersectsRect({0, 0, 480, 320}));
    }
    EXPECT_EQ(pixel({200, 250}), kClear) << "the paint went too";
    // Cleared stickers are parked far outside the window, not removed. They still count, which is
    // why the next one gets tag 1000001.
    EXPECT_EQ(design->stickerCount(), 2);

    tapTab(3);
    tapNode(design->clipArtItem(1, 2));
    Sprite* third = sticker(1000001);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->textureFileName(), "Category1_Clip_Art_2.png");
    advance(0.6f);
    EXPECT_NEAR(third->getPositionX(), kStickerHome.x, 1e-3);
    EXPECT_NEAR(third->getPositionY(), kStickerHome.y, 1e-3);
}

TEST_F(DesignTest, TheNewestOfOverlappingStickersIsPickedAndNotPaintedOver) {
    open();
    placeTwoStickers();
    touchBegin(kStickerHome);
    EXPECT_EQ(design->selectedSticker(), 1000000);
    // The canvas is read on its own, without the sprites drawn over it, so the sticker's picture
    // cannot hide a stamp.
    EXPECT_EQ(pixel(kStickerHome), kClear) << "a touch on a sticker does not paint";
    touchEnd(kStickerHome);
    EXPECT_EQ(design->selectedSticker(), 0);
}

TEST_F(DesignTest, ADragMovesAStickerAboveThePanelAndTurnsItEitherWay) {
    open();
    placeTwoStickers();
    Sprite* s = sticker(1000000);
    // The lowest height a drag may give a sticker: 310 * 320 / 768, about 129.2. The stickers rest
    // at 140.6, just above it.
    const float floor = ref::y(310);
    touchBegin(kStickerHome);
    touchMove({kStickerHome.x + 40, floor + 50});
    EXPECT_EQ(s->getPosition(), (Vec2{kStickerHome.x + 40, floor + 50}));
    EXPECT_TRUE(s->isFlipX()) << "moving right mirrors it";
    touchMove({kStickerHome.x + 10, floor - 20});
    EXPECT_EQ(s->getPosition(), (Vec2{kStickerHome.x + 40, floor + 50})) << "below the line it stays";
    EXPECT_FALSE(s->isFlipX()) << "but still turns: moving left";
    // The finger is now left of the sticker, 30 against 40, but right of its own last place, 10.
    // The mirroring thus follows the finger's last move and not its side of the sticker.
    touchMove({kStickerHome.x + 30, floor - 30});
    EXPECT_TRUE(s->isFlipX());
    touchEnd({kStickerHome.x + 30, floor - 30});
    EXPECT_EQ(pixel({kStickerHome.x + 20, floor - 25}), kClear) << "dragging a sticker paints nothing";
}

// The first finger stays on the sticker (the pinch needs the touch point on
// it); the second moves from 10 points away to 10 + spread.
TEST_F(DesignTest, APinchScalesEvenlyWithinOneToThreeTimesTheButtonScale) {
    struct Pinch {
        const char* name;
        float spread;
        float expected;  // as a multiple of s
    };
    const float sx = 480.f / 1024;
    // The even scale is the mean of the two axis scales: (0.46875 + 0.41667) / 2, about 0.4427. A
    // new sticker starts with the separate axis scales, and a pinch replaces both with one value.
    const float s = (480.f / 1024 + 320.f / 768) / 2;
    // The fingers start 10 apart. Spread 1 gives 11 / 10 of the x scale, about 0.516. Spread 200
    // asks for 21 times and is held at 3 * s, about 1.328. Spread -9 asks for a tenth and is held
    // at s.
    const Pinch pinches[] = {
        {"a little wider", 1, sx / s * 1.1f},
        {"far apart", 200, 3},
        {"pressed together", -9, 1},
        {"fingers meeting", -10, sx / s},  // a distance of 0 keeps the scale
    };
    const Vec2 c = kStickerHome;
    for (const Pinch& p : pinches) {
        // A new game for each row, so that every pinch begins from the untouched scale and the
        // tags start at 999999 again.
        open();
        placeTwoStickers();
        Sprite* st = sticker(1000000);
        touchesBegin({{0, {c.x - 5, c.y}}, {1, {c.x + 5, c.y}}});
        touchesMove({{0, {c.x - 5, c.y}}, {1, {c.x + 5 + p.spread, c.y}}});
        EXPECT_EQ(design->touchMode(), 2) << p.name;
        EXPECT_NEAR(st->getScaleX(), p.expected * s, 1e-4) << p.name;
        EXPECT_EQ(st->getScaleX(), st->getScaleY()) << p.name;
        EXPECT_FALSE(st->isFlipX()) << p.name << ": two fingers do not turn it";
        touchesEnd({{0, {c.x - 5, c.y}}, {1, {c.x + 5 + p.spread, c.y}}});
        EXPECT_EQ(sticker(999999)->getScaleX(), ref::sx()) << p.name << ": only the picked one";
    }
}

TEST_F(DesignTest, AnEvenPinchKeepsTheStickersMiddle) {
    open();
    placeTwoStickers();
    Sprite* st = sticker(1000000);
    const Vec2 c = kStickerHome;
    touchesBegin({{0, {c.x - 10, c.y + 4}}, {1, {c.x + 10, c.y - 4}}});
    // Both offsets from the middle grow by the same factor, 10 to 12 and 4 to 4.8, so the scale is
    // multiplied by exactly 1.2, to 0.5625, and the midpoint stays at c.
    touchesMove({{0, {c.x - 12, c.y + 4.8f}}, {1, {c.x + 12, c.y - 4.8f}}});
    EXPECT_NEAR(st->getScaleX(), ref::sx() * 1.2f, 1e-4);
    EXPECT_NEAR(st->getPositionX(), c.x, 1e-3);
    EXPECT_NEAR(st->getPositionY(), c.y, 1e-3);
    // Both fingers sliding together carry it along.
    touchesMove({{0, {c.x - 2, c.y + 14.8f}}, {1, {c.x + 22, c.y + 5.2f}}});
    EXPECT_NEAR(st->getPositionX(), c.x + 10, 1e-3);
    EXPECT_NEAR(st->getPositionY(), c.y + 10, 1e-3);
    touchesEnd({{0, {c.x - 2, c.y + 14.8f}}, {1, {c.x + 22, c.y + 5.2f}}});
}

TEST_F(DesignTest, ACancelledTouchLetsTheStickerGo) {
    open();
    placeTwoStickers();
    touchBegin(kStickerHome);
    ASSERT_EQ(design->selectedSticker(), 1000000);
    touchCancel(kStickerHome);
    EXPECT_EQ(design->selectedSticker(), 0);
    EXPECT_EQ(design->touchMode(), 1);
    // A selection left over from the cancelled touch would turn this stroke into a drag; the exact
    // position and the red pixel rule that out.
    touchBegin({100, 250});
    touchMove({120, 250});
    touchEnd({120, 250});
    EXPECT_EQ(sticker(1000000)->getPosition(), kStickerHome) << "the next finger does not drag it";
    EXPECT_EQ(pixel({110, 250}), kRed) << "it paints";
}

TEST_F(DesignTest, TheBrushTabSwapsTheBrushPictureKeepingItsRectangle) {
    open();
    tapTab(2);
    EXPECT_TRUE(Brush_Button_Panel_Menu->fetchMenu()->isVisible());
    for (KIVScroll* strip : {Paint1_Button_Panel_Menu, Paint2_Button_Panel_Menu, Buttons_Button_Panel_Menu})
        EXPECT_FALSE(strip->fetchMenu()->isVisible());
    // Noted before the swap: the new picture must be shown through the old rectangle, not through
    // one taken from its own size.
    const Rect rect = design->brush()->getTextureRect();
    tapNode(design->brushItem(3));
    EXPECT_EQ(design->brush()->textureFileName(), "Main_Brush_3.png");
    EXPECT_EQ(design->brush()->getTextureRect(), rect);
    EXPECT_EQ(audio().playCount("Button.m4a"), 2) << "the tab and the brush";
    tapTab(1);
    EXPECT_TRUE(Paint2_Button_Panel_Menu->fetchMenu()->isVisible());
    EXPECT_FALSE(Brush_Button_Panel_Menu->fetchMenu()->isVisible());
}

TEST_F(DesignTest, ASavedPictureIsTheBackgroundWhenItDecodes) {
    {
        const Bytes png = encodePng(48, 32, std::vector<uint8_t>(48 * 32 * 4, 200));
        // The block closes the stream, so the whole file is on disk before open() looks for it.
        std::ofstream out(dataDir() + "/Image_Save1.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    open();
    EXPECT_EQ(design->background()->textureFileName(), dataDir() + "/Image_Save1.png");
    EXPECT_EQ(design->background()->getContentSize(), (Size{48, 32}));
    EXPECT_EQ(design->background()->getScaleX(), 1.f) << "unscaled";
}

TEST_F(DesignTest, ASavedFileThatIsNoPictureGivesTheDefaultBackground) {
    {
        std::ofstream out(dataDir() + "/Image_Save1.png", std::ios::binary);
        out << "not a picture at all";
    }
    open();
    EXPECT_EQ(design->background()->textureFileName(), "Background_Drawing.png");
    EXPECT_FALSE(design->background()->getTexture()->isPlaceholder());
    EXPECT_TRUE(logged("is no picture")) << "said once in the log";
}

TEST_F(DesignTest, TheBackKeyLeadsToTheLevelMapAndGivesUpTheSecondFinger) {
    open();
    backKey();
    // Two frames for the change of screen to take effect. From here on design points to a screen
    // that has gone, so the checks use screen() and the globals.
    step(2);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_TRUE(askedJava("multitouchoff"));
    EXPECT_EQ(Paint1_Button_Panel_Menu, nullptr) << "no strip of a gone screen";
}

TEST_F(DesignTest, TheOffScreenHomeButtonStillLeadsHomeWhenTouched) {
    open();
    const Rect box = design->homeMore()->boundingBox();
    // The window is 320 points high. The touch below is sent to a place outside it, so the button
    // has to be found by its box alone.
    EXPECT_GT(box.minY(), 320) << "laid out above the window";
    touchBegin({box.midX(), box.midY()});
    touchEnd({box.midX(), box.midY()});
    step(2);
    EXPECT_NE(screen<HomeScreen>(), nullptr);
}

// Random fingers on the screen, half of them on the tool panel: one and two
// at a time, moving, lifted or cancelled. The screen must stay sound: every
// sticker where a number can say, nothing held once the fingers are gone, no
// assertion line.
TEST_F(DesignTest, RandomFingersNeverBreakTheScreen) {
    int made = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        open();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768), panel(0, 230), unit(0, 1);
        // Reference units, 1024 by 768. Braced values are worked out left to right, so x is drawn
        // before y and a seed gives the same walk again.
        auto point = [&] { return Vec2{x(rng), unit(rng) < 0.5f ? panel(rng) : y(rng)}; };
        for (int i = 0; i < 400; ++i) {
            // Splits the walk into about 45% taps, 30% one-finger drags, a fifth of them
            // cancelled, and 25% two-finger moves.
            const float a = unit(rng);
            const Vec2 p = point(), q = point();
            if (a < 0.45f) {
                tapRef(p.x, p.y);
            } else if (a < 0.75f) {
                touchBeginRef(p.x, p.y);
                for (int k = 1; k <= 3; ++k) touchMoveRef(p.x + (q.x - p.x) * k / 3, p.y + (q.y - p.y) * k / 3);
                if (unit(rng) < 0.2f) {
                    touchesCancelRef({{0, q}});
                } else {
                    touchEndRef(q.x, q.y);
                }
            } else {
                touchesBeginRef({{0, p}, {1, q}});
                touchesMoveRef({{0, p + Vec2{8, 3}}, {1, q - Vec2{8, 3}}});
                touchesMoveRef({{0, p + Vec2{8, 3}}, {1, q + Vec2{30, 0}}});
                touchesEndRef({{0, p + Vec2{8, 3}}, {1, q + Vec2{30, 0}}});
            }
            step(1 + int(unit(rng) * 6));
            // The pointer itself is compared, so leaving the drawing screen and coming back to a
            // new one would fail as well.
            ASSERT_EQ(screen<Design>(), design) << "seed " << seed << " step " << i;
            ASSERT_EQ(design->selectedSticker(), 0) << "seed " << seed << " step " << i;
            ASSERT_EQ(design->touchMode(), 1);
            for (int tag = Design::kFirstSticker; tag < Design::kFirstSticker + design->stickerCount(); ++tag) {
                Sprite* st = sticker(tag);
                ASSERT_NE(st, nullptr) << tag;
                ASSERT_TRUE(std::isfinite(st->getPositionX()) && std::isfinite(st->getPositionY())) << tag;
                // A new sticker has x scale 0.469, but a pinch may bring it down to s, 0.443, so
                // the lower of the two is the floor.
                ASSERT_GE(st->getScaleX(), std::min(ref::sx(), ref::s()) - 1e-5f) << tag;
                ASSERT_LE(st->getScaleX(), 3 * ref::s() + 1e-5f) << tag;
            }
        }
        // Added up here because the next seed's open() replaces the screen and its stickers.
        made += design->stickerCount();
    }
    EXPECT_GT(made, 0) << "the walk never reached the clip-art";
    // The text after the check is worked out just on failure, when asserts has a first line to
    // show.
    EXPECT_TRUE(asserts.empty()) << asserts.size() << " assertion lines, first: " << asserts.front();
}

}  // namespace
