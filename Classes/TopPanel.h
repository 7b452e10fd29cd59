// The top panel of a level: the clock ("00:" and the TimeLabel on the time
// panel), the level's CheeseBar and the pause and help buttons.
//
// Every piece is a child of the level layer (so a level that scrolls can move
// each one); the panel keeps a reference to each. Which pieces exist, and the
// z-orders, follow TopPanelValues (LevelConfig.h): the full panel, the panel
// without the bar (push fight), or only the two buttons (balloon race, air
// hockey). Absent pieces read as nullptr.
//
// The colon label and the TimeLabel are two labels, so the clock reads "00:"
// followed by the plain number of seconds: "00:" "9", "00:" "-1".
#pragma once

#include "CheeseBar.h"
#include "LevelConfig.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

class TopPanel {
public:
    /// Builds the pieces of values.kind on level, in the order time panel,
    /// colon label, TimeLabel (showing startTime), bar back and CheeseBar
    /// (0 %, then raised by 0.1 %), pause button, help button. The buttons
    /// call target's pause and help selectors.
    void build(engine::Node* level, const TopPanelValues& values, int startTime, engine::Ref* target,
               engine::SelMenuHandler pause, engine::SelMenuHandler help);

    /// Writes seconds into the TimeLabel with "%d". Harmless without a clock.
    void showTime(int seconds);

    /// Pause and help menus' touch on or off together.
    void setButtonsTouchEnabled(bool enabled);

    engine::Sprite* timePanel() const { return m_timePanel.get(); }
    engine::Label* colonLabel() const { return m_colon.get(); }
    engine::Label* TimeLabel() const { return m_TimeLabel.get(); }
    /// The bar; its nodes are nullptr in a panel without one.
    CheeseBar& cheeseBar() { return m_CheeseBar; }
    const CheeseBar& cheeseBar() const { return m_CheeseBar; }
    engine::MenuItem* pauseItem() const { return m_pauseItem.get(); }
    engine::Menu* pauseMenu() const { return m_pauseMenu.get(); }
    engine::MenuItem* helpItem() const { return m_helpItem.get(); }
    engine::Menu* helpMenu() const { return m_helpMenu.get(); }

private:
    void buildClock(engine::Node* level, const TopPanelValues& values, int startTime);
    void buildBar(engine::Node* level, const TopPanelValues& values);
    void buildButtons(engine::Node* level, const TopPanelValues& values, engine::Ref* target,
                      engine::SelMenuHandler pause, engine::SelMenuHandler help);

    // Owned; also children of the level. The bar's nodes are borrowed from
    // the level and kept alive by the two handles below.
    engine::RefPtr<engine::Sprite> m_timePanel;
    engine::RefPtr<engine::Label> m_colon;
    engine::RefPtr<engine::Label> m_TimeLabel;
    CheeseBar m_CheeseBar;
    engine::RefPtr<engine::Sprite> m_barBack;
    engine::RefPtr<engine::ProgressTimer> m_bar;
    engine::RefPtr<engine::MenuItem> m_pauseItem;
    engine::RefPtr<engine::Menu> m_pauseMenu;
    engine::RefPtr<engine::MenuItem> m_helpItem;
    engine::RefPtr<engine::Menu> m_helpMenu;
};
