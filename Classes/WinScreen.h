// The result of a two-player duel: the result layer with its picture and its
// Replay and Menu buttons (WinScreen), and the winner text that rises near
// the top and stays (WinBanner).
//
// Levels 11 and 18 build both at set-up: the result layer parked far outside
// the frame with a full-screen picture item, the banner hidden. When the duel
// is decided they announce it:
//
//   m_banner.setResult(DuelResult::Red);
//   m_winScreen->showResult(DuelResult::Red, 1.0f);   // in after 1 s
//   KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelFrame::fun_1SecPlusAction), 1.1f);
//   ...
//   void fun_1SecPlusAction(float) override { m_banner.raise(); }
//
// Level 16 builds the result layer in place when its race ends, with a
// background picture instead of the item, and puts the winner's mouse on it
// (the layer is an ordinary layer to build on):
//
//   WinScreenValues v = WinScreen::raceValues();
//   m_winScreen = WinScreen::add(this, v);            // shown at (0, 0)
//   m_banner.build(this, WinBanner::values(512, 105));
//
// Neither the picture item nor the layer swallows a touch: the level's own
// handlers and any menu under the finger (its pause and help buttons where it
// left them on) still hear a tap on the result.
//
// Ownership: the level keeps the WinScreen (RefPtr) and the WinBanner as
// members; both are also children of the level layer. The WinScreen's pieces
// are its own children and are held by handles here.
#pragma once

#include "BonusLabel.h"
#include "LevelConfig.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Language.h"

/// Who won a duel.
enum class DuelResult { Red, Blue, Green, Draw };

namespace DuelResults {
/// The banner's text of the result in the language: Spanish, Russian and
/// Japanese have their own; every other language reads the English one.
const char* bannerText(DuelResult result, engine::LanguageType language);
/// The full-screen picture of the result on levels 11 and 18; nullptr for
/// Green, which only the balloon race has (it shows the mouse instead).
const char* picture(DuelResult result);
}  // namespace DuelResults

/// How a level's result layer is built and where its buttons lead.
struct WinScreenValues {
    int z = 24;                        // on the level layer
    const char* picture = nullptr;     // the picture item's first picture; nullptr: no item
    const char* background = nullptr;  // a background sprite instead (balloon race)
    bool parked = true;                // built outside the frame; showResult brings it in
    // Replay: "more button.mp3", then after replayDelay (0: within the press)
    // a new scene of the level, through the transition or at once.
    float replayDelay = 0;
    int replayTransition = -1;  // a KIVTransition kind; negative: none
    float replaySeconds = 0;
    // Menu: "more button.mp3", then the level map after menuDelay, at once.
    float menuDelay = 0.1f;
};

class WinScreen : public engine::Layer {
public:
    /// Z-orders inside the result layer.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kPictureZ = 1;
    static constexpr int kButtonZ = 2;

    /// The push fight's: parked, z 24, Replay in a 0.2 s cross-fade at once,
    /// Menu after 0.2 s.
    static WinScreenValues fightValues();
    /// The balloon race's: built in place at z 100 on its background,
    /// Replay at once without a transition, Menu after 0.1 s.
    static WinScreenValues raceValues();
    /// Air hockey's: parked, z 24, Replay and Menu after 0.1 s, no transition.
    static WinScreenValues hockeyValues();

    /// Builds the result layer on level at values.z: picture item or
    /// background, Replay and Menu. nullptr without a level.
    static WinScreen* add(engine::Node* level, const WinScreenValues& values);
    const char* typeName() const override { return "WinScreen"; }
    const WinScreenValues& values() const { return m_values; }

    /// Puts the result's picture on the picture item (normal and selected;
    /// nothing without an item or for a result without a picture), then
    /// brings the layer to (0, 0): at once for delay 0, else after delay.
    void showResult(DuelResult result, float delay = 0);
    /// True while the layer stands at (0, 0).
    bool isShown() const;

    // --- callbacks and their once-only selectors ------------------------------------
    void fun_replayAction(engine::Ref* sender);
    void fun_menuAction(engine::Ref* sender);
    /// The delayed Replay (a new scene of Current_Level).
    void fun_reply(float dt);
    /// The delayed Menu (the level map).
    void fun_menu(float dt);
    /// The picture item's callback: nothing; it is there to be seen.
    void fun_bgAction(engine::Ref* sender);

    // --- pieces (nullptr where this level has none) ------------------------------
    engine::MenuItemImage* pictureItem() const { return m_pictureItem.get(); }
    engine::Menu* pictureMenu() const { return m_pictureMenu.get(); }
    engine::Sprite* backgroundSprite() const { return m_background.get(); }
    engine::MenuItemImage* replayItem() const { return m_replayItem.get(); }
    engine::Menu* replayMenu() const { return m_replayMenu.get(); }
    engine::MenuItemImage* menuItem() const { return m_menuItem.get(); }
    engine::Menu* menuMenu() const { return m_menuMenu.get(); }

private:
    void build(const WinScreenValues& values);
    engine::MenuItemImage* addButton(const char* picture, engine::SelMenuHandler callback, float x,
                                     engine::RefPtr<engine::Menu>& menu);

    WinScreenValues m_values;
    engine::RefPtr<engine::MenuItemImage> m_pictureItem;
    engine::RefPtr<engine::Menu> m_pictureMenu;
    engine::RefPtr<engine::Sprite> m_background;
    engine::RefPtr<engine::MenuItemImage> m_replayItem;
    engine::RefPtr<engine::Menu> m_replayMenu;
    engine::RefPtr<engine::MenuItemImage> m_menuItem;
    engine::RefPtr<engine::Menu> m_menuMenu;
};

/// The winner text: the bonus label's three labels and burst with the
/// banner's own values. Only the first label is ever shown; once raised it
/// stays at (572, 650) until the scene goes.
class WinBanner {
public:
    /// The banner's values with its labels made at (labelsX, 652) and z of
    /// the second label and the burst (first label z + 1, third z + 2). The
    /// rise always goes from (572, 600) to (572, 650), the burst sits at
    /// (572, 652).
    static BonusValues values(float labelsX = 572, int z = 25);

    /// Builds the three hidden labels ("Blue Wins") and the stopped burst on level.
    void build(engine::Node* level, const BonusValues& values = WinBanner::values());
    /// The result's text (device language) on all three labels.
    void setResult(DuelResult result);
    /// Restarts the burst and raises the first label; a second raise starts
    /// the rise again from below at half size.
    void raise();

    engine::Label* label(int index) const { return m_label.label(index); }
    BurstParticle& burst() { return m_label.burst(); }

private:
    BonusLabel m_label;
};
