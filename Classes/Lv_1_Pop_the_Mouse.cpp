/*
 * Runs the popping level by placing one pattern of mice at a time and replacing it once the count
 * of popped mice equals the pattern's size. PopPatternSequence deals each pattern as places and
 * tags, and the level turns the places into window points through m_grids and hangs a Character
 * there under the tag. A popping mouse reports back through characterPopped, and the delayed
 * fun_CheckTap removes it and decides whether the next pattern is due. The tap count, the last
 * popped tag and the first-tap flag are shared with Character, so they have to be reset or
 * consumed here at the right moment.
 */
#include "Lv_1_Pop_the_Mouse.h"

#include "Globals.h"
#include "KIVTimer.h"
#include "MousePatterns.h"
#include "engine/core/Touch.h"
#include "engine/base/Log.h"

using namespace engine;
using MousePatterns::Draw;
using MousePatterns::PickRule;

// --- values ----------------------------------------------------------------------------

namespace {

// Which mice of a pattern are dressed, and in what.
struct PopPattern {
    // How many places are drawn and how; the drawn places are matched against the mouse's index in
    // the grid.
    PickRule picks;
    // Worn by the picked mice only; the others of the same pattern stay plain.
    PopDress dress;
};

// One row per pattern; the grids and mouse counts are MousePatterns'.
// Pattern 7 draws from 14 of its 15 places, so its last mouse is never capped.
const PopPattern kPopPatterns[MousePatterns::kPatternCount] = {
    {{0, Draw::Modulo, 1}, PopDress::Plain},    // 0
    {{0, Draw::Modulo, 1}, PopDress::Plain},    // 1
    {{0, Draw::Modulo, 1}, PopDress::Plain},    // 2
    {{0, Draw::Modulo, 1}, PopDress::Plain},    // 3
    {{1, Draw::Modulo, 10}, PopDress::Cap},     // 4
    {{2, Draw::Modulo, 12}, PopDress::Cap},     // 5
    {{3, Draw::Modulo, 14}, PopDress::Cap},     // 6
    {{3, Draw::Modulo, 14}, PopDress::Cap},     // 7
    {{2, Draw::Mask, 7}, PopDress::Helmet},     // 8
    {{2, Draw::Mask, 3}, PopDress::Helmet},     // 9
    {{3, Draw::Modulo, 6}, PopDress::Helmet},   // 10
    {{3, Draw::Mask, 7}, PopDress::Helmet},     // 11
    {{4, Draw::Modulo, 9}, PopDress::Helmet},   // 12
    {{4, Draw::Modulo, 10}, PopDress::Helmet},  // 13
    {{5, Draw::Modulo, 12}, PopDress::Helmet},  // 14
    {{5, Draw::Modulo, 14}, PopDress::Helmet},  // 15
    {{6, Draw::Modulo, 15}, PopDress::Helmet},  // 16
};

// The level's frame pieces.
LevelConfig popValues() {
    LevelConfig c;
    c.level = Lv_1_Pop_the_Mouse::kLevel;
    c.screenName = "Lv1PoptheMouse";
    c.startLog = "Lv1_Start";
    c.endLog = "Lv1-end";
    c.backKeyClearsPause = true;
    c.background.picture = "Lv1_bg_Ipad.jpg";
    c.clock.start = ClockStart::ByLevel;  // fun_StartTimer watches Lv1_First_Tap
    c.bonus.text = LanguageTexts::creationForOthers({"+1 \n Second", 0}, {"+1 \n Second", 0},
                                                    {"+1 \n segundo", 0}, {"+1 \n секунды", 0},
                                                    {"+1 \n 秒", 0});
    c.bonus.particleAt = {572, 602};
    c.hint.picture = "Hint_1.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Pop as many mouse\nas you can !", 60}, {"Pop as many mouse\nas you can !", 60},
        {"Pop tantos ratón\ncomo puedas !", 50}, {"Поп, как много мышь\nкак вы можете !", 40},
        {"できるだけ多くのマウスポップ\nすることができますように !", 35});
    c.hint.labelAtFirstPlay = {510, 521};
    c.hint.labelFromHelp = {510, 521};
    c.end.loopedSound = "magic stars.mp3";
    c.end.unscheduleAll = false;  // the bar step and the banner check go on under the panel
    return c;
}

}  // namespace

// --- pattern sequence --------------------------------------------------------------------

PopDress PopPatternSequence::dressOf(int tag) {
    // The highest base is tested first, because a tag such as 30002 also passes the cap test. Each
    // kind has 10000 tags before it would enter the next kind's range.
    if (tag >= kHelmetTagBase) return PopDress::Helmet;
    if (tag >= kCapTagBase) return PopDress::Cap;
    return PopDress::Plain;
}

PopDress PopPatternSequence::dressOfPattern(int k) {
    // An index outside the table counts as plain, so the table is not read past its ends.
    if (k < 0 || k >= MousePatterns::kPatternCount) return PopDress::Plain;
    return kPopPatterns[k].dress;
}

std::vector<PopMouse> PopPatternSequence::takeNext() {
    const PopPattern& pattern = kPopPatterns[m_k];
    const std::vector<int> picks = MousePatterns::drawPicks(pattern.picks);
    const int mice = MousePatterns::miceOf(m_k);
    std::vector<PopMouse> out;
    out.reserve(mice);
    for (int i = 0; i < mice; ++i) {
        const PopDress dress = MousePatterns::isPicked(picks, i) ? pattern.dress : PopDress::Plain;
        // A reference, so that counter++ below advances the member of the right kind. If a fresh
        // sequence picked place 3 in a cap pattern, places 0 to 2 would take 10000 to 10002, place
        // 3 would take 20000 and place 4 would go on with 10003.
        int& counter = dress == PopDress::Helmet ? m_helmetTag : dress == PopDress::Cap ? m_capTag : m_plainTag;
        out.push_back({i, counter++});
    }
    m_k = MousePatterns::nextPattern(m_k);
    return out;
}

// --- the level -------------------------------------------------------------------------------

Scene* Lv_1_Pop_the_Mouse::scene() { return sceneOf<Lv_1_Pop_the_Mouse>(); }

Lv_1_Pop_the_Mouse* Lv_1_Pop_the_Mouse::create() { return createWith<Lv_1_Pop_the_Mouse>(); }

Lv_1_Pop_the_Mouse::Lv_1_Pop_the_Mouse() : LevelFrame(popValues()) {}

void Lv_1_Pop_the_Mouse::setUpLevelState() {
    Lv1_Char_No_Of_Tap = 0;
    Lv1_First_Tap = 0;
    // A fresh sequence puts both the pattern index and the three tag counters back to their start.
    m_patterns = PopPatternSequence();
    m_patternSize = 0;
}

void Lv_1_Pop_the_Mouse::buildPlayObjects() {
    // The grids have to be filled first, since placing a pattern indexes m_grids.
    fun_CreatePattern();
    fun_GeneratePattern();  // pattern 0 stands before the top panel is built
}

void Lv_1_Pop_the_Mouse::scheduleLevelSelectors() {
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_1_Pop_the_Mouse::fun_StartTimer));
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_1_Pop_the_Mouse::fun_ProgressFill));
}

void Lv_1_Pop_the_Mouse::fun_CreatePattern() { m_grids = MousePatterns::windowGrids(); }

void Lv_1_Pop_the_Mouse::fun_GeneratePattern() {
    Lv1_Char_No_Of_Tap = 0;
    // Read before takeNext(), which moves the index on; afterwards it would name the grid of the
    // following pattern.
    const int k = m_patterns.nextPattern();
    const std::vector<PopMouse> mice = m_patterns.takeNext();
    for (const PopMouse& mouse : mice) addMouse(m_grids[k][mouse.place], mouse.tag);
    m_patternSize = static_cast<int>(mice.size());
}

void Lv_1_Pop_the_Mouse::addMouse(Vec2 at, int tag) {
    Character* mouse = Character::create();
    if (!mouse) {
        log("LEVEL1: mouse %d not built", tag);
        return;
    }
    mouse->L1_setCharacter(at, tag);
    mouse->setHost(this);
    // The child carries the same tag as the Character was set up with, which is how fun_CheckTap
    // finds the mouse to remove.
    addChild(mouse, kMouseZ, tag);
}

void Lv_1_Pop_the_Mouse::characterPopped(Character&) {
    // This schedule repeats by itself; it acts as a single delayed check because fun_CheckTap
    // unschedules itself at its end.
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_1_Pop_the_Mouse::fun_CheckTap), Character::kPopCheckInterval);
}

void Lv_1_Pop_the_Mouse::fun_CheckTap(float) {
    // Only the mouse popped last goes; one popped earlier in the same 0.4 s
    // stays a hidden, parked child, but it was counted all the same.
    if (Lv1_Char_Tap_Tag != 0) {
        removeChildByTag(Lv1_Char_Tap_Tag, true);
        // Zero means that no mouse waits for removal, so the tag is cleared once it is used.
        Lv1_Char_Tap_Tag = 0;
    }
    // In a pattern of four, a check that finds two pops only removes a mouse and leaves the rest
    // standing. If the last two pops share one check, the count is already 4 and the next pattern
    // comes at once.
    if (Lv1_Char_No_Of_Tap == m_patternSize) {
        Lv1_Char_No_Of_Tap = 0;
        fun_GeneratePattern();
        addTime(1);
        KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelFrame::fun_1SecPlusAction), 0);
    }
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_1_Pop_the_Mouse::fun_CheckTap));
}

void Lv_1_Pop_the_Mouse::fun_StartTimer(float) {
    // The poll stays scheduled until the flag is 1, then starts the clock once and takes itself
    // off.
    if (Lv1_First_Tap != 1) return;
    startClock();
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_1_Pop_the_Mouse::fun_StartTimer));
}

void Lv_1_Pop_the_Mouse::fun_ProgressFill(float) {
    // Computed afresh from the score, not added up, so no rounding gathers: 100 points give 67
    // percent and 150 give 100.5.
    cheeseBar().setPercentage(static_cast<float>(Current_Level_Score * kBarPercentPerPoint));
}

void Lv_1_Pop_the_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    // The base class goes first because it stores the point that touchPoint() returns below.
    LevelFrame::touchesBegan(touches, event);
    log("%f,%f", touchPoint().x, touchPoint().y);
    // Only the change from 0 to 1 matters, so later touches leave the flag alone.
    if (Lv1_First_Tap == 0) Lv1_First_Tap = 1;
}

void Lv_1_Pop_the_Mouse::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    log("%f,%f", touchPoint().x, touchPoint().y);
}
