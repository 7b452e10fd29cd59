// The values a level hands to the shared level frame.
//
// A level unit starts with one function that fills a LevelConfig: its number,
// screen name, background, how its clock runs, its top panel, its bonus
// label, its hint and what its end adds. Everything it leaves alone keeps the
// default below, which is what the reference level (level 1) and most others
// use. The frame (LevelFrame.h) builds and runs the pieces from these values;
// the level's code is only what its rules add.
//
//   LevelConfig paintValues() {
//       LevelConfig c;
//       c.level = 3;
//       c.screenName = "Lv3PainttheMouse";
//       c.background.picture = "L3_bg_ipad.jpg";
//       c.bonus.fonts[0] = "Debussy";
//       ...
//       return c;
//   }
//
// Positions are reference units (1024x768 frame, ReferenceFrame.h); the
// frame converts them when it places a piece.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/services/Language.h"

// --- texts by language ------------------------------------------------------------

/// One text of a label and its font size.
struct LocalText {
    const char* text = nullptr;  // nullptr: the label keeps the text it has
    float size = 0;              // 0: the label keeps its font size
};

/// The text a label is created with and the ones it takes by device language.
struct LanguageTexts {
    LocalText creation;  // what the label is created with
    LocalText english;   // language 0
    LocalText spanish;   // 5
    LocalText russian;   // 7
    LocalText japanese;  // 9
    LocalText other;     // every other language; empty keeps the creation text

    /// The entry for the language (English, Spanish, Russian, Japanese, or other).
    const LocalText& forLanguage(engine::LanguageType language) const {
        switch (language) {
            case engine::LanguageType::English: return english;
            case engine::LanguageType::Spanish: return spanish;
            case engine::LanguageType::Russian: return russian;
            case engine::LanguageType::Japanese: return japanese;
            default: return other;
        }
    }

    /// Every language not listed takes the English entry.
    static LanguageTexts englishForOthers(LocalText creation, LocalText english, LocalText spanish,
                                          LocalText russian, LocalText japanese) {
        return {creation, english, spanish, russian, japanese, english};
    }
    /// Every language not listed keeps the creation text and size.
    static LanguageTexts creationForOthers(LocalText creation, LocalText english, LocalText spanish,
                                           LocalText russian, LocalText japanese) {
        return {creation, english, spanish, russian, japanese, LocalText{}};
    }
};

// --- the pieces -----------------------------------------------------------------

/// Where an object goes that is hidden for good or for a while: far outside
/// the frame instead of removed (reference units).
constexpr float kParkedX = 1000000.f;
constexpr float kParkedY = 1000000.f;

struct BackgroundValues {
    const char* picture = nullptr;  // nullptr: the level builds its own scenery
    engine::Vec2 at{512, 384};      // scale (sx, sy)
    int z = 1;
};

/// What starts the clock.
enum class ClockStart {
    FirstTouch,  // the frame starts it on the first touch that begins on the layer
    ByLevel,     // the level calls startClock() from its own rules
};

/// How a tick of fun_Timer treats the time.
enum class Countdown {
    ShowThenCount,  // shows, then decrements; ends on the tick after it showed 0 ("-1" written)
    CountThenShow,  // decrements while above 0 and shows; ends on the tick that finds 0
    None,           // no clock at all: startClock() does nothing
};

struct ClockValues {
    int startTime = 20;  // seconds
    ClockStart start = ClockStart::FirstTouch;
    Countdown countdown = Countdown::ShowThenCount;
};

/// Which pieces the top panel has.
enum class TopPanelKind {
    Full,         // time panel, "00:", TimeLabel, bar back, CheeseBar, pause, help
    WithoutBar,   // the same without bar back and CheeseBar
    ButtonsOnly,  // pause and help only
};

struct TopPanelValues {
    TopPanelKind kind = TopPanelKind::Full;
    const char* colonText = "00:";
    const char* font = "Debussy";
    float fontSize = 50;
    bool perAxisScale = false;  // time panel and labels at (sx, sy) instead of s
    int panelZ = 20;
    int labelZ = 23;
    int barBackZ = 25;
    int barZ = 26;
    int menuZ = 30;
};

/// The "+N seconds" feedback: three labels and a particle burst.
struct BonusValues {
    LanguageTexts text;  // sizes are not used
    const char* fonts[3] = {"impact_3", "Debussy", "Debussy"};
    float fontSize = 50;
    engine::Vec2 labelsAt{572, 602};
    engine::Color3B colours[3] = {{1, 1, 1}, {255, 255, 255}, {255, 255, 255}};
    float scales[3] = {1.f, 1.05f, 0.9f};  // factors of s
    int z[3] = {71, 70, 72};
    engine::Vec2 riseFrom{572, 602};  // P: the rise starts here at half size
    engine::Vec2 riseTo{572, 650};    // Q: and ends here at full size
    float riseSeconds = 0.5f;
    float holdSeconds = 0.1f;  // shown at Q, then hidden
    bool hideAtEnd = true;
    const char* particleFile = "Frog_Achivements.plist";
    engine::Vec2 particleAt{572, 602};
    int particleZ = 5;

    /// The set-up many levels share: the first label in Debussy, labels and
    /// burst at the top centre (572, 652), the labels at z + 1, z, z + 2 and
    /// the burst at z. The text and anything else stay the level's own.
    static BonusValues topCentre(int z) {
        BonusValues v;
        v.fonts[0] = "Debussy";
        v.labelsAt = {572, 652};
        v.z[0] = z + 1;
        v.z[1] = z;
        v.z[2] = z + 2;
        v.particleAt = {572, 652};
        v.particleZ = z;
        return v;
    }
};

struct HintValues {
    const char* picture = nullptr;  // "Hint_<n>.png"
    LanguageTexts text;
    const char* font = "debussy";
    engine::Vec2 shownAt{512, 384};           // picture and dark button
    engine::Vec2 labelAtFirstPlay{510, 521};
    engine::Vec2 labelFromHelp{510, 521};
    engine::Vec2 darkScale{1, 1};              // factors of (sx, sy)
    engine::Vec2 parkedAt{kParkedX, kParkedY};
    int darkMenuZ = 9000;
    int pictureZ = 10000;
    int labelZ = 10001;
};

/// What the end of a level adds to the frame's steps.
struct EndValues {
    bool unscheduleAll = false;         // every selector of the layer, not only fun_Timer
    const char* loopedSound = nullptr;  // played looped once touch is off ("magic stars.mp3")
    bool pauseOffAfterBest = false;     // pause menu's touch off once the best score is stored
    bool helpOffAfterBest = false;      // help menu's touch off likewise
};

/// Every value of the frame pieces of one level.
struct LevelConfig {
    int level = 0;                      // required, 1..18 (the level class's kLevel): Current_Level,
                                        // hint global, best-score key; anything else is an assertion
    bool multiTouch = false;            // the Java view takes several fingers while the level runs
    const char* screenName = nullptr;   // analytics screen view; nullptr sends none
    const char* startLog = nullptr;     // logged after the screen view
    const char* endLog = nullptr;       // logged at the end of set-up
    bool clearsScore = true;            // Current_Level_Score = 0 at set-up
    bool backKeyClearsPause = false;    // Game_pause = 0 before leaving on the back key
    bool advertisementHook = false;     // call_advertisement once, 1 s after set-up
    BackgroundValues background;
    ClockValues clock;
    TopPanelValues topPanel;
    BonusValues bonus;
    HintValues hint;
    EndValues end;
};
