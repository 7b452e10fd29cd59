// The cartoon mouse, assembled from part pictures, and everything it does by
// itself: blinking, breathing, faces and eyes that follow the finger.
//
// Both kinds of mouse are this one assembly driven by parameters: a
// Character keeps a MouseParts as its root layer and adds its set-ups and
// taps; a level's own mouse (LevelMouse) is a MouseParts built with the
// level's constants. The parameters default to Character's values.
//
// Tree: the root layer (this, at (0, 0) on its parent) holds the body (an
// image item in a one-item menu, or a plain picture) and the parts, each at
// the body's position plus its layout offset, with the body's scale.
//
// Units: offsets and rises are reference units, turned into points as
// (dx·sx, dy·sy) (ReferenceFrame.h); positions handed in are points.
//
// Ownership: the parts, the body and its menu are children of the root
// layer; the pointers below borrow them and die with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

// --- layout ----------------------------------------------------------------------

/// The part sprites, in the order of the canonical layout.
enum class MousePart {
    EarLeft, EarLeft2, EarRight, EarRight2,
    LegLeft2, LegLeft, LegRight2, LegRight,
    Tail,
    EyeWhiteRight, EyeWhiteLeft,
    EyeballRight, EyeTwinRight, EyeballLeft, EyeTwinLeft,
    EyeClosedRight, EyeClosedLeft,
    Lip, Nose, HandLeft, HandRight,
};

/// One part of a layout. Twins and closed eyes always start hidden.
struct MousePartRow {
    MousePart part;
    std::string coloured;         // picture in the coloured set; empty: no such part there
    std::string grey;             // picture in the grey set; empty: no such part there
    engine::Vec2 offset;          // from the body's position, reference units
    engine::Vec2 anchor{0.5f, 0.5f};
    int z = 0;
    bool tinted = false;          // takes the grey set's tint
    bool flipX = false;
};

/// Parts in the order they are added (equal z draws in that order).
using MouseLayout = std::vector<MousePartRow>;

namespace MouseLayouts {
/// Levels 1, 3, 12, 17 and the levels' 0.25 mice.
const MouseLayout& canonical();
/// The 0.4 mouse of L18_setCharacter and the levels' left mice.
const MouseLayout& large();
/// The 0.4 mirror image of L182_setCharacter. Its grey column mixes grey
/// ears, legs and hands with the plain face pictures, as that set-up does.
const MouseLayout& mirrored();
/// The row of `part`, or nullptr when the layout has none.
MousePartRow* find(MouseLayout& layout, MousePart part);
}  // namespace MouseLayouts

// --- parameters ------------------------------------------------------------------

enum class MousePictureSet { Coloured, Grey };

/// What takes the taps: an image item in a KIVButton menu, the same in a
/// KIVBeganMenu2, or a plain picture (no taps, no tag).
enum class MouseBodyKind { Menu, BeganMenu, Picture };

/// How an eyeball follows the touch point p from its twin position T, with
/// c = (w/2, h/2 + 50·sy):
///   Centre  T + (p − c)·factor
///   Twin    T + (p − T)·factor
///   Split   T + (p − c)·factor when 250 < p.x < 774, else ·outerFactor
/// NOTE: the split bounds compare window points with numbers that look like
/// reference units, so on the 480-point window the band is x > 250 points.
enum class EyeFollowMode { Centre, Twin, Split };

struct EyeFollow {
    EyeFollowMode mode = EyeFollowMode::Centre;
    float factor = 0.011f;
    float outerFactor = 0.011f;  // split mode only
};

/// Which hands swing in Expression_Happy.
enum class MouseHands { Both, LeftOnly, RightOnly, None };

/// The ear bump and timing of Expression_Happy or Expression_sad.
struct FaceStyle {
    float earBump = 0.05f;      // vertical ear scale change, multiples of sx
    float earPause = 0.f;       // hold between the bump and the return, s
    bool earReset = true;       // stop each ear and set it to the body's scale first
    float rightEarDelay = 0.f;  // the right ear starts this much later, s
    float normalDelay = 0.5f;   // Expression_Normal follows after this, s
};

/// Everything that differs between mice. Defaults: Character's values.
struct MouseParams {
    // Build
    int rootZ = 5;                                // z of the root layer on its parent
    MousePictureSet set = MousePictureSet::Grey;
    MouseLayout layout = MouseLayouts::canonical();
    float scale = 0.25f;                          // body scale a: (a·sx, a·sy)
    MouseBodyKind body = MouseBodyKind::Menu;
    engine::Vec2 bodyPosition;                    // points, on the root layer
    int tag = engine::kNodeTagInvalid;            // the body item's tag
    engine::Ref* tapTarget = nullptr;             // borrowed: the item calls (target->*tapSelector)(item)
    engine::SelMenuHandler tapSelector = nullptr;
    bool tinted = false;                          // grey set: tint the body and the tinted rows
    engine::Color3B tint;

    // Blinking: both closed eyes forever Delay d, Show, Delay blinkShow, Hide.
    float blinkDelay = -1.f;             // d in s; negative: d = 2 + 2·r, one draw per start
    float blinkShow = 0.1f;
    float closedRightScaleBump = 0.01f;  // right closed eye: body scale + (bump·sx, bump·sy)

    // Faces present; calling an absent one is a programmer error and does nothing.
    bool hasHappy = true, hasSad = true, hasClap = true, hasBreath = true, hasEat = false;
    FaceStyle happy{0.05f, 0.f, true, 0.f, 0.5f};
    FaceStyle sad{-0.05f, 0.2f, true, 0.f, 0.5f};
    MouseHands happyHands = MouseHands::Both;
    bool stopLip = false;    // Happy and Normal stop the lip's actions first
    bool eatSound = false;   // Expression_Eat plays "ratty eat.mp3" itself
    float breathRise = 3.f;  // reference units

    EyeFollow eyeLeft, eyeRight;
};

// --- the mouse -------------------------------------------------------------------

class MouseParts : public engine::Layer {
public:
    /// Builds a mouse on parent (z params.rootZ, position (0, 0)): the body,
    /// then `extras` (pictures a set-up adds before the parts), then the parts
    /// in layout order, then blinking (one random draw unless blinkDelay is
    /// fixed). Returns the root layer, owned by parent; nullptr without a parent.
    static MouseParts* build(engine::Node* parent, const MouseParams& params,
                             const std::function<void(MouseParts&)>& extras = {});
    explicit MouseParts(const MouseParams& params);
    const char* typeName() const override { return "MouseParts"; }
    const MouseParams& params() const { return m_params; }

    // --- parts (borrowed children; nullptr where the layout has none) ------------
    engine::MenuItemImage* bodyItem = nullptr;  // tap bodies
    engine::Menu* bodyMenu = nullptr;           // its one-item menu; its position is the body's
    engine::Sprite* bodySprite = nullptr;       // picture bodies
    engine::Sprite *earLeft = nullptr, *earLeft2 = nullptr, *earRight = nullptr, *earRight2 = nullptr;
    engine::Sprite *legLeft = nullptr, *legLeft2 = nullptr, *legRight = nullptr, *legRight2 = nullptr;
    engine::Sprite* tail = nullptr;
    engine::Sprite *eyeWhiteLeft = nullptr, *eyeWhiteRight = nullptr;
    engine::Sprite *eyeballLeft = nullptr, *eyeballRight = nullptr;
    engine::Sprite *eyeTwinLeft = nullptr, *eyeTwinRight = nullptr;
    engine::Sprite *eyeClosedLeft = nullptr, *eyeClosedRight = nullptr;
    engine::Sprite *lip = nullptr, *nose = nullptr;
    engine::Sprite *handLeft = nullptr, *handRight = nullptr;

    engine::Vec2 eyeRestLeft, eyeRestRight;         // eyeball rest positions
    engine::Vec2 eyeTwinLeftPos, eyeTwinRightPos;   // eye-follow origins
    engine::Vec2 noseRest;
    engine::Vec2 touchPoint;                        // GL coordinates; the owner stores it

    /// The body node (item or picture) and its position (the menu's for items).
    engine::Node* body() const;
    engine::Vec2 bodyPosition() const;
    /// The sprite of a part, or nullptr.
    engine::Sprite* part(MousePart p) const;

    /// Puts every part at `bodyPosition` plus its offset and stores the new
    /// rest points and eye-follow origins. The body itself is not moved.
    void placeParts(engine::Vec2 bodyPosition);
    /// Tints the body and the tinted rows.
    void applyTint(const engine::Color3B& color);

    // --- behaviours; each usable as a selector (dt is ignored) --------------------
    /// Breathing: the root layer rises breathRise and settles, every 3.8 s, forever.
    void Expression_Breath(float dt = 0);
    /// One face each; Expression_Normal follows after the face's delay.
    void Expression_Happy(float dt = 0);
    void Expression_sad(float dt = 0);
    void Expression_clap(float dt = 0);
    /// The chewing face of the levels that feed the mouse (Normal after 0.6 s).
    void Expression_Eat(float dt = 0);
    /// Normal face, eyes and nose back to rest, and a fresh blink.
    void Expression_Normal(float dt = 0);
    /// A new blink delay; both blink loops restart.
    void Expression_Eye_Close_reset(float dt = 0);
    /// One of Happy, sad and clap: arc4random() % 3 is 1, 2 or 0.
    void fun_Random_Expression(float dt = 0);
    /// Eyeballs at once to where touchPoint puts them; back to rest in 0.2 s.
    void fun_EyeRotateStart(float dt = 0);
    void fun_EyeRotateStop(float dt = 0);
    /// The clapping right hand back behind the body (z 4).
    void right_hand_back(float dt = 0);

    // --- the clock the faces keep -----------------------------------------------------
    /// The node whose time the faces' follow-ups (Expression_Normal,
    /// right_hand_back) and the level's own face selectors keep: they stand
    /// still while it is paused and go when it unschedules all its selectors.
    /// Defaults to the mouse itself; a level's mouse keeps the level's clock.
    /// Borrowed: the clock node must outlive the mouse (the level holds it).
    void setClock(engine::Node* clock) { m_clock = clock; }
    engine::Node* clock() const { return m_clock ? m_clock : const_cast<MouseParts*>(this); }
    /// Schedules one of this mouse's selectors on the clock (see setClock):
    /// every interval, repeat + 1 times (kRepeatForever: forever), first after delay.
    void scheduleOnClock(engine::SelSchedule sel, float interval, unsigned repeat, float delay);
    /// Once, after delay, on the clock.
    void scheduleOnceOnClock(engine::SelSchedule sel, float delay);
    void unscheduleOnClock(engine::SelSchedule sel);

    /// Where an eyeball with twin position `twin` looks for touch point p.
    static engine::Vec2 eyeTarget(const EyeFollow& follow, engine::Vec2 twin, engine::Vec2 p);

private:
    void addBody();
    void addParts();
    engine::Sprite*& slot(MousePart p);
    const std::string& pictureOf(const MousePartRow& row) const;
    void startBlinking();
    void closeEyesStop();
    void bumpEar(engine::Sprite* ear, float bump, float pause, bool reset, float delay);
    void swingHand(engine::Sprite* hand, float degrees);
    void moveToRest(engine::Sprite* s, engine::Vec2 rest, float dy, float duration = 0.2f);
    bool present(bool has, const char* face) const;

    MouseParams m_params;
    engine::Node* m_clock = nullptr;  // borrowed; nullptr: the mouse itself

protected:
    /// The build steps after construction: onto parent, body, extras, parts, blinking.
    void assemble(engine::Node* parent, const std::function<void(MouseParts&)>& extras);
};
