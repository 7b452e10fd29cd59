// The duels' result: the result layer, parked or built in place, its picture
// by result, its buttons and where they lead, the touches it lets through,
// and the winner banner with its texts and its rise that stays.
#include <gtest/gtest.h>

#include <string>

#include "Globals.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "LevelScreen.h"
#include "LevelTable.h"
#include "ReferenceFrame.h"
#include "WinScreen.h"
#include "engine/core/Touch.h"
#include "engine/services/Language.h"
#include "engine/services/Transition.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Tolerance, in design points, for label positions reached through the banner's running motion.
constexpr float kNear = 0.05f;

/// A duel in miniature: a layer that counts the touches it hears and has a
/// button of its own beneath where the result layer lies.
class DuelStandIn : public Layer {
public:
    // Counts every layer initialised during the whole test run and is never reset, so tests must
    // compare it with a value taken beforehand.
    static inline int built = 0;
    // Has the shape of a level's scene maker, so the fixture can register it in the level table in
    // place of the real level.
    static Scene* scene() {
        Scene* s = Scene::create();
        s->addChild(createWith<DuelStandIn>());
        return s;
    }
    const char* typeName() const override { return "DuelStandIn"; }
    bool init() override {
        if (!Layer::init()) return false;
        ++built;
        Current_Level = 18;
        buttonItem = KIVButtonImage::imageAdd("mouse_Help_button.png", "mouse_Help_button.png", this,
                                              menu_selector(DuelStandIn::pressed));
        buttonItem->setScale(ref::s());
        // The button sits at (857, 635) in reference units, where the result layer's picture item
        // later covers it.
        KIVButton::btnAdd(buttonItem, this, ref::x(857), ref::y(635), nullptr);
        setTouchEnabled(true);
        return true;
    }
    void touchesBegan(const TouchList&, Event*) override { ++touches; }
    void pressed(Ref*) { ++presses; }

    int touches = 0;
    int presses = 0;
    MenuItemImage* buttonItem = nullptr;
};

struct WinScreenTest : testing_support::GameFixture {
    DuelStandIn* duel = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        boot();
        LevelTable::overrideForTests(18, &DuelStandIn::scene);
        director().replaceAllScenes(DuelStandIn::scene());
        step(1);
        duel = screen<DuelStandIn>();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use duel
        // without checking it.
        ASSERT_NE(duel, nullptr);
    }
    void TearDown() override {
        // The level override and the language override are global, so both are undone here to keep
        // them out of later tests.
        LevelTable::overrideForTests(18, nullptr);
        clearLanguageOverride();
        GameFixture::TearDown();
    }
    // Yields an empty string for a null node or one that is not a sprite, so a missing image shows
    // up as a failed comparison and not as a crash.
    static std::string pictureOf(Node* image) {
        auto* sprite = dynamic_cast<Sprite*>(image);
        return sprite ? sprite->textureFileName() : "";
    }
    // While a transition runs, it is itself the running scene, so the type of that scene tells
    // whether one is under way.
    bool inTransition() { return dynamic_cast<TransitionScene*>(director().getRunningScene()) != nullptr; }
};

TEST_F(WinScreenTest, AParkedResultLayerHoldsThePictureAndTheTwoButtons) {
    WinScreen* win = WinScreen::add(duel, WinScreen::fightValues());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getParent(), duel);
    EXPECT_EQ(win->getZOrder(), 24);
    // Parked means placed far outside the window with everything already built; isShown() reports
    // false until a result brings the layer in.
    EXPECT_EQ(win->getPosition(), ref::pt(1000000, 1000000));
    EXPECT_FALSE(win->isShown());
    EXPECT_FALSE(win->isTouchEnabled()) << "the layer itself takes no touch";

    ASSERT_NE(win->pictureItem(), nullptr);
    // This is the picture held before any result is known; showResult() replaces it with one
    // chosen by the result.
    EXPECT_EQ(pictureOf(win->pictureItem()->getNormalImage()), "L11_win_Red_ipohne5.png");
    EXPECT_FLOAT_EQ(win->pictureItem()->getScaleX(), ref::sx());
    EXPECT_FLOAT_EQ(win->pictureItem()->getScaleY(), ref::sy());
    EXPECT_EQ(win->pictureMenu()->getPosition(), ref::pt(512, 384));
    EXPECT_EQ(win->pictureMenu()->getZOrder(), WinScreen::kPictureZ);
    EXPECT_EQ(win->backgroundSprite(), nullptr);

    struct Button {
        MenuItemImage* item;
        Menu* menu;
        const char* picture;
        float x;
    };
    // Both buttons share height 147 and one uniform scale and differ only in picture and x. The
    // selected image is the same as the normal one, so a press does not change the look.
    for (const Button& b : {Button{win->replayItem(), win->replayMenu(), "pause_Replay.png", 71},
                            Button{win->menuItem(), win->menuMenu(), "pause_Menu.png", 956}}) {
        ASSERT_NE(b.item, nullptr) << b.picture;
        EXPECT_EQ(pictureOf(b.item->getNormalImage()), b.picture);
        EXPECT_EQ(pictureOf(b.item->getSelectedImage()), b.picture);
        EXPECT_FLOAT_EQ(b.item->getScale(), ref::s()) << b.picture;
        EXPECT_EQ(b.menu->getPosition(), ref::pt(b.x, 147)) << b.picture;
        EXPECT_EQ(b.menu->getZOrder(), WinScreen::kButtonZ) << b.picture;
        EXPECT_EQ(b.menu->getParent(), win);
    }
}

TEST_F(WinScreenTest, TheRaceBuildsItInPlaceOnItsBackground) {
    WinScreen* win = WinScreen::add(duel, WinScreen::raceValues());
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isShown());
    EXPECT_EQ(win->getZOrder(), 100);
    // The race has a background and no picture item, the reverse of the fight's layer, so code
    // using either one has to allow for null.
    EXPECT_EQ(win->pictureItem(), nullptr);
    ASSERT_NE(win->backgroundSprite(), nullptr);
    EXPECT_EQ(win->backgroundSprite()->textureFileName(), "Lv16_Bg_ipad.jpg");
    EXPECT_EQ(win->backgroundSprite()->getZOrder(), WinScreen::kBackgroundZ);
    EXPECT_EQ(win->backgroundSprite()->getPosition(), ref::pt(512, 384));
    // There is no picture to swap in this layout, and the call must cope with that.
    win->showResult(DuelResult::Green);
    EXPECT_TRUE(win->isShown()) << "nothing to swap, and it stays";
}

TEST_F(WinScreenTest, AResultSwapsBothPicturesAndComesInAtOnceOrAfterItsDelay) {
    struct ResultCase {
        DuelResult result;
        const char* picture;
    };
    for (const ResultCase& c : {ResultCase{DuelResult::Red, "L11_win_Red.png"},
                                ResultCase{DuelResult::Blue, "L11_win_Blue.png"},
                                ResultCase{DuelResult::Draw, "L11_draw_Draw.png"}}) {
        WinScreen* at = WinScreen::add(duel, WinScreen::hockeyValues());
        at->showResult(c.result);
        EXPECT_TRUE(at->isShown()) << c.picture;
        EXPECT_EQ(pictureOf(at->pictureItem()->getNormalImage()), c.picture);
        EXPECT_EQ(pictureOf(at->pictureItem()->getSelectedImage()), c.picture);
        // Taken off before the next result, so each round judges a newly added layer that has not
        // shown anything yet.
        at->removeFromParent();
    }
    WinScreen* later = WinScreen::add(duel, WinScreen::fightValues());
    later->showResult(DuelResult::Blue, 1.0f);
    EXPECT_EQ(pictureOf(later->pictureItem()->getNormalImage()), "L11_win_Blue.png") << "the picture changes at once";
    // Stops two frames short of the delay: after about 0.967 s the layer is still parked, and the
    // last two frames bring it to the full second.
    advance(1.0f - 2.f / 60);
    EXPECT_FALSE(later->isShown());
    advance(2.f / 60);
    EXPECT_TRUE(later->isShown());
}

TEST_F(WinScreenTest, TheShownResultSwallowsNoTouch) {
    WinScreen* win = WinScreen::add(duel, WinScreen::hockeyValues());
    win->showResult(DuelResult::Red);
    step(1);
    // Touching the button also reaches the duel layer itself, so this one tap must raise both
    // counters.
    tapNode(duel->buttonItem);  // under the picture item and the layer
    EXPECT_EQ(duel->presses, 1) << "a button beneath the result still fires";
    EXPECT_EQ(duel->touches, 1) << "the level's own handler still hears it";
    tapRef(300, 400);
    EXPECT_EQ(duel->touches, 2);
    EXPECT_NE(screen<DuelStandIn>(), nullptr) << "the picture item does nothing";
    // Leaves time for a delayed scene change to show itself; the longest lead in the replay and
    // menu test is 0.2 s, so half a second covers it.
    advance(0.5f);
    EXPECT_EQ(screen<DuelStandIn>(), duel);
}

TEST_F(WinScreenTest, ReplayAndMenuLeadWhereTheLevelSays) {
    struct LeaveCase {
        const char* name;
        WinScreenValues values;
        bool replay;
        // A positive lead is tested from both sides, two frames before it ends and at its end; a
        // lead of 0 gets a single frame.
        float lead;  // seconds from the press to the new scene; 0: the frame of the press
        // The expected transition kind, or -1 when the new scene must come up without one.
        int transition;
    };
    const LeaveCase kCases[] = {
        {"fight replay", WinScreen::fightValues(), true, 0, KIVTransitionCrossFade},
        {"fight menu", WinScreen::fightValues(), false, 0.2f, -1},
        {"race replay", WinScreen::raceValues(), true, 0, -1},
        {"race menu", WinScreen::raceValues(), false, 0.1f, -1},
        {"hockey replay", WinScreen::hockeyValues(), true, 0.1f, -1},
        {"hockey menu", WinScreen::hockeyValues(), false, 0.1f, -1},
    };
    for (const LeaveCase& c : kCases) {
        director().replaceAllScenes(DuelStandIn::scene());
        step(1);
        duel = screen<DuelStandIn>();
        WinScreen* win = WinScreen::add(duel, c.values);
        win->showResult(DuelResult::Blue);
        step(1);
        // Both counters run on across the rows, so the checks compare against the values just
        // before the press.
        const int built = DuelStandIn::built;
        const int sounds = audio().playCount("more button.mp3");
        Scene* before = runningScene();
        tapNode(c.replay ? win->replayItem() : win->menuItem());
        EXPECT_EQ(audio().playCount("more button.mp3"), sounds + 1) << c.name;
        if (c.lead > 0) {
            // For a lead of 0.2 s this runs about 0.167 s, during which the old scene must still
            // be in place.
            advance(c.lead - 2.f / 60);
            EXPECT_EQ(runningScene(), before) << c.name << ": not yet";
            advance(2.f / 60);
        } else {
            step(1);
        }
        if (c.transition >= 0) {
            auto* t = dynamic_cast<TransitionScene*>(director().getRunningScene());
            ASSERT_NE(t, nullptr) << c.name;
            EXPECT_EQ(int(t->kind()), c.transition) << c.name;
            EXPECT_FLOAT_EQ(t->duration(), 0.2f) << c.name;
            // Outlasts the 0.2 s fade, so the scene checks below see the new scene and not the
            // transition.
            advance(0.3f);
        }
        EXPECT_FALSE(inTransition()) << c.name;
        if (c.replay) {
            // Exactly one more layer was initialised: replay builds the level once, not twice.
            EXPECT_EQ(DuelStandIn::built, built + 1) << c.name;
            EXPECT_NE(screen<DuelStandIn>(), nullptr) << c.name;
            EXPECT_NE(screen<DuelStandIn>(), duel) << c.name;
        } else {
            EXPECT_NE(screen<LevelScreen>(), nullptr) << c.name;
        }
    }
}

// --- the banner ------------------------------------------------------------------------

TEST_F(WinScreenTest, TheBannerIsThreeHiddenLabelsAndAStoppedBurst) {
    struct PlaceCase {
        float labelsX;
        int z;
    };
    for (const PlaceCase& c : {PlaceCase{572, 25}, PlaceCase{512, 105}}) {
        WinBanner banner;
        banner.build(duel, WinBanner::values(c.labelsX, c.z));
        // Label 1 is the largest and lies at the back, label 0 is nearly black and sits in the
        // middle, and label 2 is the smallest and on top. The z values and colours below belong to
        // the same indices.
        const float scales[] = {1.f, 1.05f, 0.9f};
        const int zs[] = {c.z + 1, c.z, c.z + 2};
        const Color3B colours[] = {{1, 1, 1}, {255, 255, 255}, {255, 255, 255}};
        for (int i = 0; i < 3; ++i) {
            Label* label = banner.label(i);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getParent(), duel);
            EXPECT_FALSE(label->isVisible());
            // The text from building, before setResult() has been called; it has no exclamation
            // mark, unlike the result texts.
            EXPECT_EQ(label->getString(), "Blue Wins");
            EXPECT_EQ(label->getFontName(), "cars");
            EXPECT_FLOAT_EQ(label->getFontSize(), 70);
            EXPECT_FLOAT_EQ(label->getScale(), ref::s() * scales[i]);
            EXPECT_EQ(label->getColor(), colours[i]);
            EXPECT_EQ(label->getZOrder(), zs[i]);
            EXPECT_EQ(label->getPosition(), ref::pt(c.labelsX, 652));
        }
        ParticleSystem* burst = banner.burst().system();
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->plistFile(), "Frog_Achivements.plist");
        EXPECT_FALSE(burst->isActive());
        // The burst stays at x 572 in both layouts; only the labels follow labelsX.
        EXPECT_EQ(burst->getPosition(), ref::pt(572, 652));
        EXPECT_EQ(burst->getZOrder(), c.z);
    }
}

TEST_F(WinScreenTest, TheBannerReadsTheResultInTheDeviceLanguageAndEnglishForTheRest) {
    struct TextCase {
        const char* language;
        DuelResult result;
        const char* text;
    };
    // English, Spanish, Russian and Japanese are checked for texts of their own, while French,
    // German, Italian and Korean must fall back to the English ones.
    const TextCase kCases[] = {
        {"en", DuelResult::Red, "Red Wins !"},       {"en", DuelResult::Draw, "Draw !"},
        {"es", DuelResult::Red, "Rojo azules !"},    {"es", DuelResult::Blue, "Victorias azules !"},
        {"es", DuelResult::Green, "Verde azules !"}, {"es", DuelResult::Draw, "Dibujar !"},
        {"ru", DuelResult::Blue, "Синие Победы !"},  {"ru", DuelResult::Draw, "Нарисуйте !"},
        {"ja", DuelResult::Green, "グリーン勝利 !"}, {"ja", DuelResult::Red, "レッド勝利 !"},
        {"fr", DuelResult::Red, "Red Wins !"},       {"de", DuelResult::Draw, "Draw !"},
        {"it", DuelResult::Green, "Green Wins !"},   {"ko", DuelResult::Blue, "Blue Wins !"},
    };
    WinBanner banner;
    banner.build(duel);
    for (const TextCase& c : kCases) {
        setLanguageOverride(c.language);
        // The language is looked up when the result is set, so one banner can be taken through all
        // the rows without building it again.
        banner.setResult(c.result);
        // All three labels are layers of one text, so they must change together.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(banner.label(i)->getString(), c.text) << c.language << " label " << i;
    }
}

TEST_F(WinScreenTest, TheRaisedBannerStaysAtItsPlaceAndASecondRaiseStartsItAgain) {
    // One layout builds its labels at the x where the rise starts and the other does not, which
    // shows that raise() sets the starting place itself.
    for (float labelsX : {572.f, 512.f}) {
        WinBanner banner;
        banner.build(duel, WinBanner::values(labelsX, 25));
        banner.setResult(DuelResult::Red);
        banner.raise();
        EXPECT_TRUE(banner.burst().system()->isActive());
        step(1);
        Label* first = banner.label(0);
        EXPECT_TRUE(first->isVisible());
        EXPECT_NEAR(first->getPositionX(), ref::x(572), kNear) << "the rise starts at x 572 wherever it was made";
        // One frame in, the label is still below 60 percent of its final size; half a second later
        // it has reached full size and reference y 650, slightly below the 652 it was built at.
        EXPECT_LT(first->getScale(), ref::s() * 0.6f);
        advance(0.5f);
        EXPECT_NEAR(first->getPositionY(), ref::y(650), kNear);
        EXPECT_NEAR(first->getScale(), ref::s(), 1e-4);
        // Three more seconds would reveal a later fade, hide or drift, since the label must still
        // be visible at the same point.
        advance(3.f);
        EXPECT_TRUE(first->isVisible()) << "the winner text stays";
        EXPECT_NEAR(first->getPositionX(), ref::x(572), kNear);
        EXPECT_NEAR(first->getPositionY(), ref::y(650), kNear);
        // Only label 0 takes part in the rise; the other two stay hidden as they were built.
        EXPECT_FALSE(banner.label(1)->isVisible());
        EXPECT_FALSE(banner.label(2)->isVisible());

        // Raised again while the label stands at its final place, so the motion must reset
        // position and scale rather than carry on from there.
        banner.raise();
        step(1);
        EXPECT_LT(first->getPositionY(), ref::y(610)) << "back near the start";
        EXPECT_LT(first->getScale(), ref::s() * 0.6f);
        advance(1.f);
        EXPECT_TRUE(first->isVisible());
        EXPECT_NEAR(first->getPositionY(), ref::y(650), kNear);
    }
}

}  // namespace
