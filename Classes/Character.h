// The mouse character that levels 1, 3, 12, 14, 15, 17 and 18 place.
//
// A Character is a layer holding one mouse (MouseParts, its `rootLayer`).
// A level creates it, calls exactly one set-up, adds it to its layer and,
// where the mouse hands taps back, sets itself as the mouse's host:
//
//   Character* mouse = Character::create();
//   mouse->L3_setCharacter(ref::pt(x, y), tag, MouseColor::kBlue);
//   mouse->setHost(this);            // this: a CharacterHost
//   addChild(mouse, 10, tag);
//
// Every mouse is alive on its own from creation: it sends one screen view
// ("Character"), breathes, blinks, looks at every finger of its scene (its
// layer hears every touch and swallows none) and, while Current_Level is 1
// or 3, pulls a random face every 5 to 10 s whenever no finger is down.
//
// Taps (the body fires as soon as a touch begins on it):
//   L1_setCharacter   fun_bodyAction   headgear stages, then the pop; host: characterPopped
//   L3_setCharacter   L3_bodyAction    splash and recolour; host: characterPainted
//                                      (levels 14 and 15: nothing at all)
//   L12_setCharacter  L12_bodyAction   writes the L12_Touch1/2 pair globals
//   L17_setCharacter  L17_bodyAction   jumps to L17_Empty_Position; host: characterJumped
//   L18_setCharacter, L182_setCharacter: a plain picture, no tap and no tag.
#pragma once

#include "KIVString.h"
#include "MouseParts.h"
#include "engine/actions/Action.h"
#include "engine/core/Layer.h"

class Character;

/// The level that placed a mouse, hearing its taps. The mouse calls these at
/// the moment it hands over; the level times its own check on its own layer
/// with the delays below, e.g. in level 1:
///
///   void Lv_1_Pop_the_Mouse::characterPopped(Character&) {
///       KIVTimer::KIVSchedule(this, schedule_selector(Lv_1_Pop_the_Mouse::fun_CheckTap),
///                             Character::kPopCheckInterval);
///   }
///
/// A check already pending keeps its time (the scheduler's rule), so one check
/// can follow several taps. The host is borrowed and must outlive the mouse
/// (it normally is the mouse's parent).
class CharacterHost {
public:
    virtual ~CharacterHost() = default;
    /// Level 1: `mouse` popped (score, tag and pop count already written).
    virtual void characterPopped(Character& mouse) {}
    /// Level 3: `mouse` took its new colour; its parent's selectors and
    /// actions have just been resumed.
    virtual void characterPainted(Character& mouse) {}
    /// Level 17: `mouse` jumped onto the free spot.
    virtual void characterJumped(Character& mouse) {}
};

class Character : public engine::Layer {
public:
    /// Interval of level 1's check after a pop, s.
    static constexpr float kPopCheckInterval = 0.4f;
    /// Delay of level 3's pattern check after a tap, s (once).
    static constexpr float kPaintCheckDelay = 0.1f;
    /// Delay of level 17's pattern check after a jump, s (once; 0 = next frame).
    static constexpr float kJumpCheckDelay = 0.f;

    /// A new autoreleased mouse with no parts yet: the screen view is sent,
    /// breathing and (levels 1 and 3) random faces are scheduled, touches are
    /// on. nullptr when the layer cannot be set up.
    static Character* create();
    bool init() override;
    const char* typeName() const override { return "Character"; }

    // --- set-ups (one per mouse); positions in points --------------------------------
    /// Coloured mouse, canonical layout; tag 20000..29999 wears a cap, 30000 and
    /// above a helmet. colorId stays 0.
    void L1_setCharacter(engine::Vec2 position, int tag);
    /// Grey mouse of MouseColor `colour` with a hidden paint splash (levels 3, 14, 15).
    void L3_setCharacter(engine::Vec2 position, int tag, int colour);
    /// Grey mouse with a burst picture (level 12).
    void L12_setCharacter(engine::Vec2 position, int tag, int colour);
    /// Grey mouse standing 50 reference units above `position` (level 17).
    void L17_setCharacter(engine::Vec2 position, int tag, int colour);
    /// Decorative 0.4 mice of level 18: front view and mirror image. The tag is not used.
    void L18_setCharacter(engine::Vec2 position, int tag, int colour);
    void L182_setCharacter(engine::Vec2 position, int tag, int colour);

    /// Who hears the taps; nullptr (the default): nobody.
    void setHost(CharacterHost* host) { m_host = host; }
    CharacterHost* host() const { return m_host; }

    // --- tap handlers (menu callbacks of the body item) ------------------------------
    void fun_bodyAction(engine::Ref* sender);
    void L3_bodyAction(engine::Ref* sender);
    void L12_bodyAction(engine::Ref* sender);
    void L17_bodyAction(engine::Ref* sender);

    // --- faces, breathing, eye follow (MouseParts); usable as selectors --------------
    void Expression_Breath(float dt = 0);
    void Expression_Happy(float dt = 0);
    void Expression_sad(float dt = 0);
    void Expression_clap(float dt = 0);
    void Expression_Normal(float dt = 0);
    void Expression_Eye_Close_reset(float dt = 0);
    void fun_Random_Expression(float dt = 0);
    /// Eyes to where `touchPoint` puts them / back to rest.
    void fun_EyeRotateStart(float dt = 0);
    void fun_EyeRotateStop(float dt = 0);
    void right_hand_back(float dt = 0);

    // Each phase uses the first touch of the changed set.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- state the levels read ----------------------------------------------------------
    int colorId = 0;             // MouseColor id of a grey mouse; 0 for level 1's
    engine::Vec2 touchPoint;     // last touch, GL coordinates
    engine::Vec2 spotPosition;   // level 17: the spot last jumped to; (0, 0) before
    int tapCount = 0;            // level-1 headgear stage; 1 after creation, 0 after a pop

    // --- pictures (borrowed children of rootLayer unless said) -------------------------
    MouseParts* rootLayer = nullptr;     // the mouse itself, child at z 5; nullptr before the set-up
    engine::Sprite* popSprite = nullptr;  // levels 1 and 12: burst over the mouse
    engine::RefPtr<KIVArray> popFrames;   // owned: the 17 burst frame names
    engine::RefPtr<engine::Action> popAction;  // owned: the burst last started
    engine::Sprite* headgear = nullptr;   // level 1: cap or helmet, or none
    engine::Sprite* shadow = nullptr;     // level 1
    engine::Sprite* splatter = nullptr;   // level 3: paint splash

    /// The headgear picture of a level-1 tag, or nullptr for a plain mouse.
    static const char* headgearFor(int tag);

private:
    MouseParams greyParams(engine::Vec2 position, int tag, int colour);
    void setUp(const MouseParams& params, const std::function<void(MouseParts&)>& extras = {});
    void addPopSprite(MouseParts& root, engine::Vec2 position);
    void scheduleRandomExpression();
    void helmetTap(int tag);
    void capTap(int tag);
    void pop(int tag);
    void track(const engine::TouchList& touches);

    CharacterHost* m_host = nullptr;  // borrowed
};
