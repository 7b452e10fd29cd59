// The hint of a level: a picture and a short text over a full-frame dark
// button that closes it.
//
// The three pieces are children of the level layer and stand parked far
// outside the frame while the hint is closed. The dark button is a system
// menu (KIVButton): it fires as soon as a touch begins on it and lets the
// touch through, so the tap that closes the hint also reaches the level.
//
// This class only builds, shows and parks the pieces. When it shows, what
// it switches off and whether the level stands still are the frame's rules
// (LevelFrame::fun_HelpAction and fun_Hint_BlackAction).
#pragma once

#include "LevelConfig.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

class HintOverlay {
public:
    /// Builds the dark button (calling target's close selector), the picture
    /// and the label with the creation text, then the text and size of the
    /// device language; all parked, children of level. Keeps a copy of values.
    void build(engine::Node* level, const HintValues& values, engine::Ref* target, engine::SelMenuHandler close);

    /// Stops the pieces' actions and shows them: picture and dark button's
    /// menu at `centre`, label at `labelAt` (window points).
    void show(engine::Vec2 centre, engine::Vec2 labelAt);
    /// show() at the configured place for the first play of the level.
    void showAtFirstPlay();
    /// show() at the configured place for the help button.
    void showFromHelp();
    /// Stops the pieces' actions and parks them. Harmless when parked.
    void park();
    /// True while the pieces are not at the parking point.
    bool isShown() const;

    engine::Sprite* picture() const { return m_picture.get(); }
    engine::Label* label() const { return m_label.get(); }
    engine::MenuItem* darkItem() const { return m_darkItem.get(); }
    engine::Menu* darkMenu() const { return m_darkMenu.get(); }

private:
    HintValues m_values;
    // Owned; also children of the level.
    engine::RefPtr<engine::MenuItem> m_darkItem;
    engine::RefPtr<engine::Menu> m_darkMenu;
    engine::RefPtr<engine::Sprite> m_picture;
    engine::RefPtr<engine::Label> m_label;
};
