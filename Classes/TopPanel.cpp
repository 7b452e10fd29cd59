/*
 * Builds the clock, cheese bar and buttons of a level's top panel from TopPanelValues, converting
 * reference coordinates to window points. build picks the pieces by kind, attaches them to the
 * level and keeps handles, through which showTime and setButtonsTouchEnabled later reach them.
 * Those two test their handles first, so they can be called on a panel whose pieces were not
 * built.
 */
#include "TopPanel.h"

#include <cstdio>

#include "KIVButton.h"
#include "KIVImage.h"
#include "ReferenceFrame.h"

using namespace engine;

namespace {
// Places of the pieces, reference units.
constexpr Vec2 kTimePanelAt{146, 636};
constexpr Vec2 kColonAt{107, 640};
constexpr Vec2 kTimeLabelAt{177, 640};
constexpr Vec2 kBarBackAt{142, 552};
constexpr Vec2 kBarAt{27, 552};
constexpr Vec2 kPauseAt{957, 635};
constexpr Vec2 kHelpAt{857, 635};

const char* const kTimePanelPicture = "mouse_Time_Pannel.png";
const char* const kPausePicture = "mouse_Pause_button.png";
const char* const kHelpPicture = "mouse_Help_button.png";

// At 480x320 per-axis scaling gives 0.469 by 0.417, squeezing the piece slightly in height, while
// the uniform scale is their mean, about 0.443.
void scaleLikePanel(Node* n, bool perAxis) {
    if (perAxis)
        n->setScale(ref::sx(), ref::sy());
    else
        n->setScale(ref::s());
}

Label* clockLabel(Node* level, const char* text, Vec2 at, const TopPanelValues& values) {
    Label* label = Label::create(text, values.font, values.fontSize);
    scaleLikePanel(label, values.perAxisScale);
    label->setPosition(ref::pt(at.x, at.y));
    label->setColor({255, 255, 255});
    if (level) level->addChild(label, values.labelZ);
    return label;
}

// One image button in its own system menu, item at scale s.
MenuItem* button(Node* level, const char* picture, Vec2 at, int z, Ref* target, SelMenuHandler callback,
                 RefPtr<Menu>& menuOut) {
    MenuItemImage* item = KIVButtonImage::imageAdd(picture, picture, target, callback);
    item->setScale(ref::s());
    // No parent is passed, so the menu joins the level just below, where its z can be given.
    KIVButton* menu = KIVButton::btnAdd(item, nullptr, ref::x(at.x), ref::y(at.y), nullptr);
    if (level && menu) level->addChild(menu, z);
    menuOut = menu;
    return item;
}
}  // namespace

void TopPanel::build(Node* level, const TopPanelValues& values, int startTime, Ref* target, SelMenuHandler pause,
                     SelMenuHandler help) {
    if (values.kind != TopPanelKind::ButtonsOnly) buildClock(level, values, startTime);
    if (values.kind == TopPanelKind::Full) buildBar(level, values);
    buildButtons(level, values, target, pause, help);
}

void TopPanel::buildClock(Node* level, const TopPanelValues& values, int startTime) {
    m_timePanel = KIVImage::imageAdd(kTimePanelPicture);
    m_timePanel->setPosition(ref::pt(kTimePanelAt.x, kTimePanelAt.y));
    scaleLikePanel(m_timePanel, values.perAxisScale);
    if (level) level->addChild(m_timePanel, values.panelZ);

    m_colon = clockLabel(level, values.colonText, kColonAt, values);
    m_TimeLabel = clockLabel(level, "", kTimeLabelAt, values);
    // m_TimeLabel must be set by now: showTime returns early while it is null, and the label would
    // stay empty.
    showTime(startTime);
}

void TopPanel::buildBar(Node* level, const TopPanelValues& values) {
    CheeseBarPlacement place;
    place.backPosition = ref::pt(kBarBackAt.x, kBarBackAt.y);
    place.barPosition = ref::pt(kBarAt.x, kBarAt.y);
    // Anchored at its left middle, the bar has its left edge at reference x 27, which is 27 ·
    // 480/1024 ≈ 12.7 points.
    place.barAnchor = {0.f, 0.5f};
    place.scaleX = ref::sx();
    place.scaleY = ref::sy();
    place.backZ = values.barBackZ;
    place.barZ = values.barZ;
    m_CheeseBar = CheeseBar::add(level, place);
    m_CheeseBar.addOneTenth();
    // add must have run first, since it supplies the nodes these handles hold.
    m_barBack = m_CheeseBar.background;
    m_bar = m_CheeseBar.indicator;
}

void TopPanel::buildButtons(Node* level, const TopPanelValues& values, Ref* target, SelMenuHandler pause,
                            SelMenuHandler help) {
    m_pauseItem = button(level, kPausePicture, kPauseAt, values.menuZ, target, pause, m_pauseMenu);
    m_helpItem = button(level, kHelpPicture, kHelpAt, values.menuZ, target, help, m_helpMenu);
}

void TopPanel::showTime(int seconds) {
    if (!m_TimeLabel) return;
    char text[16];
    // A 32-bit int needs at most 11 characters, as in -2147483648, plus the terminator, so 16
    // bytes never cut it short.
    std::snprintf(text, sizeof text, "%d", seconds);
    m_TimeLabel->setString(text);
}

void TopPanel::setButtonsTouchEnabled(bool enabled) {
    if (m_pauseMenu) m_pauseMenu->setTouchEnabled(enabled);
    if (m_helpMenu) m_helpMenu->setTouchEnabled(enabled);
}
