/*
 * Turns a level number into the full set of constants for that level's mouse, and builds a mouse
 * from such a set. levelParams picks one builder per level; each builder starts from a shared base
 * (coloured, duelLeft or duelRight) and then overwrites what differs. Fields that no builder
 * writes keep the defaults of MouseParams, so a changed default reaches the mice that rely on it.
 * The caller completes the returned set with its own position and tap target before handing it to
 * create, which assembles the parts under the given parent.
 */
#include "LevelMouse.h"

#include "engine/base/Log.h"

using namespace engine;

namespace {

using P = MousePart;

// Frog level: every part at its own point, all centred, single layers.
MouseLayout frogLayout() {
    // Adding the body's point to an offset gives back the table's point: the left ear's (-30, 46)
    // stands for (482, 364).
    const Vec2 c{0.5f, 0.5f};
    // Points of the level's table less the body's (512, 318).
    return {
        {P::EarLeft, "mouse_ear_L.png", "", {-30, 46}, c, 4},
        {P::EarRight, "mouse_ear_R.png", "", {21, 56}, c, 4},
        {P::LegLeft, "mouse_leg_L.png", "", {-35, -58}, c, 4},
        {P::LegRight, "mouse_leg_R.png", "", {30, -58}, c, 4},
        {P::Tail, "mouse_tel.png", "", {-26, -58}, c, 3},
        {P::EyeWhiteRight, "mouse_eye_whitepart_R.png", "", {10, 33}, c, 6},
        {P::EyeWhiteLeft, "mouse_eye_whitepart_L.png", "", {-11, 30}, c, 6},
        {P::EyeballRight, "mouse_eyeball_R.png", "", {14, 33}, c, 6},
        {P::EyeTwinRight, "mouse_eyeball_R.png", "", {11, 33}, c, 6},
        {P::EyeballLeft, "mouse_eyeball_L.png", "", {-6, 33}, c, 6},
        {P::EyeTwinLeft, "mouse_eyeball_L.png", "", {-11, 30}, c, 6},
        {P::EyeClosedRight, "mouse_eye_close_R.png", "", {3, 30}, c, 7},
        {P::EyeClosedLeft, "mouse_eye_close_L.png", "", {-3, 34}, c, 7},
        {P::Lip, "mouse_lip_normal.png", "", {11, -2}, c, 7},
        {P::Nose, "mouse_nose.png", "", {10, 9}, c, 8},
        {P::HandLeft, "mouse_hand_L.png", "", {-44, -15}, c, 6},
        {P::HandRight, "mouse_hand_R.png", "", {43, 1}, c, 4},
    };
}

// Rocket level: the head only, at scale 0.2.
MouseLayout headLayout() {
    // Only the ears leave this centre. Their anchors and offsets belong together, so changing one
    // without the other shifts the ear on the head.
    const Vec2 c{0.5f, 0.5f};
    // There are no rows for legs, tail or hands, and rocket() accordingly pairs this layout with
    // MouseHands::None.
    return {
        {P::EarLeft, "mouse_ear_L.png", "", {-7, 29}, {0.9f, 0.3f}, 4},
        {P::EarRight, "mouse_ear_R.png", "", {10, 31}, {0.4f, 0.2f}, 4},
        {P::EyeWhiteRight, "mouse_eye_whitepart_R.png", "", {5, 22}, c, 6},
        {P::EyeWhiteLeft, "mouse_eye_whitepart_L.png", "", {-8, 20}, c, 6},
        {P::EyeballRight, "mouse_eyeball_R.png", "", {9, 22}, c, 6},
        {P::EyeTwinRight, "mouse_eyeball_R.png", "", {6, 22}, c, 6},
        {P::EyeballLeft, "mouse_eyeball_L.png", "", {-4, 21}, c, 6},
        {P::EyeTwinLeft, "mouse_eyeball_R.png", "", {-8, 20}, c, 6},
        {P::EyeClosedRight, "mouse_eye_close_R.png", "", {0, 20}, c, 7},
        {P::EyeClosedLeft, "mouse_eye_close_L.png", "", {-4, 22}, c, 7},
        {P::Lip, "mouse_lip_normal.png", "", {7, 0}, c, 7},
        {P::Nose, "mouse_nose.png", "", {5, 9}, c, 6},
    };
}

// Replaces the offset rather than adding to it, and leaves the row's picture, anchor and z as they
// were. A part the layout lacks is skipped silently.
void moveRow(MouseParams& p, MousePart part, Vec2 offset) {
    if (MousePartRow* row = MouseLayouts::find(p.layout, part)) row->offset = offset;
}

// The two-player levels' left mouse: grey, tinted everywhere but the eyeballs.
MouseParams duelLeft(Color3B tint) {
    // The picture set stays at its default here, whereas duelRight() selects Coloured.
    MouseParams p;
    p.layout = MouseLayouts::large();
    p.scale = 0.4f;
    p.tinted = true;
    p.tint = tint;
    // This has to follow the assignment of the layout, which would otherwise replace these rows
    // together with their flags.
    for (P eye : {P::EyeballLeft, P::EyeballRight})
        if (MousePartRow* row = MouseLayouts::find(p.layout, eye)) row->tinted = false;
    return p;
}

// The partner of duelLeft() at the same 0.4 scale, told apart by the mirrored layout and coloured
// pictures instead of a tint.
MouseParams duelRight() {
    MouseParams p;
    p.set = MousePictureSet::Coloured;
    p.layout = MouseLayouts::mirrored();
    p.scale = 0.4f;
    return p;
}

MouseParams coloured(const MouseLayout& layout, float scale) {
    MouseParams p;
    p.set = MousePictureSet::Coloured;
    p.layout = layout;
    p.scale = scale;
    return p;
}

// Which faces a level's mouse has, and their ear bumps and delays.
void faces(MouseParams& p, bool happy, bool sad, bool clap, bool breath) {
    // All four flags are written at once, so a later call overrides an earlier one completely. The
    // styles in p.happy and p.sad are separate and are not touched.
    p.hasHappy = happy;
    p.hasSad = sad;
    p.hasClap = clap;
    p.hasBreath = breath;
}

// The third value matters to the Split callers, which pass it explicitly; the Twin and Centre
// callers leave it at 0.011.
EyeFollow eyes(EyeFollowMode mode, float factor, float outer = 0.011f) { return {mode, factor, outer}; }

MouseParams frog() {
    MouseParams p = coloured(frogLayout(), 0.3f);
    p.rootZ = 8;
    p.body = MouseBodyKind::Picture;
    p.blinkDelay = 2.f;
    p.blinkShow = 0.05f;
    p.closedRightScaleBump = 0;
    // With every face off, the happy and sad styles can stay at their defaults.
    faces(p, false, false, false, false);
    p.eyeLeft = eyes(EyeFollowMode::Twin, 0.015f);
    p.eyeRight = eyes(EyeFollowMode::Centre, 0.011f);
    return p;
}

MouseParams rocket() {
    MouseParams p = coloured(headLayout(), 0.2f);
    p.rootZ = 9;
    p.body = MouseBodyKind::Picture;
    p.closedRightScaleBump = 0;
    faces(p, true, false, false, false);
    p.happy = {0.1f, 0.f, true, 0.f, 0.2f};
    p.happyHands = MouseHands::None;
    p.stopLip = true;
    p.eyeLeft = eyes(EyeFollowMode::Twin, 0.009f);
    p.eyeRight = eyes(EyeFollowMode::Twin, 0.007f);
    return p;
}

MouseParams launch() {
    // faces() is not called for this mouse, so its face flags remain those of MouseParams; only
    // the styles are set below.
    MouseParams p = coloured(MouseLayouts::large(), 0.4f);
    moveRow(p, P::EyeTwinRight, {10, 47});
    moveRow(p, P::EyeTwinLeft, {-12, 36});
    p.happy = {-0.1f, 0.f, true, 0.1f, 0.5f};
    p.sad = {-0.1f, 0.2f, true, 0.f, 0.5f};
    p.eyeLeft = p.eyeRight = eyes(EyeFollowMode::Twin, 0.015f);
    return p;
}

MouseParams candy() {
    MouseParams p = coloured(MouseLayouts::large(), 0.4f);
    p.rootZ = 2;
    moveRow(p, P::EyeTwinRight, {11, 49});
    moveRow(p, P::EyeTwinLeft, {-12, 36});
    // Only sad is on, so only its style is given. Eye follow is not set either and keeps its
    // defaults.
    faces(p, false, true, false, false);
    p.sad = {-0.1f, 0.f, true, 0.f, 0.5f};
    p.hasEat = true;
    p.eatSound = true;
    return p;
}

// Levels 8, 9 and 10: the canonical 0.25 mouse with split-mode eyes.
MouseParams runner(int level) {
    MouseParams p = coloured(MouseLayouts::canonical(), 0.25f);
    faces(p, true, true, false, false);
    // True for level 8 alone; levels 9 and 10 pass false in the third field of the happy style.
    const bool reset = level == 8;
    p.happy = {0.1f, 0.f, reset, 0.f, 0.5f};
    p.sad = level == 8 ? FaceStyle{-0.1f, 0.2f, true, 0.f, 0.5f} : FaceStyle{-0.1f, 0.f, true, 0.f, 0.2f};
    if (level == 8) {
        p.eyeLeft = eyes(EyeFollowMode::Split, 0.015f, 0.011f);
        p.eyeRight = eyes(EyeFollowMode::Split, 0.015f, 0.01f);
    } else {
        // Both eyes are equal here: level 9 uses the factor 0.02 and level 10 uses 0.015. Level 8
        // above differs between its eyes in the last value, 0.011 against 0.01.
        p.eyeLeft = p.eyeRight = eyes(EyeFollowMode::Split, level == 9 ? 0.02f : 0.015f, 0.011f);
    }
    return p;
}

// Shared by both mice of the two-player levels and the catching level.
void duelFaces(MouseParams& p) {
    // Sets styles only; the callers choose which faces exist through faces().
    p.happy = {0.1f, 0.f, true, 0.f, 0.5f};
    p.sad = {-0.1f, 0.f, true, 0.f, 0.2f};
}

MouseParams fight(bool second) {
    MouseParams p = second ? duelRight() : duelLeft({255, 0, 0});
    faces(p, true, true, false, false);
    duelFaces(p);
    p.eyeLeft = p.eyeRight = eyes(EyeFollowMode::Centre, 0.013f);
    return p;
}

MouseParams catcher() {
    // These are the same base values as duelRight(), but written out separately, so a change there
    // does not reach this mouse.
    MouseParams p = coloured(MouseLayouts::mirrored(), 0.4f);
    faces(p, true, true, false, true);
    duelFaces(p);
    p.hasEat = true;
    p.eyeLeft = p.eyeRight = eyes(EyeFollowMode::Centre, 0.015f);
    return p;
}

MouseParams balloon(bool second) {
    MouseParams p = second ? duelRight() : duelLeft({0, 255, 0});
    faces(p, true, true, false, true);
    duelFaces(p);
    // Each mouse uses the hand of its own side, which keeps the pair symmetrical.
    p.happyHands = second ? MouseHands::RightOnly : MouseHands::LeftOnly;
    p.eyeLeft = p.eyeRight = eyes(EyeFollowMode::Split, 0.018f, 0.011f);
    return p;
}

}  // namespace

LevelMouse* LevelMouse::create(Node* parent, const MouseParams& params, Node* clock) {
    if (!parent) {
        engine::logAssert("MOUSE: level mouse without a parent");
        return nullptr;
    }
    auto* mouse = new LevelMouse(params);
    if (!mouse->init()) {
        // A plain delete is right only here, before autorelease; afterwards the pool would release
        // the object a second time.
        delete mouse;
        return nullptr;
    }
    // From here the pool holds the mouse until its parent does, so the caller must not delete the
    // returned pointer.
    mouse->autorelease();
    mouse->setClock(clock ? clock : parent);
    mouse->assemble(parent, {});
    return mouse;
}

MouseParams LevelMouse::levelParams(int level, bool second) {
    // `second` is read only for levels 11 and 16. Levels 8 to 10 share one builder, which needs
    // the number to tell them apart.
    switch (level) {
        case 2: return frog();
        case 4: return rocket();
        case 5: return launch();
        case 6: return candy();
        case 8:
        case 9:
        case 10: return runner(level);
        case 11: return fight(second);
        case 13: return catcher();
        case 16: return balloon(second);
        default:
            engine::logAssert("MOUSE: level %d builds no mouse of its own", level);
            return MouseParams{};
    }
}
