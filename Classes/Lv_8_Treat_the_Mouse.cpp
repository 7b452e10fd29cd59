/*
 * Runs a board of logs on which taps move the mouse from candy to candy. touchesBegan turns a tap
 * into a log number with logAt, and m_reachable then decides between jumpTo and missAt. jumpTo
 * records the new log, recomputes m_reachable and hands over to eatAt, which scores through
 * fun_ProgressFill and asks fun_Check_Complete_pattern whether the set is finished. A finished set
 * switches touch off and schedules fun_Generate_Pattern, which draws logs around m_currentLog and
 * switches touch on again. The state from setUpLevelState must be in place before the first set is
 * drawn and the first tap is judged.
 */
#include "Lv_8_Treat_the_Mouse.h"

#include <cmath>

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVString.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

using L8 = Lv_8_Treat_the_Mouse;

// Log centres, row by row from the top left.
constexpr Vec2 kLogPoints[L8::kLogs] = {
    {245.461685f, 512.729553f}, {421.046234f, 512.729553f}, {599.873352f, 511.675751f}, {776.592773f, 511.675751f},
    {246.434448f, 364.949982f}, {423.1539f, 364.949982f},   {598.900574f, 362.92337f},  {773.512329f, 364.949982f},
    {246.434448f, 217.170364f}, {424.126648f, 215.224823f}, {596.955017f, 215.224823f}, {775.619995f, 218.224197f},
};
// Steps of the mouse's root per column and row, counted from log 0, whose target is 0,0. The row
// step is negative because lower rows have a smaller y.
constexpr float kJumpColumn = 175.f, kJumpRow = -145.f;
constexpr float kJumpHeight = 10.f;
constexpr float kHitAreaDrop = 50.f;  // a hit area hangs this far below its log's centre
constexpr float kBodyAboveLog = 30.f;
// A candy lies on a log when it stands this close to the log's centre on
// both axes (reference units); candies are put exactly there.
constexpr float kOnLogTolerance = 1.f;
// Candies go on logs 0..10: the bottom-right log never holds one.
constexpr unsigned kCandyLogDraw = 11;

constexpr BarBand<float> kBarBands[] = {{60, 1.0f}, {80, 0.5f}, {100, 0.4f}};

LevelConfig treatValues() {
    LevelConfig c;
    c.level = L8::kLevel;
    c.screenName = "Lv8TreattheMouse";
    c.background.picture = "L8_bGi_PAD.jpg";
    c.clock.start = ClockStart::FirstTouch;
    c.bonus.text = LanguageTexts::englishForOthers({"+1 \n Second", 0}, {"+1 \n Second", 0},
                                                   {"+1 \n segundo", 0}, {"+1 \n секунды", 0},
                                                   {"+1 \n 秒", 0});
    c.bonus.fonts[0] = "Debussy";
    c.bonus.particleAt = {572, 652};
    c.bonus.particleZ = 70;
    c.hint.picture = "Hint_8.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Eat as much candy as you can!\nTap on the nearest log to jump.", 30},
        {"Eat as much candy as you can!\nTap on the nearest log to jump.", 35},
        {"Comer tanto dulces como puedas !\nToque en el registro más cercano para saltar.", 25},
        {"Ешьте столько конфет, как вы можете!\nНажмите на ближайшей журнале прыгать.", 25},
        {"あなたはできるだけ多くのキャンディーを食べる!\nジャンプする最寄りのログをタップします。", 20});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    c.end.unscheduleAll = true;  // a pending set is never laid out
    return c;
}

// Keeps the table reads in range: a log of -1, which logAt returns for a tap beside the logs, or
// of 12 would index outside kLogPoints.
bool validLog(int log) { return log >= 0 && log < L8::kLogs; }

}  // namespace

// --- rules that need no scene -----------------------------------------------------------

Vec2 Lv_8_Treat_the_Mouse::logPoint(int log) { return validLog(log) ? kLogPoints[log] : Vec2{kParkedX, kParkedY}; }

// The result is an offset for the mouse's root, not a point on the log. Log 6 is column 6 % 4 = 2
// and row 6 / 4 = 1, so it gives {350, -145}. An invalid log gives the same {0, 0} as log 0.
Vec2 Lv_8_Treat_the_Mouse::jumpTarget(int log) {
    if (!validLog(log)) return {0, 0};
    return {kJumpColumn * (log % kColumns), kJumpRow * (log / kColumns)};
}

// Rows and columns are compared apart because numbers wrap at a row's end: logs 3 and 4 differ by
// one but lie three columns apart, so they are no neighbours. Logs 0 and 5 touch diagonally and
// are.
bool Lv_8_Treat_the_Mouse::isNeighbour(int a, int b) {
    if (!validLog(a) || !validLog(b)) return false;
    return std::abs(a / kColumns - b / kColumns) <= 1 && std::abs(a % kColumns - b % kColumns) <= 1;
}

float Lv_8_Treat_the_Mouse::barRise(float p) {
    return barBandStep(kBarBands, p);
}

// --- set-up ----------------------------------------------------------------------------

Scene* Lv_8_Treat_the_Mouse::scene() { return sceneOf<Lv_8_Treat_the_Mouse>(); }

Lv_8_Treat_the_Mouse* Lv_8_Treat_the_Mouse::create() { return createWith<Lv_8_Treat_the_Mouse>(); }

Lv_8_Treat_the_Mouse::Lv_8_Treat_the_Mouse() : LevelFrame(treatValues()) {}

void Lv_8_Treat_the_Mouse::setUpLevelState() {
    m_currentLog = 0;
    m_reachable.fill(false);
    // From log 0 this opens logs 0, 1, 4 and 5. Without it the first tap on any log would count as
    // a miss.
    for (int log = 0; log < kLogs; ++log) m_reachable[log] = isNeighbour(0, log);
    m_eaten.fill(false);
}

void Lv_8_Treat_the_Mouse::buildLevel() {
    addBackground();
    Sprite* stand = KIVImage::imageAdd(this, "L8_Stand.png", ref::x(512), ref::y(307));
    stand->setScale(ref::sx(), ref::sy());
    reorderChild(stand, 2);
    for (int log = 0; log < kLogs; ++log) {
        Sprite* area = KIVImage::imageAdd("L8_Stand_hidden.png");
        // The sprite is hidden, but logAt tests its bounding box, so this position and the scale
        // below decide which taps count for the log.
        area->setPosition(ref::pt(kLogPoints[log].x, kLogPoints[log].y - kHitAreaDrop));
        area->setScale(1.1f * ref::sx(), 1.5f * ref::sy());
        area->setColor({255, 0, 0});
        area->setVisible(false);
        addChild(area, 3);
        m_hitAreas[log] = area;
    }
    fun_Set_Character();
    m_wrong = KIVImage::imageAdd("L8_Wrong.png");
    m_wrong->setScale(ref::s());
    park(m_wrong.get());
    addChild(m_wrong.get(), 10);
    // These three sprites serve all sets: fun_Generate_Pattern swaps their picture and moves them,
    // so they must exist before the call below.
    for (auto& candy : m_candies) {
        candy = KIVImage::imageAdd("L8_Food_1.png");
        candy->setScale(ref::s());
        park(candy.get());
        addChild(candy.get(), 4);
    }
    fun_Generate_Pattern(0);
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

void Lv_8_Treat_the_Mouse::fun_Set_Character() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    // The body starts over log 0 to agree with m_currentLog = 0 and with jumpTarget, whose offsets
    // are counted from there.
    p.bodyPosition = ref::pt(kLogPoints[0].x, kLogPoints[0].y + kBodyAboveLog);  // its body item does nothing
    m_mouse = LevelMouse::create(this, p, this);
}

// --- candies --------------------------------------------------------------------------------

void Lv_8_Treat_the_Mouse::fun_Generate_Pattern(float) {
    setTouchEnabled(true);
    for (int j = 0; j < kCandies; ++j) {
        int log;
        bool taken;
        // Draws again while the log is the mouse's own or was given to an earlier candy of this
        // set. At most three of the eleven logs are ruled out, so a free one is always left.
        do {
            log = static_cast<int>(engine::arc4random() % kCandyLogDraw);
            taken = log == m_currentLog;
            // Stops at j because the later slots still hold logs of the previous set.
            for (int k = 0; k < j; ++k) taken = taken || m_candyLogs[k] == log;
        } while (taken);
        m_candyLogs[j] = log;
    }
    m_kind = static_cast<int>(engine::arc4random() % kKinds) + 1;
    const std::string picture = KIVString::stringWithFormat("L8_Food_%d.png", m_kind)->text();
    for (int j = 0; j < kCandies; ++j) {
        Sprite* candy = m_candies[j].get();
        KIVImage::imageChange(candy, picture);
        candy->setPosition(ref::pt(kLogPoints[m_candyLogs[j]].x, kLogPoints[m_candyLogs[j]].y));
        // Ends any leftover of the eating sequence, whose last step would otherwise park the newly
        // placed candy.
        candy->stopAllActions();
        candy->setScale(0);
        candy->runAction(KIVScaleTo::applyScale(0.1f, ref::s()));
        m_eaten[j] = false;
    }
}

void Lv_8_Treat_the_Mouse::fun_Check_Complete_pattern() {
    for (bool eaten : m_eaten)
        if (!eaten) return;
    fun_1SecPlusAction(0);
    addTime(1);
    // No jump can change m_currentLog during the wait, so the new set is drawn around the log the
    // mouse really stands on.
    setTouchEnabled(false);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_8_Treat_the_Mouse::fun_Generate_Pattern), kNextSetDelay);
}

void Lv_8_Treat_the_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const float rise = barRise(p);
    if (rise == 0) return;  // full: no score either
    ++Current_Level_Score;
    cheeseBar().setPercentage(p + rise);
}

// --- taps ---------------------------------------------------------------------------------

int Lv_8_Treat_the_Mouse::logAt(Vec2 levelPoint) const {
    // The areas are children of this layer, so the point must be in level space; touchesBegan
    // passes touchPointInLevel() here and touchPoint() to the eyes.
    for (int log = 0; log < kLogs; ++log)
        if (m_hitAreas[log]->boundingBox().containsPoint(levelPoint)) return log;
    return -1;
}

// Logic runs ahead of the picture: m_currentLog, m_reachable and the candy are settled at once,
// while the jump still takes kJumpSeconds. A tap in mid-jump is therefore judged from the log
// being jumped to.
void Lv_8_Treat_the_Mouse::jumpTo(int log) {
    KIVSound::playEffect("ratty jumps front.mp3");
    m_mouse->Expression_Happy();
    m_currentLog = log;
    // The target is absolute, so a jump that cuts off an earlier one still ends exactly at its
    // log.
    const Vec2 target = ref::pt(jumpTarget(log).x, jumpTarget(log).y);
    m_mouse->stopAllActions();
    m_mouse->runAction(KIVJumpTo::applyJump(kJumpSeconds, target.x, target.y, ref::y(kJumpHeight), 1));
    for (int other = 0; other < kLogs; ++other) m_reachable[other] = isNeighbour(log, other);
    eatAt(log);
}

void Lv_8_Treat_the_Mouse::eatAt(int log) {
    const Vec2 at = ref::pt(kLogPoints[log].x, kLogPoints[log].y);
    const float tx = ref::x(kOnLogTolerance), ty = ref::y(kOnLogTolerance);
    for (int j = 0; j < kCandies; ++j) {
        Sprite* candy = m_candies[j].get();
        const Vec2 c = candy->getPosition();
        // An eaten candy stays on its log until its sequence parks it, so without the m_eaten test
        // a second hop on the same log would score it again.
        if (m_eaten[j] || std::fabs(c.x - at.x) >= tx || std::fabs(c.y - at.y) >= ty) continue;
        fun_ProgressFill();
        // Set before the completeness check, which reads it. A full bar does not prevent this, so
        // sets and their extra seconds go on after scoring has stopped.
        m_eaten[j] = true;
        candy->stopAllActions();
        // The 0.2 s delay matches kJumpSeconds, so the candy shrinks as the mouse arrives. The
        // whole sequence takes 0.3 s and is over before the next set at 0.5 s.
        candy->runAction(KIVSequence::applySequence(KIVDelayTime::applyDelayTime(0.2f),
                                                    KIVScaleTo::applyScale(0.1f, 0),
                                                    KIVMoveTo::applyMove(0, ref::x(kParkedX), ref::y(kParkedY)),
                                                    nullptr));
        fun_Check_Complete_pattern();
        return;
    }
}

void Lv_8_Treat_the_Mouse::missAt(int log) {
    KIVSound::playEffect("wrong jump.mp3");
    m_mouse->Expression_sad();
    const Vec2 at = ref::pt(kLogPoints[log].x, kLogPoints[log].y);
    const float s = ref::s();
    m_wrong->stopAllActions();
    // The cross moves first and shrinks to nothing in no time, then grows on the tapped log. It is
    // parked again after 0.2 + 0.5 + 0.1 = 0.8 s; a new miss restarts it.
    m_wrong->runAction(KIVSequence::applySequence(
        KIVMoveTo::applyMove(0, at.x, at.y), KIVScaleTo::applyScale(0, 0), KIVScaleTo::applyScale(0.2f, s),
        KIVDelayTime::applyDelayTime(0.5f), KIVScaleTo::applyScale(0.1f, 0),
        KIVMoveTo::applyMove(0, ref::x(kParkedX), ref::y(kParkedY)), nullptr));
}

void Lv_8_Treat_the_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);  // the first touch starts the clock
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    const int log = logAt(touchPointInLevel());
    if (log >= 0) {
        if (m_reachable[log])
            jumpTo(log);
        else
            missAt(log);
    }
    engine::log("%f,%f", touchPoint().x, touchPoint().y);
}

// Dragging turns the eyes but starts no jump; a log is chosen when the touch begins.
void Lv_8_Treat_the_Mouse::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    engine::log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_8_Treat_the_Mouse::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStop();
}
