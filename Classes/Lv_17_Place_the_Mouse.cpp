/*
 * Runs a sliding puzzle dealt from a fixed table of patterns. Set-up makes one sprite per ball
 * colour and flattens all ball spots into one table of window points; each deal then moves the
 * balls onto its own slice of that table and creates fresh mice under rising tags. A mouse reports
 * its jump through the host interface, which schedules the solved test. A solved pattern removes
 * its mice, pays time, score and bar, advances the pattern number and deals again. The free spot
 * lives in a global shared with the mice, so every deal must set it.
 */
#include "Lv_17_Place_the_Mouse.h"

#include <cmath>

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVImage.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

constexpr int kNone = 0;
// These ids index both the picture table and the level's ball array, each five long, so every
// colour must stay within 0 to 4.
constexpr int kBlue = MouseColor::kBlue, kGreen = MouseColor::kGreen;
constexpr int kPurple = MouseColor::kPurple, kRed = MouseColor::kRed;

// The twelve patterns. Every mouse is dealt on a ball that is not its own,
// and the free spot is a ball's spot too.
const PlacePattern kPatterns[Lv_17_Place_the_Mouse::kPatternCount] = {
    {{{kNone, {362, 384}}, {kRed, {662, 384}}},  // 1
     {{kRed, {362, 384}}},
     {662, 384}},
    {{{kNone, {512, 454}}, {kRed, {362, 314}}, {kGreen, {662, 314}}},  // 2
     {{kGreen, {362, 314}}, {kRed, {662, 314}}},
     {512, 454}},
    {{{kNone, {512, 384}}, {kBlue, {312, 384}}, {kPurple, {712, 384}}},  // 3
     {{kPurple, {312, 384}}, {kBlue, {712, 384}}},
     {512, 384}},
    {{{kNone, {512, 384}}, {kRed, {312, 384}}, {kPurple, {712, 384}}},  // 4
     {{kPurple, {312, 384}}, {kRed, {712, 384}}},
     {512, 384}},
    {{{kNone, {342, 384}}, {kRed, {682, 384}}, {kPurple, {342, 184}}, {kGreen, {682, 184}}},  // 5
     {{kPurple, {342, 384}}, {kRed, {342, 184}}, {kGreen, {682, 384}}},
     {682, 184}},
    {{{kNone, {512, 564}}, {kRed, {682, 384}}, {kBlue, {342, 384}}, {kGreen, {512, 204}}},  // 6
     {{kBlue, {512, 564}}, {kRed, {342, 384}}, {kGreen, {682, 384}}},
     {512, 204}},
    {{{kNone, {322, 474}}, {kPurple, {512, 474}}, {kBlue, {512, 264}}, {kGreen, {702, 264}}},  // 7
     {{kBlue, {322, 474}}, {kPurple, {512, 264}}, {kGreen, {512, 474}}},
     {702, 264}},
    {{{kNone, {702, 474}}, {kPurple, {512, 474}}, {kRed, {512, 264}}, {kGreen, {322, 264}}},  // 8
     {{kRed, {702, 474}}, {kPurple, {512, 264}}, {kGreen, {512, 474}}},
     {322, 264}},
    {{{kNone, {432, 384}}, {kPurple, {272, 384}}, {kRed, {592, 384}}, {kBlue, {752, 384}}},  // 9
     {{kRed, {432, 384}}, {kPurple, {592, 384}}, {kBlue, {272, 384}}},
     {752, 384}},
    {{{kNone, {432, 384}}, {kGreen, {272, 384}}, {kRed, {592, 384}}, {kBlue, {752, 384}}},  // 10
     {{kRed, {432, 384}}, {kGreen, {592, 384}}, {kBlue, {272, 384}}},
     {752, 384}},
    {{{kNone, {512, 384}}, {kGreen, {512, 564}}, {kRed, {332, 384}}, {kBlue, {692, 384}}, {kPurple, {512, 204}}},  // 11
     {{kRed, {512, 564}}, {kPurple, {332, 384}}, {kGreen, {692, 384}}, {kBlue, {512, 204}}},
     {512, 384}},
    {{{kNone, {512, 384}}, {kPurple, {512, 564}}, {kRed, {332, 384}}, {kBlue, {692, 384}}, {kGreen, {512, 204}}},  // 12
     {{kBlue, {512, 564}}, {kPurple, {332, 384}}, {kGreen, {692, 384}}, {kRed, {512, 204}}},
     {512, 384}},
};

// Ball pictures by colour id; they are made in the order None, Blue, Purple, Green, Red.
const char* const kBallPictures[5] = {"L17_None1.png", "L17_Blue1.png", "L17_Green1.png", "L17_Purple1.png",
                                      "L17_Red1.png"};
// Each id must appear exactly once: a colour left out would leave its slot in the ball array null,
// and every deal parks all five slots.
constexpr int kBallOrder[5] = {kNone, kBlue, kPurple, kGreen, kRed};

// Bar bands: below each limit, the rise per mouse of a solved pattern.
constexpr BarBand<double> kBarBands[] = {{20, 1.0}, {40, 1.33}, {60, 0.5}, {100, 0.8}};

// The level's frame pieces.
LevelConfig placeValues() {
    LevelConfig c;
    c.level = Lv_17_Place_the_Mouse::kLevel;
    c.screenName = "Lv17PlacetheMouse";
    c.background.picture = "L17_ipad.jpg";
    c.clock.start = ClockStart::FirstTouch;
    c.bonus = BonusValues::topCentre(70);
    c.bonus.text = LanguageTexts::creationForOthers({"+1 \n Seconds", 0}, {"+1 \n Second", 0}, {"+1 \n segundo", 0},
                                                    {"+1 \n секунды", 0}, {"+1 \n 秒", 0});
    c.bonus.colours[0] = {255, 255, 255};
    // Both ends share x = 572, so the label rises straight up, by 48 units.
    c.bonus.riseFrom = {572, 602};
    c.bonus.riseTo = {572, 650};
    c.hint.picture = "Hint_17.png";
    const char* const english = "Match the same colored mouse and balls!\nTap mouse to jump between balls!";
    c.hint.text = LanguageTexts::englishForOthers(
        {english, 35}, {english, 28},
        {"Coincidir con el mismo ratón de color y bolas!\nToque ratón para saltar entre las bolas!", 23},
        {"Подходим же цветной мышь и шары!\nНажмите мышкой, чтобы перейти между шариками!", 20},
        {"同じ色のマウスとボールをマッチ!\nボール間を移動するためにマウスをタップ!", 20});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    return c;
}

}  // namespace

// --- values read by others ---------------------------------------------------------------

const PlacePattern& Lv_17_Place_the_Mouse::pattern(int n) {
    // A number outside 1 to 12 is reported and answered with pattern 1, so the table is never read
    // out of bounds.
    if (n < 1 || n > kPatternCount) {
        logAssert("LEVEL17: no pattern %d", n);
        n = 1;
    }
    return kPatterns[n - 1];
}

// A percentage on a limit belongs to the next band: at p = 20 with 2 mice the rate is 1.33 and the
// step 2.66.
double Lv_17_Place_the_Mouse::barStep(float p, int k) {
    return barBandStep(kBarBands, p) * k;
}

// --- the level ---------------------------------------------------------------------------

Scene* Lv_17_Place_the_Mouse::scene() { return sceneOf<Lv_17_Place_the_Mouse>(); }

Lv_17_Place_the_Mouse* Lv_17_Place_the_Mouse::create() { return createWith<Lv_17_Place_the_Mouse>(); }

Lv_17_Place_the_Mouse::Lv_17_Place_the_Mouse() : LevelFrame(placeValues()) {}

void Lv_17_Place_the_Mouse::setUpLevelState() {
    m_pattern = 1;
    m_tagCounter = kFirstTag;
    m_miceCount = 0;
}

// The order matters: dealing positions the ball sprites and reads the spot table, so both must
// exist first. With a single sprite per colour, a pattern can show each colour only once.
void Lv_17_Place_the_Mouse::buildLevel() {
    addBackground();
    for (int colour : kBallOrder) {
        Sprite* b = KIVImage::imageAdd(kBallPictures[colour]);
        b->setScale(ref::s());
        park(b);
        addChild(b, kBallZ);
        m_balls[colour] = b;
    }
    fun_Create_Pattern();
    fun_Generate_Pattern();
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

Sprite* Lv_17_Place_the_Mouse::ball(int colour) const {
    return colour >= 0 && colour < 5 ? m_balls[colour].get() : nullptr;
}

void Lv_17_Place_the_Mouse::fun_Create_Pattern() {
    // Cleared first because the offsets count from the table's start; a second run would otherwise
    // append a duplicate set.
    m_spots.clear();
    for (const PlacePattern& p : kPatterns)
        for (const PlaceBall& b : p.balls) m_spots.push_back(ref::pt(b.spot.x, b.spot.y));
}

// Adds up the ball counts of the patterns before n. Patterns 1 and 2 have 2 and 3 balls, so
// pattern 3 starts at index 5.
int Lv_17_Place_the_Mouse::firstSpotOf(int n) const {
    int first = 0;
    for (int i = 1; i < n; ++i) first += static_cast<int>(kPatterns[i - 1].balls.size());
    return first;
}

void Lv_17_Place_the_Mouse::fun_Generate_Pattern() {
    // After pattern 12 is solved the number is 13, which becomes 5 here, before anything looks the
    // pattern up.
    if (m_pattern > kPatternCount) m_pattern = kLoopFrom;
    // All balls are parked first, since only the colours in the new pattern are given a spot
    // below.
    for (auto& b : m_balls) park(b.get());
    const PlacePattern& p = pattern(m_pattern);
    const int first = firstSpotOf(m_pattern);
    for (std::size_t i = 0; i < p.balls.size(); ++i)
        if (Sprite* b = ball(p.balls[i].colour)) b->setPosition(m_spots[first + i]);
    for (const PlaceMouse& m : p.mice) {
        Character* mouse = Character::create();
        if (!mouse) {
            log("LEVEL17: mouse %d not built", m_tagCounter);
            // The tag is used up even though no mouse carries it; the solved test skips tags that
            // find no child.
            ++m_tagCounter;
            continue;
        }
        mouse->L17_setCharacter(ref::pt(m.spot.x, m.spot.y), m_tagCounter, m.colour);
        mouse->setHost(this);
        addChild(mouse, kMouseZ, m_tagCounter);
        ++m_tagCounter;
    }
    m_miceCount = static_cast<int>(p.mice.size());
    L17_Empty_Position = ref::pt(p.freeSpot.x, p.freeSpot.y);
}

// Walks every tag handed out since set-up; mice of earlier patterns are already removed, so their
// tags are skipped. One mouse off its ball is enough to fail. The colourless ball never counts, as
// no mouse is dealt its id.
bool Lv_17_Place_the_Mouse::patternSolved() const {
    const PlacePattern& p = pattern(m_pattern);
    const int first = firstSpotOf(m_pattern);
    // One reference unit in window points, for instance 2 on a window 2048 wide, so rounding in
    // the coordinates does not spoil a match.
    const float margin = ref::win().width / 1024.f;
    for (int tag = kFirstTag; tag < m_tagCounter; ++tag) {
        auto* mouse = dynamic_cast<Character*>(getChildByTag(tag));
        if (!mouse) continue;
        bool onItsBall = false;
        for (std::size_t i = 0; i < p.balls.size() && !onItsBall; ++i) {
            if (p.balls[i].colour != mouse->colorId) continue;
            const Vec2 b = m_spots[first + i];
            const Vec2 at = mouse->spotPosition;
            onItsBall = std::fabs(at.x - b.x) < margin && std::fabs(at.y - b.y) < margin;
        }
        if (!onItsBall) return false;
    }
    return true;
}

// The test is deferred because it may remove the very mouse that is making this call.
void Lv_17_Place_the_Mouse::characterJumped(Character&) {
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_17_Place_the_Mouse::fun_Check_Pattern_Complete),
                              Character::kJumpCheckDelay);
}

void Lv_17_Place_the_Mouse::fun_Check_Pattern_Complete(float) {
    // Mice tapped under the panel still jump; they no longer score.
    if (hasEnded() || !patternSolved()) return;
    log("Done");
    // The old mice must go before the next deal: left in place, they would be tested against the
    // new pattern's balls.
    for (int tag = kFirstTag; tag < m_tagCounter; ++tag) removeChildByTag(tag, true);
    addTime(1);
    fun_1SecPlusAction(0);
    // Must run before the deal, which overwrites the mouse count that sets the score and bar step.
    fun_ProgressFill();
    ++m_pattern;
    fun_Generate_Pattern();
}

void Lv_17_Place_the_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const double step = barStep(p, m_miceCount);
    if (step == 0) return;  // full: no score, no bar change
    // The score grows by the plain mouse count while the bar uses the banded rate: 4 mice at 50
    // percent give 4 points and move the bar to 52.
    Current_Level_Score += m_miceCount;
    cheeseBar().setPercentage(static_cast<float>(p + step));
}
