/*
 * Keeps a row of random candies that is cleared from the front by colour. A candy's tag gives both
 * its colour and its index in that colour's two parallel lists, the sprites and their eaten flags.
 * The five button callbacks meet in colourTap, which looks by position for a candy of that colour
 * at the mouth. A hit marks it eaten, sends it flying, shifts the rest and sets timers for a new
 * candy, the buttons and the chewing.
 */
#include "Lv_6_Candy.h"

#include <algorithm>
#include <utility>

#include "Globals.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// The buttons, the random draw and the tag sums all index this table by colour, so its rows have
// to keep the enum's order.
struct ColourRow {
    const char* button;  // normal and selected picture
    Vec2 menuAt;         // reference units
    const char* candy;
    // Has to be 10000 * (row + 1), because colourIndexOfTag finds the row by division alone.
    int firstTag;
};

// One row per CandyColour, in button order.
const ColourRow kColours[Lv_6_Candy::kColourCount] = {
    {"Lv6_thumb_Red_Candy.png", {232, 170}, "Lv6_candy_Red.png", 10000},
    {"Lv6_thumb_Purple_Candy.png", {372, 170}, "Lv6_candy_Purple.png", 20000},
    {"Lv6_thumb_Green_Candy.png", {512, 170}, "Lv6_candy_Green.png", 30000},
    {"Lv6_thumb_Blue_Candy.png", {652, 170}, "Lv6_candy_Blues.png", 40000},
    {"Lv6_thumb_Orange_Candy.png", {792, 170}, "Lv6_candy_orange.png", 50000},
};

// Buttons start smaller than the size a press leaves them at.
constexpr float kButtonStartScale = 0.8f;
constexpr Vec2 kBeltAt{707, 403};
constexpr Vec2 kMouseAt{122, 346};
// The eaten candy's flight: to the lips, then into the mouth.
constexpr Vec2 kLipsAt{447, 537};
// Not the belt's kMouthX: the front candy waits there, at x 575, and its flight ends here, close
// to kMouseAt.
constexpr Vec2 kMouthAt{140, 350};

// The level's frame pieces.
LevelConfig candyValues() {
    LevelConfig c;
    c.level = Lv_6_Candy::kLevel;
    c.screenName = "Lv6Candy";
    c.background.picture = "Lv6_Ipad.jpg";
    c.clock.start = ClockStart::FirstTouch;  // or the first colour tap
    c.bonus.text = LanguageTexts::englishForOthers({"+3 \n Seconds", 0}, {"+3 \n Seconds", 0},
                                                   {"+3 \n segundos", 0}, {"+3 \n секунды", 0},
                                                   {"+3 \n 秒", 0});
    c.bonus.labelsAt = {620, 686};
    c.bonus.particleAt = {620, 686};
    c.bonus.particleZ = 70;
    c.bonus.riseFrom = {620, 606};
    c.bonus.riseTo = {620, 650};
    c.hint.picture = "Hint_6.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Eat as much fruit as you can!\nTap the buttons that matches\nthe next piece of fruit on the belt.", 30},
        {"Eat as much fruit as you can!\nTap the buttons that matches\nthe next piece of fruit on the belt.", 30},
        {"Coma toda la fruta que puedas !\nToque los botones que coincide\nla siguiente pieza de fruta en el "
         "cinturón.",
         27},
        {"Ешьте как можно больше фруктов, как вы можете!\nНажмите на кнопки, который соответствует\nследующая "
         "часть фруктов на поясе.",
         20},
        {"あなたはできるだけ多くの果物を食べる!\n一致したボタンをタップします\nベルト上の果実の次の作品。", 25});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    // The panel's set-up stops every effect, so the loop is cut at once.
    c.end.loopedSound = "magic stars.mp3";
    c.end.unscheduleAll = false;  // only the clock stops
    c.end.pauseOffAfterBest = true;
    return c;
}

// Whole division drops the index: 30002 gives 3 - 1 = 2, the green row. Tag 0, which stands for no
// candy, gives -1, and candy() turns that into nullptr.
int colourIndexOfTag(int tag) { return tag / 10000 - 1; }

}  // namespace

int Lv_6_Candy::firstTagOf(CandyColour colour) { return kColours[static_cast<int>(colour)].firstTag; }

// --- set-up ------------------------------------------------------------------------------

Scene* Lv_6_Candy::scene() { return sceneOf<Lv_6_Candy>(); }

Lv_6_Candy* Lv_6_Candy::create() { return createWith<Lv_6_Candy>(); }

Lv_6_Candy::Lv_6_Candy() : LevelFrame(candyValues()) {}

// With m_lastTag at 0 and no candy placed, the next fun_Generate_Buttons puts its candy at the
// mouth instead of behind another.
void Lv_6_Candy::setUpLevelState() {
    for (auto& candies : m_candies) candies.clear();
    for (auto& eaten : m_eaten) eaten.clear();
    m_lastTag = 0;
    m_firstCandyPlaced = false;
    m_eatenTag = 0;
    m_rightCount = 0;
    m_sadLock = false;
    m_beltStepPending = false;
}

void Lv_6_Candy::buildLevel() {
    addBackground();
    const SelMenuHandler callbacks[kColourCount] = {
        menu_selector(Lv_6_Candy::fun_Thumb_RedAction), menu_selector(Lv_6_Candy::fun_Thumb_PurpleAction),
        menu_selector(Lv_6_Candy::fun_Thumb_greenAction), menu_selector(Lv_6_Candy::fun_Thumb_BlueAction),
        menu_selector(Lv_6_Candy::fun_Thumb_OrangeAction)};
    for (int c = 0; c < kColourCount; ++c) {
        MenuItemImage* item = KIVButtonImage::imageAdd(kColours[c].button, kColours[c].button, this, callbacks[c]);
        item->setScale(ref::sx() * kButtonStartScale, ref::sy() * kButtonStartScale);
        // Anchored at the foot, so the squash after a right tap keeps the button's base in place.
        item->setAnchorPoint({0.5f, 0});
        KIVButton* menu = KIVButton::btnAdd(item, this, ref::x(kColours[c].menuAt.x), ref::y(kColours[c].menuAt.y));
        reorderChild(menu, kButtonZ);
        m_buttons[c] = item;
        m_menus[c] = menu;
        guardUnderHint(menu);
    }
    // The candies, at z 3, lie between these two pictures.
    const std::pair<const char*, int> kBelt[] = {{"Lv6_candy_Table.png", kBeltZ}, {"Lv6_candy_Table_Back.png", kBeltBackZ}};
    for (const auto& [picture, z] : kBelt) {
        Sprite* belt = KIVImage::imageAdd(picture);
        belt->setPosition(ref::pt(kBeltAt.x, kBeltAt.y));
        belt->setScale(ref::sx(), ref::sy());
        addChild(belt, z);
    }
    fun_Create_Charater();
    // Called directly and not through the timer, so the belt is full at once, at x 575, 737, 899
    // and 1061 in reference units.
    for (int i = 0; i < kBeltLength; ++i) fun_Generate_Buttons();
    fun_SetToppanel();
    buildBonusLabel();
    buildHint();
}

void Lv_6_Candy::fun_Create_Charater() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    p.bodyPosition = ref::pt(kMouseAt.x, kMouseAt.y);
    p.tapTarget = this;
    p.tapSelector = menu_selector(Lv_6_Candy::fun_bodyAction);
    m_mouse = LevelMouse::create(this, p);
}

void Lv_6_Candy::fun_bodyAction(Ref*) {}

// --- the belt ----------------------------------------------------------------------------

void Lv_6_Candy::fun_Generate_Buttons(float) {
    const int c = static_cast<int>(engine::arc4random() % kColourCount);
    Sprite* candy = KIVImage::imageAdd(kColours[c].candy);
    park(candy);
    candy->setScale(ref::s());
    // The list's size before the push is the new index: the third green candy gets 30000 + 2 =
    // 30002. Sprite and flag have to be pushed together, because that index is used for both
    // lists.
    const int tag = kColours[c].firstTag + static_cast<int>(m_candies[c].size());
    addChild(candy, kCandyZ, tag);
    const Sprite* last = this->candy(m_lastTag);
    if (!m_firstCandyPlaced || !last) {
        m_firstCandyPlaced = true;
        candy->setPosition(ref::pt(kMouthX, kBeltY));
    } else {
        // Measured from where the last candy is now, so the belt has to be at rest. After a tap
        // the shift takes 0.05 s and this runs at 0.1 s: the last candy stands at 899 and the new
        // one goes to 1061. Placed during the move, it would later miss the narrow window in
        // frontCandyOf.
        candy->setPosition(last->getPositionX() + ref::x(kBeltStep), ref::y(kBeltY));
    }
    m_candies[c].push_back(candy);
    m_eaten[c].push_back(false);
    m_lastTag = tag;
}

void Lv_6_Candy::fun_Shift_Candy() {
    // Eaten candies, the one flying to the mouth and the parked ones, stay
    // where they are.
    const float step = ref::x(kBeltStep);
    for (int c = 0; c < kColourCount; ++c) {
        for (std::size_t i = 0; i < m_candies[c].size(); ++i) {
            if (m_eaten[c][i]) continue;
            Sprite* candy = m_candies[c][i];
            // The target comes from the present position, so a second shift during this move would
            // leave the candies off the belt's places.
            candy->runAction(MoveTo::create(0.05f, Vec2(candy->getPositionX() - step, candy->getPositionY())));
        }
    }
}

// Undoes the tag sum: 20003 leads to the purple list, index 3. A tag outside the five ranges or
// past its list's end gives nullptr; an eaten candy is still found.
Sprite* Lv_6_Candy::candy(int tag) const {
    const int c = colourIndexOfTag(tag);
    if (c < 0 || c >= kColourCount) return nullptr;
    const int i = tag - kColours[c].firstTag;
    if (i < 0 || i >= static_cast<int>(m_candies[c].size())) return nullptr;
    return m_candies[c][i];
}

std::vector<Sprite*> Lv_6_Candy::belt() const {
    std::vector<Sprite*> out;
    for (int c = 0; c < kColourCount; ++c)
        for (std::size_t i = 0; i < m_candies[c].size(); ++i)
            if (!m_eaten[c][i]) out.push_back(m_candies[c][i]);
    // Tags give the order within a colour but not between colours, so the order is read from x,
    // which grows towards the back.
    std::sort(out.begin(), out.end(), [](Sprite* a, Sprite* b) { return a->getPositionX() < b->getPositionX(); });
    return out;
}

// Brings x back to reference units and accepts 574 to 576, which leaves room for float rounding.
// With candies 162 apart, two at rest cannot both fit.
Sprite* Lv_6_Candy::frontCandyOf(CandyColour colour) const {
    const int c = static_cast<int>(colour);
    for (std::size_t i = 0; i < m_candies[c].size(); ++i) {
        if (m_eaten[c][i]) continue;
        const float x = m_candies[c][i]->getPositionX() / ref::sx();
        if (x > kMouthX - 1 && x < kMouthX + 1) return m_candies[c][i];
    }
    return nullptr;
}

// --- colour taps -------------------------------------------------------------------------

void Lv_6_Candy::fun_Thumb_RedAction(Ref*) { colourTap(CandyColour::Red); }
void Lv_6_Candy::fun_Thumb_PurpleAction(Ref*) { colourTap(CandyColour::Purple); }
void Lv_6_Candy::fun_Thumb_greenAction(Ref*) { colourTap(CandyColour::Green); }
void Lv_6_Candy::fun_Thumb_BlueAction(Ref*) { colourTap(CandyColour::Blue); }
void Lv_6_Candy::fun_Thumb_OrangeAction(Ref*) { colourTap(CandyColour::Orange); }

// Changes the belt only after a hit. A miss leaves m_rightCount alone, so the ten right taps for a
// bonus need not come in a row.
void Lv_6_Candy::colourTap(CandyColour colour) {
    startClock();
    Sprite* eaten = frontCandyOf(colour);
    m_eatenTag = eaten ? eaten->getTag() : 0;
    if (!eaten) {
        // A miss during the lock does not restart the timer, so the lock ends one second after the
        // miss that set it.
        if (m_sadLock) return;
        m_mouse->Expression_sad();
        m_sadLock = true;
        KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_6_Candy::fun_Sad_Exp_on), kSadLockSeconds);
        return;
    }
    KIVSound::playEffect("candy fire.mp3");
    if (++m_rightCount == kBonusEvery) {
        fun_3SecPlusAction();
        m_rightCount = 0;
        addTime(kBonusSeconds);
    }
    Current_Level_Score += 1;
    cheeseBar().setPercentage(cheeseBar().percentage() + kBarStep);  // shows at most 100

    MenuItem* item = button(colour);
    // The bounce lasts 0.1 + 3 * 0.5 = 1.6 s but the buttons are back after 0.12 s, so the old one
    // has to stop or two would scale the item at once.
    item->stopAllActions();
    item->runAction(Sequence::create(
        ScaleTo::create(0.1f, ref::sx() * 1.2f, ref::sy() * 0.5f),
        Repeat::create(EaseElasticOut::create(ScaleTo::create(0.5f, ref::sx(), ref::sy()), 1.0f), 3), nullptr));

    const int c = static_cast<int>(colour);
    // Has to be set before fun_Shift_Candy, which would otherwise give the flying candy a belt
    // move as well.
    m_eaten[c][m_eatenTag - kColours[c].firstTag] = true;
    eaten->stopAllActions();
    // The flight takes 0.05 + 0.1 = 0.15 s, the same as kEatDelay, so the chewing begins as the
    // candy disappears. The sprite stays a child, so its pointer in m_candies remains valid.
    eaten->runAction(Sequence::create(
        MoveTo::create(0.05f, ref::pt(kLipsAt.x, kLipsAt.y)),
        Spawn::create(MoveTo::create(0.1f, ref::pt(kMouthAt.x, kMouthAt.y)),
                      ScaleTo::create(0.1f, ref::sx() * 0.7f, ref::sy() * 0.7f), RotateBy::create(0.1f, 360), nullptr),
        Hide::create(), MoveTo::create(0, ref::pt(kParkedX, kParkedY)), nullptr));

    // The times from here on depend on each other: the belt rests after 0.05 s, the new candy
    // joins at 0.1 s and the buttons return at 0.12 s. A changed delay must keep that order.
    fun_Shift_Candy();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_6_Candy::fun_Generate_Buttons), kNewCandyDelay);
    fun_Disable_Buttons();
    m_beltStepPending = true;
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_6_Candy::fun_Enable_Buttons), kButtonsOffSeconds);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_6_Candy::Expression_Eat), kEatDelay);
}

void Lv_6_Candy::setButtonsTouchEnabled(bool enabled) {
    for (Menu* menu : m_menus)
        if (menu) menu->setTouchEnabled(enabled);
}

void Lv_6_Candy::fun_Disable_Buttons() { setButtonsTouchEnabled(false); }

// The end of this level stops only the clock, so this timer can still fire afterwards.
void Lv_6_Candy::fun_Enable_Buttons(float) {
    // A right tap just before the closing tick must not bring the buttons
    // back under the panel.
    if (hasEnded()) return;
    m_beltStepPending = false;
    setButtonsTouchEnabled(true);
}

void Lv_6_Candy::fun_Sad_Exp_on(float) { m_sadLock = false; }

void Lv_6_Candy::fun_3SecPlusAction() { bonusLabel().play(); }

void Lv_6_Candy::Expression_Eat(float) { m_mouse->Expression_Eat(); }

// --- hint and end ------------------------------------------------------------------------

void Lv_6_Candy::fun_Hint_BlackAction(Ref* sender) {
    // The frame goes first because closing the hint switches the menus on, which the check after
    // it may have to undo.
    LevelFrame::fun_Hint_BlackAction(sender);
    // While the belt still moves, a tap would find no candy at the mouth and
    // the next candy would be lost: fun_Enable_Buttons brings them back.
    if (m_beltStepPending && !hasEnded()) setButtonsTouchEnabled(false);
}

void Lv_6_Candy::onBestScoreStored() { setButtonsTouchEnabled(false); }

// --- touches -----------------------------------------------------------------------------

void Lv_6_Candy::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);  // the touch point; the clock on the first touch
    // The frame's call has just updated touchPoint(); the mouse gets it before its eyes start, so
    // that they follow this touch.
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_6_Candy::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_6_Candy::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStop();
}

void Lv_6_Candy::touchesCancelled(const TouchList& touches, Event* event) {
    LevelFrame::touchesCancelled(touches, event);
    m_mouse->fun_EyeRotateStop();
}
