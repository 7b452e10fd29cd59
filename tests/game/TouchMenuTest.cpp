// How the game's menus take touches: buttons fire at touch-down without
// taking the touch, the scrolling menu fires at lift after a short travel,
// and the drag strip springs back or flings its row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Globals.h"
#include "KIVBeganMenu.h"
#include "KIVBeganMenu2.h"
#include "KIVButton.h"
#include "KIVMenuPanel.h"
#include "KIVMoveMenu.h"
#include "KIVNavigation.h"
#include "KIVScrollview.h"
#include "KIVString.h"
#include "ReferenceFrame.h"
#include "engine/core/Sprite.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

// The items' target: each item's tag is a letter, written to the log when it fires.
struct Taps : Ref {
    std::string log;
    // An optional hook that runs after the letter is logged. Tests set it to lambdas that capture
    // their locals by reference, so it must not be called once those locals are gone.
    std::function<void(MenuItem*)> then;
    void onTap(Ref* sender) {
        auto* item = static_cast<MenuItem*>(sender);
        log += static_cast<char>(item->getTag());
        if (then) then(item);
    }
};

// A layer that writes 'L' when a touch begins, to show menus take nothing from it.
struct RecordingLayer : Layer {
    // Borrowed from Taps, not owned. It must be set before the first touch arrives, because
    // touchesBegan writes through it.
    std::string* log = nullptr;
    static RecordingLayer* create() { return createWith<RecordingLayer>(); }
    void touchesBegan(const TouchList&, Event*) override { *log += 'L'; }
};

// Makes a sprite without a picture whose texture rectangle gives it a size, so an item built from
// it has a touch area of known width and height.
Sprite* box(float w, float h) {
    Sprite* s = Sprite::create();
    s->setTextureRect({0, 0, w, h});
    return s;
}

// --- the touch-sequence table ----------------------------------------------------------

enum class Stage {
    TwoButtons,    // KIVButton 'A' at (100, 100), KIVBeganMenu2 'B' at (300, 200), 40x40 each
    TwoItemMenu,   // one KIVBeganMenu2: 'A' centred at x 210, 'B' at x 270, y 160
    FullScreen,    // a recording layer, KIVButton 'A' at the centre, then a full-screen KIVButton 'F'
    HiddenParent,  // KIVButton 'A' at the centre in a hidden layer
    DisabledMenu,  // KIVButton 'A' at the centre, menu switched off
    DisabledItem,  // KIVButton 'A' at the centre, item switched off
    Scrolling,     // KIVScrollingMenu 'S', 300x40, at the centre (x 90..390)
    Strip,         // KIVScroll of ten 100x80 items 'S' at scale (sx, sy), spacing 4, anchor (100, 60)
};

// Down, Move and Up send touches and Wait runs time, while RowAt sends nothing and only checks
// where the strip's row stands.
enum class Act { Down, Move, Up, Wait, RowAt };

struct TouchStep {
    Act act;
    Vec2 at;                       // design points
    // This is the whole log since the case began, not just this step's letters, so an empty string
    // asserts that nothing has fired so far.
    const char* fired = nullptr;   // the fire log after the step (nullptr: not checked)
    int finger = 0;
    float value = 0;               // Wait: seconds; RowAt: expected row x
};

// down() and up() demand an expected log, while move() may leave it out, since the moves in the
// middle of a drag are often not worth checking.
TouchStep down(float x, float y, const char* fired, int finger = 0) { return {Act::Down, {x, y}, fired, finger}; }
TouchStep move(float x, float y, const char* fired = nullptr, int finger = 0) {
    return {Act::Move, {x, y}, fired, finger};
}
TouchStep up(float x, float y, const char* fired, int finger = 0) { return {Act::Up, {x, y}, fired, finger}; }
TouchStep wait(float seconds) { return {Act::Wait, {}, nullptr, 0, seconds}; }
TouchStep rowAt(float x) { return {Act::RowAt, {}, nullptr, 0, x}; }

struct SequenceCase {
    const char* name;
    Stage stage;
    std::vector<TouchStep> steps;
};

// Strip geometry: item width 0.46875·(100 + 10), half extent (10·51.5625 + 10·4)/2.
constexpr float kRowStart = 277.8125f;          // menu x at the start
// Ten scaled items and gaps make 515.625 + 40 = 555.625 points, so half is 277.8125. With the
// row's centre at 480 − 277.8125 = 202.1875, its right end lies exactly at x 480.
constexpr float kRowLowest = 480.f - kRowStart;  // menu x with the right end on the right edge

// The scrolling rows fix the limit: a last recorded travel of 14 still fires and 15 does not, and
// the lifting point itself is not judged. The strip rows fix the fling: a last move of 11 adds 3 ×
// 11 = 33, one of 10 adds nothing. Moving 300 to 270 to 259 drags 41 and then flings 33, ending 74
// left of the start. The right-hand cases first pull the row 60 left, because from the start
// position it would only spring back.
const SequenceCase kSequences[] = {
    {"a button lifted far away fires once, at touch-down", Stage::TwoButtons,
     {down(100, 100, "A"), move(400, 300, "A"), up(400, 300, "A")}},
    {"two fingers on two menus fire both", Stage::TwoButtons,
     {down(100, 100, "A", 0), down(300, 200, "AB", 1), up(100, 100, "AB", 0), up(300, 200, "AB", 1)}},
    {"a second finger on a tracking menu does nothing", Stage::TwoItemMenu,
     {down(210, 160, "A", 0), down(270, 160, "A", 1), up(270, 160, "A", 1), up(210, 160, "A", 0),
      down(270, 160, "AB"), up(270, 160, "AB")}},
    {"a full-screen item of another menu blocks nothing", Stage::FullScreen,
     {down(240, 160, "FAL"), up(240, 160, "FAL")}},
    {"a hidden parent silences a visible menu", Stage::HiddenParent, {down(240, 160, ""), up(240, 160, "")}},
    {"a disabled menu fires nothing", Stage::DisabledMenu, {down(240, 160, ""), up(240, 160, "")}},
    {"a disabled item fires nothing", Stage::DisabledItem, {down(240, 160, ""), up(240, 160, "")}},

    {"scrolling tap fires at lift, not at touch-down", Stage::Scrolling, {down(240, 160, ""), up(240, 160, "S")}},
    {"scrolling travel 14 right fires", Stage::Scrolling, {down(200, 160, ""), move(214, 160, ""), up(214, 160, "S")}},
    {"scrolling travel 15 right does not", Stage::Scrolling,
     {down(200, 160, ""), move(215, 160, ""), up(215, 160, "")}},
    {"scrolling travel 14 left fires", Stage::Scrolling, {down(200, 160, ""), move(186, 160, ""), up(186, 160, "S")}},
    {"scrolling travel 15 left does not", Stage::Scrolling, {down(200, 160, ""), move(185, 160, ""), up(185, 160, "")}},
    {"a touch that never moved fires wherever it lifts", Stage::Scrolling, {down(200, 160, ""), up(240, 160, "S")}},
    {"a tap after a drag is not judged by the drag's last move", Stage::Scrolling,
     {down(200, 160, ""), move(300, 160, ""), up(300, 160, ""), down(200, 160, ""), up(230, 160, "S")}},

    {"a strip item fires on a tap at lift", Stage::Strip, {down(300, 60, ""), up(300, 60, "S"), rowAt(kRowStart)}},
    {"a row dragged past its left end springs back within 0.1 s", Stage::Strip,
     {down(200, 60, ""), move(260, 60, ""), rowAt(kRowStart + 60), up(260, 60, ""), wait(0.1f), rowAt(kRowStart)}},
    {"a row dragged past its right end springs back within 0.1 s", Stage::Strip,
     {down(300, 60, ""), move(200, 60, ""), up(200, 60, ""), wait(0.1f), rowAt(kRowLowest)}},
    {"a last move of 11 left flings the row 33 further left", Stage::Strip,
     {down(300, 60, ""), move(270, 60), move(259, 60), up(259, 60, ""), wait(0.2f), rowAt(kRowStart - 41 - 33)}},
    {"a last move of 10 left does not fling", Stage::Strip,
     {down(300, 60, ""), move(270, 60), move(260, 60), up(260, 60, ""), wait(0.2f), rowAt(kRowStart - 40)}},
    {"a last move of 11 right flings the row 33 further right", Stage::Strip,
     {down(300, 60, ""), move(250, 60), move(240, 60), up(240, 60, ""), wait(0.2f), rowAt(kRowStart - 60),
      down(300, 60, ""), move(311, 60), up(311, 60, "S"), wait(0.2f), rowAt(kRowStart - 49 + 33)}},
    {"a last move of 10 right does not fling", Stage::Strip,
     {down(300, 60, ""), move(250, 60), move(240, 60), up(240, 60, ""), wait(0.2f), down(300, 60, ""),
      move(310, 60), up(310, 60, "S"), wait(0.2f), rowAt(kRowStart - 50)}},
};

class TouchMenuTest : public GameFixture {
protected:
    // Every item made here reports to this one target. The log keeps growing, so tests that loop
    // over cases clear it for each one.
    Taps taps;
    Scene* scene = nullptr;
    Layer* root = nullptr;
    // Null unless the Strip stage is built. newScene() resets it, so a RowAt step cannot read a
    // strip from an earlier case's scene.
    KIVScroll* strip = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        newScene();
    }
    // Gives each case an empty running scene, so that menus left by the previous case no longer
    // hear touches. Call it before build(), which adds to root.
    void newScene() {
        scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        runScene(scene);
        strip = nullptr;
    }
    MenuItemSprite* item(char name, float w = 40, float h = 40) {
        auto* i = MenuItemSprite::create(box(w, h), box(w, h), &taps, menu_selector(Taps::onTap));
        // The letter travels as the integer tag, and Taps::onTap casts it back to a character.
        i->setTag(name);
        return i;
    }
    void build(Stage stage);
    void buildStrip();
    void play(const TouchStep& s, const char* name);
};

void TouchMenuTest::build(Stage stage) {
    switch (stage) {
        case Stage::TwoButtons:
            KIVButton::btnAdd(item('A'), root, 100, 100, nullptr);
            KIVBeganMenu2::btnAdd(root, 300, 200, item('B'), nullptr);
            break;
        case Stage::TwoItemMenu:
            // Two items 40 wide with 20 between them have centres 60 apart, so around x 240 they
            // stand at 210 and 270.
            KIVBeganMenu2::btnAdd(root, 240, 160, item('A'), item('B'), nullptr)->alignItemsHorizontallyWithPadding(20);
            break;
        case Stage::FullScreen: {
            RecordingLayer* layer = RecordingLayer::create();
            layer->log = &taps.log;
            layer->setTouchEnabled(true);
            // The order of adding matters: the layer goes in first and the full-screen button
            // last, and the expected log \"FAL\" shows the latest added being served first.
            root->addChild(layer);
            KIVButton::btnAdd(item('A'), root, 240, 160, nullptr);
            KIVButton::btnAdd(item('F', 480, 320), root, 240, 160, nullptr);
            break;
        }
        case Stage::HiddenParent: {
            Layer* holder = Layer::create();
            root->addChild(holder);
            KIVButton::btnAdd(item('A'), holder, 240, 160, nullptr);
            // Only the holder is hidden. The menu's own visible flag stays set, so the case shows
            // that the menu looks at its parents as well.
            holder->setVisible(false);
            break;
        }
        case Stage::DisabledMenu:
            KIVButton::applyEnabled(KIVButton::btnAdd(item('A'), root, 240, 160, nullptr), false);
            break;
        case Stage::DisabledItem: {
            MenuItem* a = item('A');
            KIVButton::btnAdd(a, root, 240, 160, nullptr);
            // Switches off the item and leaves its menu on, the reverse of the case above.
            a->setEnabled(false);
            break;
        }
        case Stage::Scrolling: {
            RefPtr<KIVArray> items = KIVArray::create();
            items->setObject(item('S', 300, 40));
            // The menu is given no position and stays at its default, the window's centre, so the
            // 300-wide item reaches from x 90 to 390.
            KIVScrollingMenu* menu = KIVScrollingMenu::createWithArray(items);
            root->addChild(menu);
            break;
        }
        case Stage::Strip: buildStrip(); break;
    }
}

void TouchMenuTest::buildStrip() {
    RefPtr<KIVArray> items = KIVArray::create();
    for (int i = 0; i < 10; ++i) {
        MenuItemSprite* it = item('S', 100, 80);
        // The row length behind kRowStart is computed from scaled widths, so the items must carry
        // this scale before the strip is laid out.
        it->setScale(ref::sx(), ref::sy());
        items->setObject(it);
    }
    // The 4 is the gap counted ten times in kRowStart; changing it or the number of items moves
    // both row constants.
    strip = KIVScroll::create(items, 4, {100, 60}, 1);
    root->addChild(strip);
}

// Carries out one step of a sequence. It has to return void because ASSERT_NE leaves the function
// with a plain return; a failed assertion therefore ends this step only, and the caller goes on
// with the next.
void TouchMenuTest::play(const TouchStep& s, const char* name) {
    switch (s.act) {
        case Act::Down: touchBegin(s.at, s.finger); break;
        case Act::Move: touchMove(s.at, s.finger); break;
        case Act::Up: touchEnd(s.at, s.finger); break;
        case Act::Wait: advance(s.value); break;
        case Act::RowAt:
            ASSERT_NE(strip, nullptr);
            EXPECT_NEAR(strip->fetchMenu()->getPositionX(), s.value, 1e-3f) << name;
            break;
    }
}

TEST_F(TouchMenuTest, TouchSequencesFireWhatTheRulesSay) {
    for (const SequenceCase& c : kSequences) {
        newScene();
        taps.log.clear();
        build(c.stage);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            play(c.steps[i], c.name);
            // Steps with a null expectation are skipped. The step number in the message counts
            // from 0.
            if (c.steps[i].fired) EXPECT_EQ(taps.log, c.steps[i].fired) << c.name << ", step " << i;
        }
        // A menu still tracking a finger ignores the next press, as the second-finger case shows,
        // so a state left over here would make a button seem dead later.
        for (Menu* m : nodesOfType<Menu>())
            EXPECT_EQ(m->getState(), MenuState::Waiting) << c.name << ": every menu waits after the last lift";
    }
}

// --- menus that leave dispatch during their own callback ------------------------------------

enum class Kind { Button, BeganMenu2, Scrolling };

// One way for a menu to stop receiving touches in the middle of its own press, together with the
// way it comes back. The test presses twice and expects both presses to fire.
struct ComeBackCase {
    const char* name;
    Kind kind;
    // Runs inside the item's callback at the first press.
    std::function<void(Menu* menu, Scene* other)> onPress;
    // Frames run between touch-down and lift of the first press.
    int framesBeforeLift;
    // Runs after the first press, before the second.
    std::function<void(Menu* menu, Scene* own)> bringBack;
};

// These three take a scene they do not use, so that they fit both the onPress and the bringBack
// signatures.
void touchOff(Menu* m, Scene*) { KIVButton::applyTouchEnabled(m, false); }
void touchOn(Menu* m, Scene*) { KIVButton::applyTouchEnabled(m, true); }
void nothing(Menu*, Scene*) {}

// The rows differ in when the menu drops out relative to the lift. Switching touch off acts inside
// the callback. A pushed scene takes over with the next frame, so 0 frames lifts the finger before
// the change and 1 frame after it. The fade lasts 0.2 s and 30 frames are half a second, so there
// the lift comes when the old scene has already gone.
const ComeBackCase kComeBacks[] = {
    {"a help button switches its own touch off; closing the hint switches it on", Kind::Button, touchOff, 0,
     touchOn},
    {"the same for a mouse body menu", Kind::BeganMenu2, touchOff, 0, touchOn},
    {"a button switches its own touch off and on again in one callback", Kind::Button,
     [](Menu* m, Scene*) {
         // The menu leaves and rejoins dispatch while its own touch is still being handled, so it
         // needs no bringing back afterwards.
         KIVButton::applyTouchEnabled(m, false);
         KIVButton::applyTouchEnabled(m, true);
     },
     0, nothing},
    {"a pause button covers its scene; the finger lifts before the frame", Kind::Button,
     [](Menu*, Scene* other) { KIVNavigation::pushView(other); }, 0,
     [](Menu*, Scene*) { KIVNavigation::popView(); }},
    {"a pause button covers its scene while the finger is still down", Kind::Button,
     [](Menu*, Scene* other) { KIVNavigation::pushView(other); }, 1,
     [](Menu*, Scene*) { KIVNavigation::popView(); }},
    {"a button leaves its scene through a fade while the finger is down", Kind::Button,
     [](Menu*, Scene* other) { KIVNavigation::presentView(other, 1, 0.2f); }, 30,
     [](Menu*, Scene* own) { KIVNavigation::presentView(own); }},
    {"a scrolling item switches its own menu's touch off at lift", Kind::Scrolling, touchOff, 0, touchOn},
};

TEST_F(TouchMenuTest, AMenuLeavingDispatchInItsOwnCallbackFiresAgainOnTheNextPress) {
    for (const ComeBackCase& c : kComeBacks) {
        newScene();
        taps.log.clear();
        // The test keeps its own hold on both scenes. A scene change may let go of the one it
        // leaves, and bringBack still needs it to present it again.
        RefPtr<Scene> own = scene;
        RefPtr<Scene> other = Scene::create();
        Menu* menu = nullptr;
        switch (c.kind) {
            case Kind::Button: menu = KIVButton::btnAdd(item('A'), root, 240, 160, nullptr); break;
            case Kind::BeganMenu2: menu = KIVBeganMenu2::btnAdd(root, 240, 160, item('A'), nullptr); break;
            case Kind::Scrolling: {
                RefPtr<KIVArray> items = KIVArray::create();
                items->setObject(item('A'));
                menu = KIVScrollingMenu::createWithArray(items);
                // The item is only 40x40, so the menu is placed explicitly where the test presses.
                menu->setPosition(240, 160);
                root->addChild(menu);
                break;
            }
        }
        RefPtr<Menu> held = menu;
        // The lambda captures the loop's locals by reference. It must stay set until after the
        // lift, because a scrolling item fires only then.
        taps.then = [&](MenuItem*) { c.onPress(menu, other); };
        touchBegin({240, 160});
        step(c.framesBeforeLift);
        touchEnd({240, 160});
        // Cleared before the second press, which would otherwise take the menu out of dispatch
        // again.
        taps.then = nullptr;
        // Lets a scene change asked for by the callback take place before bringBack undoes it; the
        // step after bringBack does the same for the way back.
        step(1);
        c.bringBack(menu, own);
        step(1);
        // If the own scene were not running again, the second press would reach some other scene
        // and the log would say nothing about the menu.
        ASSERT_EQ(director().getRunningScene(), own.get()) << c.name;
        EXPECT_EQ(menu->getState(), MenuState::Waiting) << c.name;

        tap({240, 160});
        EXPECT_EQ(taps.log, "AA") << c.name << ": the second press fires too";
        EXPECT_EQ(menu->getState(), MenuState::Waiting) << c.name;
    }
}

// --- the toolkit's menu classes --------------------------------------------------------------

struct MakerCase {
    const char* name;
    std::function<Menu*(Layer* parent, MenuItem* a, MenuItem* b)> make;  // returns the menu, added to parent
    // (100, 80) for the makers that take coordinates, and the window's centre (240, 160) for those
    // that leave the menu at its default.
    Vec2 position;
};

// Each row makes the same two-item menu by another route, so one test body can hold all the
// classes to the same rules. KIVMoveMenu takes its first item ahead of the parent, unlike the
// other btnAdd functions used here.
const MakerCase kMakers[] = {
    {"KIVBeganMenu2::btnAdd",
     [](Layer* p, MenuItem* a, MenuItem* b) { return KIVBeganMenu2::btnAdd(p, 100, 80, a, b, nullptr); }, {100, 80}},
    {"KIVBeganMenu2::create(items)",
     [](Layer* p, MenuItem* a, MenuItem* b) {
         KIVBeganMenu2* m = KIVBeganMenu2::create(a, b, nullptr);
         p->addChild(m);
         return m;
     },
     {240, 160}},
    {"KIVBeganMenu2::createWithArray",
     [](Layer* p, MenuItem* a, MenuItem* b) {
         // Both the object list and the item lists need the closing nullptr, which tells the
         // variadic call where to stop.
         KIVBeganMenu2* m = KIVBeganMenu2::createWithArray(KIVArray::setObjects(a, b, nullptr));
         p->addChild(m);
         return m;
     },
     {240, 160}},
    {"KIVBeganMenu2::create()",
     [](Layer* p, MenuItem* a, MenuItem* b) {
         // Starts empty and gets its items through addChild, which must give the same order as
         // handing them over at creation.
         KIVBeganMenu2* m = KIVBeganMenu2::create();
         m->addChild(a);
         m->addChild(b);
         p->addChild(m);
         return m;
     },
     {240, 160}},
    {"KIVBeganMenu::btnAdd",
     [](Layer* p, MenuItem* a, MenuItem* b) { return KIVBeganMenu::btnAdd(p, 100, 80, a, b, nullptr); }, {100, 80}},
    {"KIVBeganMenu::createWithArray",
     [](Layer* p, MenuItem* a, MenuItem* b) {
         KIVBeganMenu* m = KIVBeganMenu::createWithArray(KIVArray::setObjects(a, b, nullptr));
         p->addChild(m);
         return m;
     },
     {240, 160}},
    {"KIVMoveMenu::btnAdd",
     [](Layer* p, MenuItem* a, MenuItem* b) { return KIVMoveMenu::btnAdd(a, p, 100, 80, b, nullptr); }, {100, 80}},
    {"KIVMenuPanel::create(items)",
     [](Layer* p, MenuItem* a, MenuItem* b) {
         KIVMenuPanel* m = KIVMenuPanel::create(a, b, nullptr);
         p->addChild(m);
         return m;
     },
     {240, 160}},
};

TEST_F(TouchMenuTest, EveryToolkitMenuKeepsItsItemsInOrderAndFiresAtTouchDown) {
    for (const MakerCase& c : kMakers) {
        newScene();
        taps.log.clear();
        MenuItem* a = item('A');
        MenuItem* b = item('B');
        Menu* m = c.make(root, a, b);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_NE(dynamic_cast<KIVButton*>(m), nullptr) << c.name << " is a KIVButton";
        EXPECT_EQ(m->getParent(), root) << c.name;
        EXPECT_EQ(m->getPosition(), c.position) << c.name;
        EXPECT_EQ(m->getChildren(), (std::vector<Node*>{a, b})) << c.name;

        m->alignItemsHorizontallyWithPadding(20);  // a at x − 30, b at x + 30
        // The second item is pressed first, so a menu that fired its items in list order, whatever
        // the touch point, would log \"A\" here and fail.
        touchBegin(c.position + Vec2(30, 0));
        EXPECT_EQ(taps.log, "B") << c.name << " fires at touch-down";
        touchEnd(c.position + Vec2(30, 0));
        tap(c.position - Vec2(30, 0));
        EXPECT_EQ(taps.log, "BA") << c.name;
    }
}

TEST_F(TouchMenuTest, AListStartingWithNullMakesAnEmptyMenu) {
    // The terminator comes straight away, so there are no items, yet the call still returns a menu
    // rather than null.
    KIVBeganMenu2* m = KIVBeganMenu2::btnAdd(root, 10, 20, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getChildrenCount(), 0u);
    EXPECT_EQ(KIVBeganMenu2::createWithArray(nullptr)->getChildrenCount(), 0u);
}

TEST_F(TouchMenuTest, ScrollingTapLeavesItsEndPointInGetpos) {
    RefPtr<KIVArray> items = KIVArray::create();
    items->setObject(item('S', 300, 40));
    root->addChild(KIVScrollingMenu::createWithArray(items));
    Vec2 seen;
    // Reads the two globals from inside the callback, which shows that they are already written
    // when the item fires and not only afterwards.
    taps.then = [&](MenuItem*) { seen = {getposX, getposY}; };
    touchBegin({200, 150});
    touchMove({205, 152});
    // The lift differs from both the touch-down and the move, so the stored point can only be the
    // lifting one. The last move of 5 points is short enough to count as a tap.
    touchEnd({210, 170});
    EXPECT_EQ(taps.log, "S");
    EXPECT_EQ(seen, Vec2(210, 170)) << "written before the item fires";

    touchBegin({200, 150});
    // A travel of 100 is a drag, so the item does not fire and the globals keep the point of the
    // tap before.
    touchMove({300, 150});
    touchEnd({300, 150});
    EXPECT_EQ(Vec2(getposX, getposY), Vec2(210, 170)) << "a drag that fires nothing leaves them";
}

}  // namespace
