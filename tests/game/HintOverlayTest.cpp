// The hint of a level: when it shows by itself, the help button, what stands
// still and what is switched off while it shows, and its texts.
#include <gtest/gtest.h>

#include <string>

#include "FrameTestLevel.h"
#include "PauseScreen.h"

using namespace engine;

namespace {

// Adds to the frame fixture the comparisons these tests share. Positions are compared in reference
// units, so the expected numbers do not depend on the screen's size.
struct HintOverlayTest : FrameFixture {
    void TearDown() override {
        // The override outlives a single level, so it is cleared here to keep a language set by
        // one test out of the next.
        clearLanguageOverride();
        FrameFixture::TearDown();
    }
    /// Values whose two label places differ, so a test can tell them apart.
    static LevelConfig twoPlaceValues() {
        LevelConfig values = frameTestValues();
        // Only y differs, by 9 units, which is far more than the 0.5 that expectAt allows.
        values.hint.labelAtFirstPlay = {510, 530};
        values.hint.labelFromHelp = {510, 521};
        return values;
    }
    // Converts the node's place back to reference units first; half a unit of slack absorbs the
    // rounding of that conversion.
    static void expectAt(const Node* n, Vec2 at, const char* what) {
        EXPECT_NEAR(refOf(n).x, at.x, 0.5) << what;
        EXPECT_NEAR(refOf(n).y, at.y, 0.5) << what;
    }
    /// Pause, help and the level's own button, all on or all off.
    static void expectGuardedMenus(FrameTestLevel* level, bool on, const char* when) {
        // The three menus are switched together, so one that disagrees with the others is named in
        // the failure.
        EXPECT_EQ(level->topPanel().pauseMenu()->isTouchEnabled(), on) << "pause, " << when;
        EXPECT_EQ(level->topPanel().helpMenu()->isTouchEnabled(), on) << "help, " << when;
        EXPECT_EQ(level->ownMenu->isTouchEnabled(), on) << "own button, " << when;
    }
};

// What one value of L1_Hint at entry leads to: whether the hint opens by itself, and what the
// value is afterwards.
struct FirstPlayCase {
    int valueAtEntry;
    bool shows;
    int valueAfter;
};

TEST_F(HintOverlayTest, TheHintShowsBySelfOnlyWhenItsValueIsZeroAndThenMarksItShown) {
    // 0 opens the hint and becomes 1. Both 1 and 10, the value that the help button sets, keep it
    // closed and stay as they are.
    const FirstPlayCase cases[] = {{0, true, 1}, {1, false, 1}, {10, false, 10}};
    for (const FirstPlayCase& c : cases) {
        FrameTestLevel* level = enter(twoPlaceValues(), c.valueAtEntry);
        HintOverlay& hint = level->hintOverlay();
        EXPECT_EQ(hint.isShown(), c.shows) << "value " << c.valueAtEntry;
        EXPECT_EQ(L1_Hint, c.valueAfter) << "value " << c.valueAtEntry;
        // The menus are the reverse of the hint: off while it shows, on when it does not.
        expectGuardedMenus(level, !c.shows, "at entry");
        if (c.shows) {
            expectAt(hint.picture(), {512, 384}, "picture");
            expectAt(hint.darkMenu(), {512, 384}, "dark button");
            expectAt(hint.label(), {510, 530}, "label at first play");
            EXPECT_FALSE(level->isSchedulerPaused()) << "nothing stands still at first play";
        } else {
            // A closed hint is judged by its place, with all its pieces at the parking point. The
            // casts give the list one element type, which the loop needs because the pieces are of
            // different classes.
            for (Node* n : {static_cast<Node*>(hint.picture()), static_cast<Node*>(hint.darkMenu()),
                            static_cast<Node*>(hint.label())})
                expectAt(n, {kParkedX, kParkedY}, "parked");
        }
    }
}

TEST_F(HintOverlayTest, TheHintPiecesTakeTheirPicturesScalesAndZOrders) {
    struct DarkCase {
        Vec2 darkScale;
        Vec2 parkedAt;
    };
    // The scales differ per axis and the last case parks on the other side, so a fixed scale or a
    // fixed parking point would fail in at least one case.
    const DarkCase cases[] = {{{1, 1}, {kParkedX, kParkedY}}, {{1, 5}, {kParkedX, kParkedY}}, {{1.1f, 1}, {-kParkedX, kParkedY}}};
    for (const DarkCase& c : cases) {
        LevelConfig values = frameTestValues();
        values.hint.darkScale = c.darkScale;
        values.hint.parkedAt = c.parkedAt;
        HintOverlay& hint = enter(values)->hintOverlay();
        EXPECT_EQ(hint.picture()->textureFileName(), "Hint_1.png");
        // The level's factor multiplies the screen's own factor on each axis: a darkScale of {1,
        // 5} gives sx wide and 5 times sy high.
        EXPECT_FLOAT_EQ(hint.darkItem()->getScaleX(), ref::sx() * c.darkScale.x);
        EXPECT_FLOAT_EQ(hint.darkItem()->getScaleY(), ref::sy() * c.darkScale.y);
        EXPECT_FLOAT_EQ(hint.picture()->getScaleX(), ref::sx());
        EXPECT_FLOAT_EQ(hint.label()->getScaleY(), ref::sy());
        // From back to front: the dark button, then the picture over it, then the label one step
        // above the picture.
        EXPECT_EQ(hint.darkMenu()->getZOrder(), 9000);
        EXPECT_EQ(hint.picture()->getZOrder(), 10000);
        EXPECT_EQ(hint.label()->getZOrder(), 10001);
        EXPECT_EQ(hint.label()->getFontName(), "debussy");
        expectAt(hint.picture(), c.parkedAt, "parked at the level's point");
        EXPECT_FALSE(hint.isShown());
    }
}

TEST_F(HintOverlayTest, HelpSetsTenShowsTheHintAndFreezesTheLevelsOwnClock) {
    FrameTestLevel* level = enter(twoPlaceValues());
    // The first touch starts the clock, which stands at 20 until then.
    tapEmpty();
    // Two full seconds pass, so 20 becomes 18. Stopping halfway through a second keeps the reading
    // away from a tick.
    advance(2.5f);
    ASSERT_EQ(level->time(), 18);
    tapHelp();
    EXPECT_EQ(L1_Hint, 10);
    EXPECT_EQ(audio().playCount("more button.mp3"), 1);
    expectAt(level->hintOverlay().label(), {510, 521}, "label from help");
    expectGuardedMenus(level, false, "under the help hint");

    // Taken once the hint is up and before time moves on, so any later difference happened under
    // the hint.
    const std::string shown = level->topPanel().TimeLabel()->getString();
    const int frames = level->framesCounted;
    const float runnerX = level->runner->getPositionX();
    advance(3.f);
    EXPECT_EQ(level->time(), 18) << "the clock stands still";
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), shown);
    EXPECT_EQ(level->framesCounted, frames) << "the layer's own selectors stand still";
    EXPECT_GT(level->runner->getPositionX(), runnerX) << "its children keep their own actions";

    tapEmpty();
    EXPECT_FALSE(level->hintOverlay().isShown());
    expectGuardedMenus(level, true, "after the hint");
    // The 3 s under the hint are not caught up: 18 goes to 17, not to 14.
    advance(1.f);
    EXPECT_EQ(level->time(), 17) << "the clock goes on where it stood";
    EXPECT_GT(level->framesCounted, frames);
}

TEST_F(HintOverlayTest, HelpOpensTheHintEveryTimeAlsoAfterTheFirstPlayHint) {
    // Closing a hint switches help back on, so help hears a touch before the
    // dark button, which help's own press moves under the finger.
    for (int hintAtEntry : {0, 1}) {
        // With 0 the first-play hint is up at entry and has to be tapped away before help can
        // answer; with 1 the level begins without a hint.
        FrameTestLevel* level = enter(frameTestValues(), hintAtEntry);
        if (hintAtEntry == 0) tapEmpty();
        // Repeated presses show that closing the hint leaves both the help button and the level's
        // scheduler ready for another round.
        for (int press = 1; press <= 3; ++press) {
            tapHelp();
            EXPECT_TRUE(level->hintOverlay().isShown()) << "press " << press << ", hint " << hintAtEntry;
            EXPECT_TRUE(level->isSchedulerPaused()) << "press " << press;
            tapEmpty();
            EXPECT_FALSE(level->hintOverlay().isShown()) << "press " << press;
            EXPECT_FALSE(level->isSchedulerPaused()) << "press " << press;
        }
    }
}

TEST_F(HintOverlayTest, HelpBeforeTheStartStartsTheClockOnlyOnceTheHintCloses) {
    // No hint is up after a plain entry, so help can be pressed as the very first touch.
    FrameTestLevel* level = enter();
    tapHelp();  // the same touch reaches the level and starts its clock, frozen with the layer
    EXPECT_TRUE(level->clockStarted());
    advance(3.f);
    EXPECT_EQ(level->time(), 20);
    tapEmpty();
    // One second after closing gives 19, so the 3 s spent under the hint did not count.
    advance(1.f);
    EXPECT_EQ(level->time(), 19);
}

TEST_F(HintOverlayTest, PauseDoesNotAnswerUnderTheHintAndAnswersAfterIt) {
    for (bool fromHelp : {false, true}) {
        // 0 makes the hint open by itself; 1 keeps it closed so that help can open it instead.
        FrameTestLevel* level = enter(frameTestValues(), fromHelp ? 1 : 0);
        if (fromHelp) tapHelp();
        ASSERT_TRUE(level->hintOverlay().isShown());
        tapPause();  // the dark button takes the tap; pause hears touches again only from the next one
        // Gives a scene change two frames to take effect, so a stack of one really means that no
        // pause screen was pushed.
        step(2);
        EXPECT_EQ(director().sceneStackSize(), 1u) << (fromHelp ? "help" : "first play");
        EXPECT_FALSE(level->hintOverlay().isShown());
        expectGuardedMenus(level, true, "after the hint");
        tapPause();
        step(2);
        EXPECT_NE(screen<PauseScreen>(), nullptr) << (fromHelp ? "help" : "first play");
        // This is a global that outlives the level, so it is cleared to let the second round begin
        // like the first.
        Game_pause = 0;
    }
}

TEST_F(HintOverlayTest, TheTapThatClosesTheHintAlsoReachesTheLevel) {
    FrameTestLevel* level = enter(frameTestValues(), 0);
    ASSERT_FALSE(level->clockStarted());
    tapEmpty();
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->clockStarted()) << "the closing tap is the level's first touch";
    // The level keeps the point in screen coordinates, so the reference spot is converted before
    // comparing.
    EXPECT_NEAR(level->touchPoint().x, refPoint(kEmptySpot.x, kEmptySpot.y).x, 1e-3);
    EXPECT_NEAR(level->touchPoint().y, refPoint(kEmptySpot.x, kEmptySpot.y).y, 1e-3);
}

TEST_F(HintOverlayTest, TheEndClosesAHintThatIsStillUp) {
    LevelConfig values = frameTestValues();
    values.clock.start = ClockStart::ByLevel;
    FrameTestLevel* level = enter(values, 0);
    // The test starts the clock by this call because a touch would also close the hint. The
    // first-play hint does not freeze the layer, so the clock runs beneath it.
    level->startClock();
    // Longer than the 20 s on the clock, so the level ends without any touch.
    advance(22.f);
    EXPECT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->hintOverlay().isShown());
    expectGuardedMenus(level, true, "after the end");
    // The menus come back when the hint closes, but the ended level itself takes no more touches.
    EXPECT_FALSE(level->isTouchEnabled());
}

struct HintTextCase {
    const char* language;
    const char* text;
    float size;
};

TEST_F(HintOverlayTest, TheHintTextFollowsTheDeviceLanguage) {
    // French has no text of its own here, so it expects the English text and size.
    const HintTextCase cases[] = {
        {"en", "Pop as many mouse\nas you can !", 60},
        {"es", "Pop tantos ratón\ncomo puedas !", 50},
        {"ru", "Поп, как много мышь\nкак вы можете !", 40},
        {"ja", "できるだけ多くのマウスポップ\nすることができますように !", 35},
        {"fr", "Pop as many mouse\nas you can !", 60},
    };
    for (const HintTextCase& c : cases) {
        // Set before the level is entered, so that it is in force when the hint's label gets its
        // text.
        setLanguageOverride(c.language);
        Label* label = enter()->hintOverlay().label();
        EXPECT_EQ(label->getString(), c.text) << c.language;
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size) << c.language;
    }

    // A level whose other languages keep the creation text and size.
    LevelConfig values = frameTestValues();
    // The first pair is for languages without an entry of their own. German therefore gets
    // "Created" at 28, not the English pair at 30.
    values.hint.text = LanguageTexts::creationForOthers({"Created", 28}, {"English", 30}, {"Español", 25},
                                                        {"Русский", 25}, {"日本語", 25});
    setLanguageOverride("de");
    Label* label = enter(values)->hintOverlay().label();
    EXPECT_EQ(label->getString(), "Created");
    EXPECT_FLOAT_EQ(label->getFontSize(), 28);
}

}  // namespace
