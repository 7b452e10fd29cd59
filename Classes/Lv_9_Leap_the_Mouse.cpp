/*
 * Builds a tower of sound and broken stands once and then moves it down a row for each jump, so
 * the mouse stays at one height. A button press goes through jump, which changes m_column and
 * starts the scroll, and fun_Stand_Check then judges the stand found at that column. A sound
 * landing scores and gives the buttons back. A broken stand drops the mouse, and
 * fun_find_new_Stand brings it back to a sound stand of the same row and schedules the check
 * again. The buttons and m_recovering keep these timed steps from overlapping, since positions are
 * read when nothing should be moving.
 */
#include "Lv_9_Leap_the_Mouse.h"

#include <cmath>

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVLayer.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

using L9 = Lv_9_Leap_the_Mouse;

// Per pattern, left to right: 1 a sound stand, 0 a broken one.
struct RowPattern {
    int three[3];
    int four[4];
};
// Every row here has at least one sound stand, and that must stay so. buildRow takes the height
// for the next row from a sound stand, and fun_find_new_Stand needs one to land on after a fall.
constexpr RowPattern kRowPatterns[L9::kPatterns] = {
    {{1, 1, 1}, {0, 1, 1, 0}}, {{1, 0, 1}, {1, 1, 0, 1}}, {{1, 1, 1}, {0, 1, 1, 0}}, {{1, 0, 1}, {0, 1, 0, 1}},
    {{0, 1, 1}, {0, 1, 1, 1}}, {{0, 1, 1}, {1, 1, 1, 1}}, {{0, 1, 1}, {1, 1, 0, 1}}, {{0, 1, 1}, {0, 1, 1, 0}},
    {{1, 0, 1}, {0, 1, 0, 1}}, {{0, 1, 1}, {0, 0, 1, 1}}, {{0, 1, 1}, {1, 1, 0, 1}}, {{1, 1, 1}, {0, 1, 0, 1}},
    {{1, 0, 1}, {1, 0, 1, 1}}, {{1, 0, 1}, {0, 1, 1, 1}}, {{1, 0, 1}, {0, 1, 1, 0}},
};
// These are columns 2, 4 and 6 of columnX, and the four places below are columns 1, 3, 5 and 7. A
// jump of one column therefore always leads from a place of one row to a place of the next.
constexpr float kThreePlaces[3] = {280, 512, 744};
constexpr float kFourPlaces[4] = {164, 396, 628, 860};
// Half the 232 units between two places of a row.
constexpr float kColumnStep = 116.f;
constexpr float kFirstRowY = 250.f;
constexpr int kTiles = 20;
constexpr float kWorldStep = 100.f;   // the world moves half as far as the tower
constexpr float kMoveSeconds = 0.1f;
constexpr float kJumpSeconds = 0.1f;
constexpr float kJumpHeight = 150.f;
constexpr float kRecoveryJumpSeconds = 0.2f;
constexpr float kFallSeconds = 0.2f;
constexpr float kMouseFall = 500.f, kStandFall = 300.f;
// The buttons return after the 0.2 s recovery jump but before the check at 0.3 s; in that gap
// m_recovering makes jump ignore a press.
constexpr float kButtonsBackDelay = 0.25f;  // after the recovery jump starts
constexpr float kRecoveryCheckDelay = 0.3f;
constexpr float kClockAboveStand = 50.f;
// One row in ten pairs carries a clock: the draw % 10 that is 4.
constexpr unsigned kClockDraws = 10, kClockDraw = 4;
// A stand or clock is "at" a place within this many reference units on each axis.
constexpr float kPlaceTolerance = 1.f;

constexpr BarBand<float> kBarBands[] = {{60, 1.0f}, {80, 0.2f}, {100, 0.13f}};

LevelConfig leapValues() {
    LevelConfig c;
    c.level = L9::kLevel;
    c.screenName = "Lv9LeaptheMouse";
    c.advertisementHook = true;
    c.clock.start = ClockStart::FirstTouch;  // or the first press of a jump button
    c.bonus.text = LanguageTexts::creationForOthers({"+2 \n Seconds", 0}, {"+2 \n Seconds", 0},
                                                    {"+2 \n segundos", 0}, {"+2 \n секунды", 0},
                                                    {"+2 \n 秒", 0});
    c.bonus.fonts[0] = "Debussy";
    c.bonus.particleAt = {572, 652};
    c.bonus.particleZ = 70;
    c.hint.picture = "Hint_9.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Jump as high as you can!\nTap the buttons to jump.", 30},
        {"Jump as high as you can!\nTap the buttons to jump.", 35},
        {"Salta tan alto como puedas!\nToque los botones para saltar.", 33},
        {"Перейти как можно!\nНажмите на кнопки, чтобы прыгать.", 30},
        {"あなたはできるだけ高くジャンプ!\nジャンプするボタンをタップします。", 30});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    // The jump buttons are not guarded under the hint: they stay as they are.
    c.end.unscheduleAll = true;  // a pending check or recovery never comes
    c.end.pauseOffAfterBest = true;
    return c;
}

}  // namespace

// --- rules that need no scene -----------------------------------------------------------

float Lv_9_Leap_the_Mouse::columnX(int column) { return 164.f + kColumnStep * (column - 1); }

// An index outside the table or the row reads as 0, the same as a broken stand. Pattern 3 has the
// four-row {0, 1, 0, 1}, so i = 1 gives 1, while i = 3 of its three-row gives 0.
int Lv_9_Leap_the_Mouse::patternStand(int pattern, bool fourRow, int i) {
    if (pattern < 0 || pattern >= kPatterns || i < 0 || i >= (fourRow ? 4 : 3)) return 0;
    return fourRow ? kRowPatterns[pattern].four[i] : kRowPatterns[pattern].three[i];
}

float Lv_9_Leap_the_Mouse::barRise(float p) {
    return barBandStep(kBarBands, p);
}

// Place and tolerance are given in reference units and scaled before comparing. The tolerance
// absorbs rounding from repeated moves, but a node still on its way down does not match, so the
// check has to wait for the scroll to end.
bool Lv_9_Leap_the_Mouse::standsAt(const Node* node, float x, float y) {
    const Vec2 p = node->getPosition();
    return std::fabs(p.x - ref::x(x)) < ref::x(kPlaceTolerance) && std::fabs(p.y - ref::y(y)) < ref::y(kPlaceTolerance);
}

// --- set-up ----------------------------------------------------------------------------

Scene* Lv_9_Leap_the_Mouse::scene() { return sceneOf<Lv_9_Leap_the_Mouse>(); }

Lv_9_Leap_the_Mouse* Lv_9_Leap_the_Mouse::create() { return createWith<Lv_9_Leap_the_Mouse>(); }

Lv_9_Leap_the_Mouse::Lv_9_Leap_the_Mouse() : LevelFrame(leapValues()) {}

void Lv_9_Leap_the_Mouse::setUpLevelState() {
    // Column 4 is x = 164 + 116 * 3 = 512, the x at which fun_Set_Character puts the body. The two
    // must agree, or the checks would look at the wrong stand.
    m_column = 4;
    m_recovering = false;
    m_pattern = 0;
    // Tags are counted from the list sizes, so empty lists also restart the tags. m_lastSoundY
    // needs no reset, because the first row sets it before it is read.
    m_sound.clear();
    m_broken.clear();
    m_clocks.clear();
}

void Lv_9_Leap_the_Mouse::buildLevel() {
    buildWorld();
    buildButtons();
    fun_Set_Character();
    fun_Generate_Pattern();
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

void Lv_9_Leap_the_Mouse::buildWorld() {
    m_world = KIVLayer::layerAdd(this);
    reorderChild(m_world.get(), 1);
    float y = 0;
    for (int k = 0; k < kTiles; ++k) {
        Sprite* tile = KIVImage::imageAdd("L9_bg.jpg");
        tile->setScale(ref::sx(), ref::sy());
        // With the anchor at the bottom edge, y is the foot of a tile, and adding the scaled
        // height puts the next one directly on top.
        tile->setAnchorPoint({0.5f, 0});
        tile->setPosition(ref::x(512), y);
        m_world->addChild(tile, 1);
        y += tile->boundingBox().size.height;
    }
    Sprite* ground = KIVImage::imageAdd("L9_Cgesee.png");
    ground->setScale(ref::sx(), ref::sy());
    ground->setPosition(ref::pt(512, 132));
    // The ground belongs to the world and scrolls with the background. The stands are children of
    // the level itself, which lets them move at their own rate.
    m_world->addChild(ground, 5);
}

void Lv_9_Leap_the_Mouse::buildButtons() {
    auto add = [this](const char* picture, float x, SelMenuHandler action, RefPtr<MenuItemImage>& item,
                      RefPtr<Menu>& menu) {
        item = KIVButtonImage::imageAdd(picture, picture, this, action);
        item->setScale(ref::sx(), ref::sy());
        // Anchored at its foot, so the squash in jump lowers the top while the button's base stays
        // put.
        item->setAnchorPoint({0.5f, 0});
        menu = KIVButton::btnAdd(item.get(), this, ref::x(x), ref::y(102), nullptr);
        reorderChild(menu.get(), 30);
    };
    add("L9_Jump_left.png", 140, menu_selector(Lv_9_Leap_the_Mouse::fun_btn_LeftAction), m_leftItem, m_leftMenu);
    add("L9_Jump_right.png", 884, menu_selector(Lv_9_Leap_the_Mouse::fun_btn_RightAction), m_rightItem,
        m_rightMenu);
}

void Lv_9_Leap_the_Mouse::fun_Set_Character() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    p.bodyPosition = ref::pt(512, 320);  // its body item does nothing
    m_mouse = LevelMouse::create(this, p, this);
}

// --- the tower --------------------------------------------------------------------------

void Lv_9_Leap_the_Mouse::buildRow(bool fourRow, float y, bool withClock) {
    const int places = fourRow ? 4 : 3;
    const float* xs = fourRow ? kFourPlaces : kThreePlaces;
    float firstSoundX = 0;
    bool anySound = false;
    for (int i = 0; i < places; ++i) {
        const bool sound = patternStand(m_pattern, fourRow, i) == 1;
        Sprite* stand = KIVImage::imageAdd(sound ? "L9_Full_Stand.png" : "L9_Broken_Stand.png");
        stand->setScale(ref::sx(), ref::sy());
        stand->setPosition(ref::pt(xs[i], y));
        auto& list = sound ? m_sound : m_broken;
        // The tag is the first tag plus the stand's index in its list, so the size has to be read
        // before the stand is appended.
        addChild(stand, 3, (sound ? kFirstSoundTag : kFirstBrokenTag) + static_cast<int>(list.size()));
        list.emplace_back(stand);
        if (!sound) continue;
        // Remembers the leftmost sound stand for the clock. In the row {0, 1, 0, 1} that is the
        // place at 396.
        if (!anySound) firstSoundX = xs[i];
        anySound = true;
        // Kept in reference units, as fun_Generate_Pattern adds kRowStep to it for the next row.
        m_lastSoundY = y;
        if (fourRow) log("clock pos=%f,%f", stand->getPositionX(), stand->getPositionY());
    }
    if (!withClock || !anySound) return;
    Sprite* clock = KIVImage::imageAdd("L9_Time.png");
    clock->setScale(ref::s());
    clock->setPosition(ref::pt(firstSoundX, y + kClockAboveStand));
    addChild(clock, 3, kFirstClockTag + static_cast<int>(m_clocks.size()));
    m_clocks.emplace_back(clock);
    if (fourRow) log("clock pos=%f,%f", clock->getPositionX(), clock->getPositionY());
}

void Lv_9_Leap_the_Mouse::fun_Generate_Pattern() {
    for (int pair = 0; pair < kRowPairs; ++pair) {
        const unsigned draw = engine::arc4random() % kClockDraws;
        log("Clock = %d", static_cast<int>(draw) + 1);
        int clockRow = -1;
        // A second draw picks the row of the pair: 0 the row of three, 1 the row of four. In the
        // first pair a 0 yields no clock.
        if (draw == kClockDraw) clockRow = static_cast<int>(engine::arc4random() & 1);
        const int lastTag = kFirstSoundTag + static_cast<int>(m_sound.size()) - 1;
        log("last_tag =%d", lastTag);
        // The first row has no stand below it to hang a clock from.
        const bool first = pair == 0;
        buildRow(false, first ? kFirstRowY : m_lastSoundY + kRowStep, clockRow == 0 && !first);
        log("last_tag =%d", kFirstSoundTag + static_cast<int>(m_sound.size()) - 1);
        // m_lastSoundY already holds the height of the three-row just built, so this row lies one
        // step above it.
        buildRow(true, m_lastSoundY + kRowStep, clockRow == 1);
        // Starts again with pattern 0 after the last one, so the tower may have more pairs than
        // there are patterns.
        m_pattern = (m_pattern + 1) % kPatterns;
    }
}

// --- jumps ---------------------------------------------------------------------------------

void Lv_9_Leap_the_Mouse::fun_btn_LeftAction(Ref*) {
    log("LEFT PRESSED 1");
    jump(-1, m_leftItem.get());
}

void Lv_9_Leap_the_Mouse::fun_btn_RightAction(Ref*) { jump(+1, m_rightItem.get()); }

void Lv_9_Leap_the_Mouse::jump(int direction, MenuItem* item) {
    // A press while a fall's recovery is pending would schedule no check of
    // its own (one is already waiting) and its landing would never be judged.
    if (m_recovering) return;
    // At the outer columns the press is dropped before startClock, so pushing against the edge
    // neither starts the clock nor moves the tower.
    if (m_column == (direction < 0 ? 1 : kColumns)) return;
    const bool left = direction < 0;
    log(left ? "LEFT PRESSED" : "RIGHT PRESSED");
    KIVSound::playEffect(left ? "ratty jumps left.mp3" : "ratty jumps right.mp3");
    m_mouse->Expression_Happy();
    startClock();
    // Stays off until fun_Stand_Check has judged the landing. The jump and the scroll take their
    // targets from current positions, so a press in mid-move would leave mouse and tower off their
    // places.
    fun_Touch_off();
    const float sx = ref::sx(), sy = ref::sy();
    // Ends a squash still running and restores the full size before the new one starts.
    item->stopAllActions();
    item->setScale(sx, sy);
    item->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, sx, 0.9f * sy),
                                               KIVScaleTo::applyScale(0.1f, sx, sy), nullptr));
    const Vec2 at = m_mouse->getPosition();
    // Lands at the height it left, since the tower comes down by one row meanwhile. A left jump
    // from x = 0 ends at -116 reference units.
    m_mouse->runAction(
        KIVJumpTo::applyJump(kJumpSeconds, at.x + ref::x(kColumnStep * direction), at.y, ref::y(kJumpHeight), 1));
    // Changed at once, because fun_Stand_Check looks up the landing place from it and not from the
    // mouse's position.
    m_column += direction;
    fun_Move_bg_Down();
}

void Lv_9_Leap_the_Mouse::fun_Move_bg_Down() {
    const float down = ref::y(kRowStep);
    auto moveDown = [down](Sprite* node) {
        node->runAction(KIVEaseOut::applyEaseOut(
            KIVMoveTo::applyMove(kMoveSeconds, node->getPositionX(), node->getPositionY() - down), 1.0f));
    };
    // Fallen stands and collected clocks stay in these lists, so they are moved along with the
    // rest.
    for (auto& stand : m_sound) moveDown(stand.get());
    for (auto& stand : m_broken) moveDown(stand.get());
    for (auto& clock : m_clocks) moveDown(clock.get());
    m_world->runAction(KIVMoveTo::applyMove(kMoveSeconds, m_world->getPositionX(),
                                            m_world->getPositionY() - ref::y(kWorldStep)));
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_9_Leap_the_Mouse::fun_Stand_Check), kCheckDelay);
}

// Judges a landing after a jump and also after a recovery. In the second case it clears
// m_recovering, which lets jump accept presses again. The search covers the broken stands; when
// none is at the mouse's column, the landing counts as sound.
void Lv_9_Leap_the_Mouse::fun_Stand_Check(float) {
    if (m_recovering)
        m_recovering = false;
    else
        fun_Touch_off();
    const float x = columnX(m_column);
    for (auto& clock : m_clocks) {
        if (!standsAt(clock.get(), x, kClockY)) continue;
        // Hidden and then parked, so that it no longer matches the place and cannot be collected
        // twice.
        clock->runAction(KIVSequence::applySequence(
            KIVHide::create(), KIVMoveTo::applyMove(0, ref::x(kParkedX), ref::y(kParkedY)), nullptr));
        addTime(2);
        fun_1SecPlusAction(0);
    }
    for (auto& stand : m_broken) {
        if (!standsAt(stand.get(), x, kStandY)) continue;
        m_mouse->Expression_sad();
        fun_Touch_off();
        stand->runAction(
            KIVMoveTo::applyMove(kFallSeconds, stand->getPositionX(), stand->getPositionY() - ref::y(kStandFall)));
        // Ends a jump that may still be running, which would otherwise pull against the fall.
        m_mouse->stopAllActions();
        m_mouse->runAction(KIVMoveTo::applyMove(kFallSeconds, m_mouse->getPositionX(),
                                                m_mouse->getPositionY() - ref::y(kMouseFall)));
        // The buttons stay off through the fall; fun_find_new_Stand arranges their return.
        KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_9_Leap_the_Mouse::fun_find_new_Stand), kRecoveryDelay);
        return;  // a fall scores nothing
    }
    fun_Toouch_On();
    // Also reached after a recovery, so the landing that follows a fall scores like any other.
    fun_ProgressFill();
}

void Lv_9_Leap_the_Mouse::fun_find_new_Stand(float) {
    log("HINT CALLED");
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_9_Leap_the_Mouse::fun_Toouch_On), kButtonsBackDelay);
    // The leftmost sound stand of the row fallen through: the lowest tag at
    // the stand height on one of the columns.
    bool found = false;
    for (auto& stand : m_sound) {
        for (int c = 1; c <= kColumns && !found; ++c) {
            // Stands of other rows lie at other heights and fail this test. buildRow hangs a clock
            // over the same leftmost sound stand, so a recovery can still collect it.
            if (!standsAt(stand.get(), columnX(c), kStandY)) continue;
            m_column = c;
            found = true;
        }
        if (found) break;
    }
    if (found)
        m_mouse->runAction(KIVJumpTo::applyJump(kRecoveryJumpSeconds, ref::x(kColumnStep * (m_column - 4)), 0,
                                                ref::y(kJumpHeight), 1));
    // Has to be set before the scheduled check runs, which would otherwise take the landing for a
    // normal jump and switch the buttons off again.
    m_recovering = true;
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_9_Leap_the_Mouse::fun_Stand_Check), kRecoveryCheckDelay);
}

// Switches the two button menus, not the layer's own touch, so the eyes keep following a finger
// while jumps are blocked.
void Lv_9_Leap_the_Mouse::fun_Touch_off(float) {
    m_leftMenu->setTouchEnabled(false);
    m_rightMenu->setTouchEnabled(false);
    log("fun_Toouch_Off");
}

// Takes a float so that it can also run as a timer callback, as fun_find_new_Stand uses it.
void Lv_9_Leap_the_Mouse::fun_Toouch_On(float) {
    m_leftMenu->setTouchEnabled(true);
    m_rightMenu->setTouchEnabled(true);
    log("fun_Toouch_On");
}

void Lv_9_Leap_the_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const float rise = barRise(p);
    // The bar's step shrinks as it fills, but the score goes up by one for each landing until the
    // rise becomes 0.
    if (rise == 0) return;  // full: no score either
    ++Current_Level_Score;
    cheeseBar().setPercentage(p + rise);
}

// A landing check still to come would end in fun_Toouch_On, so the menus stay off because
// c.end.unscheduleAll drops pending timers.
void Lv_9_Leap_the_Mouse::onBestScoreStored() {
    m_leftMenu->setTouchEnabled(false);
    m_rightMenu->setTouchEnabled(false);
}

// --- touches ------------------------------------------------------------------------------

void Lv_9_Leap_the_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);  // the first touch starts the clock
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    engine::log("%f,%f", touchPoint().x, touchPoint().y);
}

// Touches on the layer move the eyes and may start the clock, but jumps come from the two buttons
// alone.
void Lv_9_Leap_the_Mouse::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    engine::log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_9_Leap_the_Mouse::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStop();
}
