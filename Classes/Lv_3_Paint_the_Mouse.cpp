#include "Lv_3_Paint_the_Mouse.h"

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "MousePatterns.h"
#include "engine/base/Log.h"

using namespace engine;
using MousePatterns::Draw;
using MousePatterns::PickRule;

// --- values ----------------------------------------------------------------------------

namespace {

// Which mice of a pattern start in the first colour of its pair; the rest
// take the second. Even patterns paint blue and green (1, 2), odd ones
// purple and red (3, 4). Every pattern picks at least one mouse and leaves
// at least one, so none is dealt solved.
struct PaintPattern {
    PickRule picks;
    int pickedColour;
    int otherColour;
};

constexpr int kBlue = MouseColor::kBlue, kGreen = MouseColor::kGreen;
constexpr int kPurple = MouseColor::kPurple, kRed = MouseColor::kRed;

const PaintPattern kPaintPatterns[MousePatterns::kPatternCount] = {
    {{1, Draw::Mask, 3}, kBlue, kGreen},      // 0
    {{2, Draw::Modulo, 6}, kPurple, kRed},    // 1
    {{3, Draw::Mask, 7}, kBlue, kGreen},      // 2
    {{4, Draw::Modulo, 9}, kPurple, kRed},    // 3
    {{4, Draw::Modulo, 10}, kBlue, kGreen},   // 4
    {{4, Draw::Modulo, 12}, kPurple, kRed},   // 5
    {{5, Draw::Modulo, 14}, kBlue, kGreen},   // 6
    {{5, Draw::Modulo, 15}, kPurple, kRed},   // 7
    {{4, Draw::Mask, 7}, kBlue, kGreen},      // 8
    {{2, Draw::Mask, 3}, kPurple, kRed},      // 9: two of each colour
    {{3, Draw::Modulo, 6}, kBlue, kGreen},    // 10
    {{3, Draw::Mask, 7}, kPurple, kRed},      // 11
    {{4, Draw::Modulo, 9}, kBlue, kGreen},    // 12
    {{4, Draw::Modulo, 10}, kPurple, kRed},   // 13
    {{5, Draw::Modulo, 12}, kBlue, kGreen},   // 14
    {{6, Draw::Modulo, 14}, kPurple, kRed},   // 15
    {{8, Draw::Modulo, 15}, kBlue, kGreen},   // 16
};

// Bar bands: below each limit, the rise per mouse of a solved pattern.
constexpr BarBand<double> kBarBands[] = {{40, 0.4}, {60, 0.2}, {80, 0.4}, {100, 0.2}};

// The level's frame pieces.
LevelConfig paintValues() {
    LevelConfig c;
    c.level = Lv_3_Paint_the_Mouse::kLevel;
    c.screenName = "Lv3PainttheMouse";
    c.backKeyClearsPause = true;
    c.background.picture = "L3_bg_ipad.jpg";
    c.clock.start = ClockStart::FirstTouch;  // or the first pattern check
    c.bonus.text = LanguageTexts::englishForOthers({"+1 \n Second", 0}, {"+1 \n Second", 0},
                                                   {"+1 \n segundo", 0}, {"+1 \n секунды", 0},
                                                   {"+1 \n 秒", 0});
    c.bonus.fonts[0] = "Debussy";
    c.bonus.particleAt = {572, 652};
    c.hint.picture = "Hint_3.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Paint the mouse the\nsame color!", 50}, {"Paint the mouse with \nthe same color!", 50},
        {"Pintar el ratón con\nel mismo color!", 40}, {"Краска мышь с\nтот же цвет!", 40},
        {"マウスペイント\n同じ色!", 40});
    c.hint.labelAtFirstPlay = {510, 530};
    c.hint.labelFromHelp = {510, 521};
    c.end.unscheduleAll = true;  // a pending pattern is never placed
    return c;
}

}  // namespace

// --- pattern sequence --------------------------------------------------------------------

std::vector<PaintMouse> PaintPatternSequence::takeNext() {
    const PaintPattern& pattern = kPaintPatterns[m_k];
    const std::vector<int> picks = MousePatterns::drawPicks(pattern.picks);
    m_firstTag = m_nextTag;
    const int mice = MousePatterns::miceOf(m_k);
    std::vector<PaintMouse> out;
    out.reserve(mice);
    for (int i = 0; i < mice; ++i) {
        const int colour = MousePatterns::isPicked(picks, i) ? pattern.pickedColour : pattern.otherColour;
        out.push_back({i, m_nextTag++, colour});
    }
    m_k = MousePatterns::nextPattern(m_k);
    return out;
}

// --- the level -------------------------------------------------------------------------------

double Lv_3_Paint_the_Mouse::barStepPerMouse(float p) {
    return barBandStep(kBarBands, p);
}

Scene* Lv_3_Paint_the_Mouse::scene() { return sceneOf<Lv_3_Paint_the_Mouse>(); }

Lv_3_Paint_the_Mouse* Lv_3_Paint_the_Mouse::create() { return createWith<Lv_3_Paint_the_Mouse>(); }

Lv_3_Paint_the_Mouse::Lv_3_Paint_the_Mouse() : LevelFrame(paintValues()) {}

void Lv_3_Paint_the_Mouse::setUpLevelState() {
    m_patterns = PaintPatternSequence();
    m_patternSize = 0;
}

void Lv_3_Paint_the_Mouse::buildLevel() {
    addBackground();
    fun_CreatePattern();
    fun_GeneratePattern(0);  // pattern 0 stands before the bonus label and the panel
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

void Lv_3_Paint_the_Mouse::fun_CreatePattern() { m_grids = MousePatterns::windowGrids(); }

void Lv_3_Paint_the_Mouse::fun_GeneratePattern(float) {
    const int k = m_patterns.nextPattern();
    const std::vector<PaintMouse> mice = m_patterns.takeNext();
    m_patternSize = static_cast<int>(mice.size());
    for (const PaintMouse& mouse : mice) addMouse(m_grids[k][mouse.place], mouse.tag, mouse.colour);
}

void Lv_3_Paint_the_Mouse::addMouse(Vec2 at, int tag, int colour) {
    Character* mouse = Character::create();
    if (!mouse) {
        log("LEVEL3: mouse %d not built", tag);
        return;
    }
    mouse->L3_setCharacter(at, tag, colour);
    mouse->setHost(this);
    addChild(mouse, kMouseZ, tag);
}

bool Lv_3_Paint_the_Mouse::patternSolved() const {
    int colour = 0;
    for (int tag = firstTag(); tag < nextTag(); ++tag) {
        auto* mouse = dynamic_cast<Character*>(getChildByTag(tag));
        if (!mouse) return false;  // a missing mouse agrees with nothing
        if (colour == 0) colour = mouse->colorId;
        if (mouse->colorId != colour) return false;
    }
    return true;
}

void Lv_3_Paint_the_Mouse::characterPainted(Character&) {
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_3_Paint_the_Mouse::fun_Check_PatternComplete),
                              Character::kPaintCheckDelay);
}

void Lv_3_Paint_the_Mouse::fun_Check_PatternComplete(float) {
    closeHintForCheck();
    startClock();
    if (!patternSolved()) return;
    for (int tag = firstTag(); tag < nextTag(); ++tag) removeChildByTag(tag, true);
    fun_ProgressFill();
    addTime(1);
    fun_1SecPlusAction(0);  // label and burst start in this frame
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_3_Paint_the_Mouse::fun_GeneratePattern),
                              kNextPatternDelay);
}

void Lv_3_Paint_the_Mouse::closeHintForCheck() {
    // The tapping mouse already resumed the layer, so only the pieces and
    // (before the end) the touch are put back here.
    closeHintPieces();
}

void Lv_3_Paint_the_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const double step = barStepPerMouse(p);
    if (step == 0) return;  // full: no score, no bar change
    Current_Level_Score += m_patternSize;
    cheeseBar().setPercentage(static_cast<float>(p + m_patternSize * step));
}
