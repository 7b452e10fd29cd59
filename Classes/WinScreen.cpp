/*
 * Shows how a duel ended: a result layer with Replay and Menu buttons, and a rising winner text. A
 * level picks a set of values, add attaches the layer and builds its pieces, and showResult swaps
 * the picture and brings a parked layer to the origin. Button presses play a sound and lead to
 * Navigation at once or through a once-only timer, as the stored values say. The banner is
 * separate: it hands its work to a BonusLabel, and setResult has to come before raise for the
 * right text to rise.
 */
#include "WinScreen.h"

#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "Navigation.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
const char* const kButtonSound = "more button.mp3";

struct ResultTexts {
    const char* english;
    const char* spanish;
    const char* russian;
    const char* japanese;
};

// By DuelResult. The Spanish "Rojo azules !" and "Verde azules !" are the
// game's own texts and stay as they are.
const ResultTexts kBannerTexts[] = {
    {"Red Wins !", "Rojo azules !", "Красный Победы !", "レッド勝利 !"},
    {"Blue Wins !", "Victorias azules !", "Синие Победы !", "ブルー勝利 !"},
    {"Green Wins !", "Verde azules !", "Зеленый Победы !", "グリーン勝利 !"},
    {"Draw !", "Dibujar !", "Нарисуйте !", "描く !"},
};
}  // namespace

// --- results ----------------------------------------------------------------------

const char* DuelResults::bannerText(DuelResult result, LanguageType language) {
    // The enum value is the row index, so the rows must keep the enum's order: Green is 2 and
    // reads the third row, where Japanese gives "グリーン勝利 !".
    const ResultTexts& t = kBannerTexts[static_cast<int>(result)];
    switch (language) {
        case LanguageType::Spanish: return t.spanish;
        case LanguageType::Russian: return t.russian;
        case LanguageType::Japanese: return t.japanese;
        default: return t.english;
    }
}

const char* DuelResults::picture(DuelResult result) {
    switch (result) {
        case DuelResult::Red: return "L11_win_Red.png";
        case DuelResult::Blue: return "L11_win_Blue.png";
        case DuelResult::Draw: return "L11_draw_Draw.png";
        // There is no default case, so a compiler can warn when a new result is not handled. Green
        // falls out to nullptr, and showResult then keeps the current picture.
        case DuelResult::Green: break;
    }
    return nullptr;
}

// --- WinScreen ---------------------------------------------------------------------

WinScreenValues WinScreen::fightValues() {
    WinScreenValues v;
    v.picture = "L11_win_Red_ipohne5.png";
    v.replayTransition = KIVTransitionCrossFade;
    // This is the length of the cross-fade, not a wait: replayDelay stays 0, so fun_replayAction
    // calls fun_reply within the press.
    v.replaySeconds = 0.2f;
    v.menuDelay = 0.2f;
    return v;
}

WinScreenValues WinScreen::raceValues() {
    WinScreenValues v;
    v.z = 100;
    v.background = "Lv16_Bg_ipad.jpg";
    // Left unparked, the layer is at (0, 0) as soon as it is built, so isShown is true without
    // showResult.
    v.parked = false;
    v.menuDelay = 0.1f;
    return v;
}

WinScreenValues WinScreen::hockeyValues() {
    WinScreenValues v;
    v.picture = "L11_win_Red.png";
    v.replayDelay = 0.1f;
    v.menuDelay = 0.1f;
    return v;
}

WinScreen* WinScreen::add(Node* level, const WinScreenValues& values) {
    if (!level) {
        logAssert("WIN: result layer without a level");
        return nullptr;
    }
    WinScreen* screen = createWith<WinScreen>();
    if (!screen) return nullptr;
    level->addChild(screen, values.z);
    screen->build(values);
    return screen;
}

void WinScreen::build(const WinScreenValues& values) {
    // Copied because the button callbacks read the delays and the transition long after the
    // caller's struct may be gone.
    m_values = values;
    setPosition(values.parked ? ref::pt(kParkedX, kParkedY) : Vec2{0, 0});
    if (values.picture) {
        m_pictureItem = KIVButtonImage::imageAdd(values.picture, values.picture, this,
                                                 menu_selector(WinScreen::fun_bgAction));
        m_pictureItem->setScale(ref::sx(), ref::sy());
        m_pictureMenu = KIVButton::btnAdd(m_pictureItem.get(), this, ref::x(512), ref::y(384), nullptr);
        // btnAdd is given no z, so the menu is reordered once it is a child; the buttons at z 2
        // then draw above the picture.
        reorderChild(m_pictureMenu.get(), kPictureZ);
    }
    if (values.background) {
        m_background = KIVImage::imageAdd(values.background);
        m_background->setPosition(ref::pt(512, 384));
        m_background->setScale(ref::sx(), ref::sy());
        addChild(m_background.get(), kBackgroundZ);
    }
    // At 480 wide, reference x 71 lands near 33 points and 956 near 448, so Replay stands at the
    // left and Menu at the right.
    m_replayItem = addButton("pause_Replay.png", menu_selector(WinScreen::fun_replayAction), 71, m_replayMenu);
    m_menuItem = addButton("pause_Menu.png", menu_selector(WinScreen::fun_menuAction), 956, m_menuMenu);
}

MenuItemImage* WinScreen::addButton(const char* picture, SelMenuHandler callback, float x, RefPtr<Menu>& menu) {
    MenuItemImage* item = KIVButtonImage::imageAdd(picture, picture, this, callback);
    item->setScale(ref::s());
    menu = KIVButton::btnAdd(item, this, ref::x(x), ref::y(147), nullptr);
    reorderChild(menu.get(), kButtonZ);
    return item;
}

void WinScreen::showResult(DuelResult result, float delay) {
    const char* picture = DuelResults::picture(result);
    if (m_pictureItem && picture) {
        KIVButtonImage::changeNormalImage(m_pictureItem.get(), picture);
        KIVButtonImage::changeSelectedImage(m_pictureItem.get(), picture);
    }
    if (delay <= 0) {
        setPosition(0, 0);
        return;
    }
    // The move has zero length, so the layer jumps into place once the delay has passed; nullptr
    // ends the argument list.
    runAction(KIVSequence::applySequence(KIVDelayTime::applyDelayTime(delay), KIVMoveTo::applyMove(0, 0, 0), nullptr));
}

bool WinScreen::isShown() const { return getPosition() == Vec2{0, 0}; }

// Neither button pulses or disables anything: a second press plays the sound
// again, and a pending once-only call keeps its time.
void WinScreen::fun_replayAction(Ref*) {
    KIVSound::playEffect(kButtonSound);
    if (m_values.replayDelay > 0)
        KIVTimer::KIVScheduleOnce(this, schedule_selector(WinScreen::fun_reply), m_values.replayDelay);
    else
        fun_reply(0);
}

void WinScreen::fun_reply(float) {
    // Kind 0 counts as a transition; only a negative value selects the plain replay.
    if (m_values.replayTransition >= 0)
        Navigation::replayCurrentLevel(m_values.replaySeconds, Navigation::Replace::Top, m_values.replayTransition);
    else
        Navigation::replayCurrentLevel();
}

void WinScreen::fun_menuAction(Ref*) {
    KIVSound::playEffect(kButtonSound);
    // Unlike Replay, this goes through the timer even for a delay of 0.
    KIVTimer::KIVScheduleOnce(this, schedule_selector(WinScreen::fun_menu), m_values.menuDelay);
}

void WinScreen::fun_menu(float) { Navigation::toLevelMap(); }

void WinScreen::fun_bgAction(Ref*) {}

// --- WinBanner ---------------------------------------------------------------------

BonusValues WinBanner::values(float labelsX, int z) {
    BonusValues v;
    v.text.creation = {"Blue Wins", 70};
    v.fonts[0] = v.fonts[1] = v.fonts[2] = "cars";
    v.fontSize = 70;
    v.labelsAt = {labelsX, 652};
    // With the default z 25 the three labels get 26, 25 and 27.
    v.z[0] = z + 1;
    v.z[1] = z;
    v.z[2] = z + 2;
    v.riseFrom = {572, 600};
    v.riseTo = {572, 650};
    v.riseSeconds = 0.5f;
    v.holdSeconds = 0.5f;
    v.hideAtEnd = false;
    v.particleAt = {572, 652};
    v.particleZ = z;
    return v;
}

void WinBanner::build(Node* level, const BonusValues& values) { m_label.build(level, values); }

void WinBanner::setResult(DuelResult result) { m_label.setText(DuelResults::bannerText(result, currentLanguage())); }

void WinBanner::raise() { m_label.play(); }
