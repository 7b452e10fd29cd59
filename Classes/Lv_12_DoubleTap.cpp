#include "Lv_12_DoubleTap.h"

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "MousePatterns.h"
#include "ReferenceFrame.h"
#include "engine/core/Touch.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"

using namespace engine;
using MousePatterns::Draw;
using MousePatterns::PickRule;

// --- values ----------------------------------------------------------------------------

namespace {

// One stage: whose grid of places it fills (a pattern of the shared grids,
// every place of it), how many mice take the first colour, and its colours.
// Even stages are blue and green, odd ones purple and red; both counts of a
// stage are even, so it always splits into same-colour pairs.
struct Stage {
    int gridOfPattern;
    PickRule picks;
    int pickedColour;
    int otherColour;
};

constexpr int kBlue = MouseColor::kBlue, kGreen = MouseColor::kGreen;
constexpr int kPurple = MouseColor::kPurple, kRed = MouseColor::kRed;

const Stage kStages[Lv_12_DoubleTap::kStageCount] = {
    {0, {2, Draw::Mask, 3}, kBlue, kGreen},      // 0: 4 mice
    {1, {2, Draw::Modulo, 6}, kPurple, kRed},    // 1: 6
    {2, {4, Draw::Mask, 7}, kBlue, kGreen},      // 2: 8
    {1, {2, Draw::Modulo, 6}, kPurple, kRed},    // 3: 6
    {4, {4, Draw::Modulo, 10}, kBlue, kGreen},   // 4: 10
    {5, {6, Draw::Modulo, 12}, kPurple, kRed},   // 5: 12
    {6, {6, Draw::Modulo, 14}, kBlue, kGreen},   // 6: 14
    {6, {6, Draw::Modulo, 14}, kPurple, kRed},   // 7: 14
    {8, {4, Draw::Mask, 7}, kBlue, kGreen},      // 8: 8 in a row
    {0, {2, Draw::Mask, 3}, kPurple, kRed},      // 9: 4
    {1, {2, Draw::Modulo, 6}, kBlue, kGreen},    // 10: 6
    {2, {4, Draw::Mask, 7}, kPurple, kRed},      // 11: 8
    {2, {4, Draw::Mask, 7}, kBlue, kGreen},      // 12: 8
    {4, {6, Draw::Modulo, 10}, kPurple, kRed},   // 13: 10
    {5, {6, Draw::Modulo, 12}, kBlue, kGreen},   // 14: 12
    {6, {6, Draw::Modulo, 14}, kPurple, kRed},   // 15: 14
    {6, {6, Draw::Modulo, 14}, kBlue, kGreen},   // 16: 14
};

// Bar bands: below each limit, the rise per mouse of a completed stage.
constexpr BarBand<double> kBarBands[] = {{40, 0.4}, {100, 0.2}};

constexpr int kPopFrames = 17;
constexpr float kPopFrameSeconds = 0.01f;
constexpr float kPopScale = 1.5f;  // of s
constexpr float kRingTurnSeconds = 2.f;
constexpr int kRingZ = 2, kRingMouseZ = 3;

int wrapped(int k) { return ((k % Lv_12_DoubleTap::kStageCount) + Lv_12_DoubleTap::kStageCount) % Lv_12_DoubleTap::kStageCount; }

// The level's frame pieces.
LevelConfig doubleTapValues() {
    LevelConfig c;
    c.level = Lv_12_DoubleTap::kLevel;
    c.multiTouch = true;
    c.screenName = "Lv12DoubleTap";
    c.background.picture = "L12_BACKGORUND_IPAD.jpg";
    c.clock.start = ClockStart::FirstTouch;
    c.bonus = BonusValues::topCentre(70);
    c.bonus.text = LanguageTexts::englishForOthers({"+1 \n Second", 0}, {"+1 \n Second", 0},
                                                   {"+1 \n segundo", 0}, {"+1 \n секунды", 0},
                                                   {"+1 \n 秒", 0});
    c.bonus.riseFrom = {572, 602};
    c.bonus.riseTo = {572, 650};
    c.hint.picture = "Hint_12.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Pop the same colored mouse,\ntwo at a time!", 35}, {"Pop the same colored mouse,\ntwo at a time!", 35},
        {"Pop los mismos ratone de colores,\ndos a la vez!", 30}, {"Поп же цветные мышей,\nпо два за раз!", 30},
        {"同じ色のマウスを置いたポップ,\n一度に二つ!", 30});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    c.end.unscheduleAll = true;  // a pending stage is never placed
    return c;
}

}  // namespace

// --- rules without a level ---------------------------------------------------------------

int Lv_12_DoubleTap::miceOfStage(int k) { return MousePatterns::gridOf(kStages[wrapped(k)].gridOfPattern).count; }

double Lv_12_DoubleTap::barStepPerMouse(float p) {
    return barBandStep(kBarBands, p);
}

// --- set-up ----------------------------------------------------------------------------------

Scene* Lv_12_DoubleTap::scene() { return sceneOf<Lv_12_DoubleTap>(); }

Lv_12_DoubleTap* Lv_12_DoubleTap::create() { return createWith<Lv_12_DoubleTap>(); }

Lv_12_DoubleTap::Lv_12_DoubleTap() : LevelFrame(doubleTapValues()) {}

void Lv_12_DoubleTap::setUpLevelState() {
    m_pairsPopped = 0;
    L12_Touch1 = L12_Touch1_tag = L12_Touch2 = L12_Touch2_tag = 0;
    m_nextTag = kFirstTag;
    m_firstTag = 0;
    m_stage = 0;
    m_stageSize = 0;
}

void Lv_12_DoubleTap::buildLevel() {
    addBackground();
    addRing();
    fun_CreatePattern();
    fun_GeneratePattern(0);
    buildBonusLabel();
    fun_SetToppanel();
    addPopSprites();
    buildHint();
}

void Lv_12_DoubleTap::addRing() {
    Sprite* ring = KIVImage::imageAdd("L12_Ring.png");
    ring->setPosition(ref::pt(512, 384));
    ring->setScale(ref::s());
    addChild(ring, kRingZ);
    ring->runAction(KIVRepeatForever::applyRepeatForever(KIVRotateBy::applyRotate(kRingTurnSeconds, 180)));
    // Turns with the ring.
    Sprite* mouse = KIVImage::imageAdd("L12_mouse.png");
    mouse->setPosition(ring->getContentSize().width / 2, ring->getContentSize().height / 2);
    mouse->setScale(ref::s());
    ring->addChild(mouse, kRingMouseZ);
}

void Lv_12_DoubleTap::addPopSprites() {
    const Vec2 at[2] = {L12_point1, L12_point2};
    for (int i = 0; i < 2; ++i) {
        m_pop[i] = KIVImage::imageAdd("Lv1_Particles0.png");
        m_pop[i]->setScale(kPopScale * ref::s());
        m_pop[i]->setPosition(at[i]);
        addChild(m_pop[i], kPopZ);
        m_popFrames[i] = KIVArray::create();
        for (int f = 1; f <= kPopFrames; ++f)
            m_popFrames[i]->setObject(KIVString::stringWithFormat("Lv1_Particles%d.png", f));
    }
}

void Lv_12_DoubleTap::fun_CreatePattern() {
    // Only the places a stage fills are kept.
    m_slots.assign(kStageCount, {});
    for (int k = 0; k < kStageCount; ++k) {
        const MousePatterns::Grid grid = MousePatterns::gridOf(kStages[k].gridOfPattern);
        for (int i = 0; i < grid.count; ++i) m_slots[k].push_back(ref::pt(grid.points[i].x, grid.points[i].y));
    }
}

void Lv_12_DoubleTap::fun_GeneratePattern(float) {
    Lv1_Char_No_Of_Tap = 0;
    log("inner level =  %d", m_stage);
    // The index wraps here too, so no path can build past the last stage.
    const int k = wrapped(m_stage);
    const Stage& stage = kStages[k];
    const std::vector<int> picks = MousePatterns::drawPicks(stage.picks);
    m_firstTag = m_nextTag;
    log("Pattern Start tag : %d", m_firstTag);
    const std::vector<Vec2>& slots = m_slots[k];
    for (int i = 0; i < int(slots.size()); ++i) {
        const int colour = MousePatterns::isPicked(picks, i) ? stage.pickedColour : stage.otherColour;
        if (Character* mouse = Character::create()) {
            mouse->L12_setCharacter(slots[i], m_nextTag, colour);
            addChild(mouse, kMouseZ, m_nextTag);
        } else {
            log("LEVEL12: mouse %d not built", m_nextTag);
        }
        ++m_nextTag;
    }
    m_stageSize = int(slots.size());
    m_stage = wrapped(k + 1);
}

Character* Lv_12_DoubleTap::mouse(int tag) const { return dynamic_cast<Character*>(getChildByTag(tag)); }

// --- pairs -------------------------------------------------------------------------------------

void Lv_12_DoubleTap::clearPair() {
    L12_Touch1 = L12_Touch1_tag = L12_Touch2 = L12_Touch2_tag = 0;
    L12_point1 = L12_point2 = Vec2(0, 0);
}

Vec2 Lv_12_DoubleTap::bodyInLevel(const Character& mouse) const {
    const MouseParts* root = mouse.rootLayer;
    if (!root) return mouse.getPosition();
    return toLevelSpace(root->convertToWorldSpace(root->bodyPosition()));
}

void Lv_12_DoubleTap::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    if (touches.size() == 2)
        L12_point2 = Director::instance().convertToGL(touches[1]->getLocationInView());
    else
        L12_point2 = touchPoint();
}

void Lv_12_DoubleTap::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    // A pair is two same-colour mice held at once: two fingers on one mouse
    // (which reports it twice) would pop one mouse and count a pair.
    if (L12_Touch1 != 0 && L12_Touch2 != 0 && L12_Touch1_tag != L12_Touch2_tag) popHeldPair();
    clearPair();
}

void Lv_12_DoubleTap::touchesCancelled(const TouchList& touches, Event* event) {
    LevelFrame::touchesCancelled(touches, event);
    clearPair();
}

void Lv_12_DoubleTap::onEnter() {
    LevelFrame::onEnter();
    // Whatever was held when the pause screen came up was let go under it.
    clearPair();
}

void Lv_12_DoubleTap::popHeldPair() {
    Character* first = mouse(L12_Touch1_tag);
    Character* second = mouse(L12_Touch2_tag);
    if (!first || !second) return;  // not of this stage: nothing to pop
    KIVSound::playEffect("ratty jumps left.mp3");
    // The bursts go where the two mice stand, read before they go.
    L12_point1 = bodyInLevel(*first);
    L12_point2 = bodyInLevel(*second);
    const Vec2 at[2] = {L12_point1, L12_point2};
    for (int i = 0; i < 2; ++i) {
        m_pop[i]->setPosition(at[i]);
        m_pop[i]->runAction(KIVFrameAnimation::applyFrame(kPopFrameSeconds, m_popFrames[i].get()));
    }
    log("point chcek1= %f,%f", L12_point1.x, L12_point1.y);
    log("point chcek2= %f,%f", L12_point2.x, L12_point2.y);
    removeChild(first, true);
    removeChild(second, true);
    log("Inner = %d", m_stageSize);
    ++m_pairsPopped;
    if (m_pairsPopped != m_stageSize / 2) return;
    // The stage is complete.
    m_pairsPopped = 0;
    addTime(1);
    fun_1SecPlusAction(0);
    fun_ProgressFill();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_12_DoubleTap::fun_GeneratePattern), kNextStageDelay);
}

void Lv_12_DoubleTap::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const double step = barStepPerMouse(p);
    if (step == 0) return;  // full: no score, no bar change
    Current_Level_Score += m_stageSize;
    cheeseBar().setPercentage(static_cast<float>(p + m_stageSize * step));
}
