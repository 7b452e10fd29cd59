// The mouse a level builds for itself (levels 2, 4, 5, 6, 8, 9, 10, 11, 13
// and 16): the same assembly and behaviours as Character's mouse
// (MouseParts), driven by the level's own constants.
//
// A level builds it in its set-up and keeps the returned pointer (borrowed:
// the mouse is a child of the node it was built on):
//
//   MouseParams p = LevelMouse::levelParams(5);
//   p.bodyPosition = ref::pt(512, 384);
//   p.tapTarget = this;
//   p.tapSelector = menu_selector(Lv_5_Launch_the_Mouse::fun_CharacterAction);
//   m_mouse = LevelMouse::create(this, p);
//   ...
//   m_mouse->touchPoint = touch->getLocation();
//   m_mouse->fun_EyeRotateStart();
//
// Faces, breathing and eye follow are the members of MouseParts. The mouse
// keeps the level's clock (MouseParts::setClock): the faces' own follow-ups
// (Expression_Normal, right_hand_back) and the face selectors a level times,
//   m_mouse->scheduleOnClock(schedule_selector(MouseParts::fun_Random_Expression), 3.f, kRepeatForever, 3.f);
// stand still while help pauses the level and are gone once the level
// unschedules all its selectors at the end.
#pragma once

#include "MouseParts.h"

class LevelMouse : public MouseParts {
public:
    /// Builds the mouse on parent (the level layer, or any node the level
    /// names), root z params.rootZ at (0, 0), keeping clock's time (the
    /// level; nullptr: the parent). nullptr without a parent.
    static LevelMouse* create(engine::Node* parent, const MouseParams& params, engine::Node* clock = nullptr);
    explicit LevelMouse(const MouseParams& params) : MouseParts(params) {}
    const char* typeName() const override { return "LevelMouse"; }

    /// The constants of level n's mouse (n = 2, 4, 5, 6, 8, 9, 10, 11, 13, 16;
    /// `second` picks the right-hand mouse of levels 11 and 16): root z,
    /// layout, scale, pictures and tint, body kind, parts, blinking, faces and
    /// eye follow. The level adds the body position and its tap selector.
    /// Another n gives Character's values and an assertion line.
    static MouseParams levelParams(int level, bool second = false);
};
