/*
 * Builds a mouse from separate sprites around one body and animates its faces, blinking, breathing
 * and gaze. build runs assemble, which adds the body, calls the extras, adds the parts listed in
 * the layout and starts the blinking. placeParts records where eyes and nose rest; the faces and
 * the eye follow work from those points, so it must run before them. A face stops the blinking,
 * plays short actions and schedules Expression_Normal, which brings back lip, eyes and nose and
 * restarts the blinking. A layout may leave parts out, so code checks a part for null before using
 * it.
 */
#include "MouseParts.h"

#include "KIVAction.h"
#include "KIVBeganMenu2.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVString.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Scheduler.h"

using namespace engine;

//----------------------------------------------------------------------------------
// Layouts
//----------------------------------------------------------------------------------

namespace {

using P = MousePart;
constexpr Vec2 kCentre{0.5f, 0.5f};
// An anchor is a fraction of the picture and the point it scales and turns about. The left ear's
// (0.9, 0.3) is near its lower right corner, so bumpEar stretches it mostly upward; the left
// hand's (0.95, 0.7) makes swingHand turn it about a point near its right edge.
constexpr Vec2 kEarLeftAnchor{0.9f, 0.3f};
constexpr Vec2 kEarRightAnchor{0.4f, 0.2f};
constexpr Vec2 kHandLeftAnchor{0.95f, 0.7f};
constexpr Vec2 kHandRightAnchor{0.1f, 0.7f};

// Pictures and anchors of the canonical and large layouts; only the offsets
// differ between the two, and the grey left twin (its own picture in the
// canonical layout, the right one in the large).
MouseLayout frontLayout(const std::vector<Vec2>& offsets, const char* greyTwinLeft) {
    // The row order is tied to the offset lists in canonical() and large(). A row added, removed
    // or moved here needs the same change in both lists, since a list shorter than the table would
    // be read past its end.
    MouseLayout rows = {
        {P::EarLeft, "mouse_ear_L.png", "gray_mouseear_L_1.png", {}, kEarLeftAnchor, 4, true},
        {P::EarLeft2, "", "gray_mouseear_L_2.png", {}, kEarLeftAnchor, 4},
        {P::EarRight, "mouse_ear_R.png", "gray_mouseear_R_1.png", {}, kEarRightAnchor, 4, true},
        {P::EarRight2, "", "gray_mouseear_R_2.png", {}, kEarRightAnchor, 4},
        {P::LegLeft2, "", "gray_mouseleg_L_1.png", {}, kCentre, 4},
        {P::LegLeft, "mouse_leg_L.png", "gray_mouseleg_L_2.png", {}, kCentre, 4, true},
        {P::LegRight2, "", "gray_mouseleg_R_1.png", {}, kCentre, 4},
        {P::LegRight, "mouse_leg_R.png", "gray_mouseleg_R_2.png", {}, kCentre, 4, true},
        {P::Tail, "mouse_tel.png", "gray_mouse_tel.png", {}, {1.f, 0.5f}, 3},
        {P::EyeWhiteRight, "mouse_eye_whitepart_R.png", "gray_mouse_eye_whitepart_R.png", {}, kCentre, 6},
        {P::EyeWhiteLeft, "mouse_eye_whitepart_L.png", "gray_mouse_eye_whitepart_L.png", {}, kCentre, 6},
        {P::EyeballRight, "mouse_eyeball_R.png", "gray_mouse_eyeball_R.png", {}, kCentre, 6, true},
        {P::EyeTwinRight, "mouse_eyeball_R.png", "gray_mouse_eyeball_R.png", {}, kCentre, 6},
        {P::EyeballLeft, "mouse_eyeball_L.png", "gray_mouse_eyeball_L.png", {}, kCentre, 6, true},
        {P::EyeTwinLeft, "mouse_eyeball_R.png", greyTwinLeft, {}, kCentre, 6},
        {P::EyeClosedRight, "mouse_eye_close_R.png", "gray_mouse_eye_close_R.png", {}, kCentre, 7, true},
        {P::EyeClosedLeft, "mouse_eye_close_L.png", "gray_mouse_eye_close_L.png", {}, kCentre, 7, true},
        {P::Lip, "mouse_lip_normal.png", "gray_mouse_lip_normal.png", {}, kCentre, 7},
        {P::Nose, "mouse_nose.png", "gray_mouse_nose.png", {}, kCentre, 6},
        {P::HandLeft, "mouse_hand_L.png", "gray_mouse_hand_L.png", {}, kHandLeftAnchor, 6, true},
        {P::HandRight, "mouse_hand_R.png", "gray_mouse_hand_R.png", {}, kHandRightAnchor, 4, true},
    };
    // Entry i goes to row i: in the canonical list entry 18 is (7, 8), and row 18 is the nose.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].offset = offsets[i];
    return rows;
}

MouseLayout mirroredLayout() {
    // These name the last two flags of a row. Each ear takes the other ear's picture, flipped. The
    // flipped tail is anchored at x 0 instead of 1, because flipping moves its attached end to the
    // other edge. The hands trade depth too: with the body at z 5, the left one (4) is behind it
    // and the right one (6) in front.
    constexpr bool tint = true, flip = true;
    return {
        {P::EarLeft, "mouse_ear_R.png", "gray_mouseear_R_1.png", {-12, 71}, kEarLeftAnchor, 4, tint, flip},
        {P::EarLeft2, "", "gray_mouseear_R_2.png", {-12, 71}, kEarLeftAnchor, 4, false, flip},
        {P::EarRight, "mouse_ear_L.png", "gray_mouseear_L_1.png", {34, 56}, kEarRightAnchor, 4, tint, flip},
        {P::EarRight2, "", "gray_mouseear_L_2.png", {34, 56}, kEarRightAnchor, 4, false, flip},
        {P::LegLeft2, "", "gray_mouseleg_L_1.png", {-38, -76}, kCentre, 4},
        {P::LegLeft, "mouse_leg_L.png", "gray_mouseleg_L_2.png", {-38, -76}, kCentre, 4, tint},
        {P::LegRight2, "", "gray_mouseleg_R_1.png", {35, -76}, kCentre, 4},
        {P::LegRight, "mouse_leg_R.png", "gray_mouseleg_R_2.png", {35, -76}, kCentre, 4, tint},
        {P::Tail, "mouse_tel.png", "mouse_tel.png", {-11, -74}, {0.f, 0.5f}, 3, false, flip},
        {P::EyeWhiteRight, "mouse_eye_whitepart_R.png", "mouse_eye_whitepart_R.png", {-10, 47}, kCentre, 6, false,
         flip},
        {P::EyeWhiteLeft, "mouse_eye_whitepart_L.png", "mouse_eye_whitepart_L.png", {12, 37}, kCentre, 6, false, flip},
        {P::EyeballRight, "mouse_eyeball_R.png", "mouse_eyeball_R.png", {-16, 52}, kCentre, 6},
        {P::EyeTwinRight, "mouse_eyeball_R.png", "mouse_eyeball_R.png", {-11, 46}, kCentre, 6},
        {P::EyeballLeft, "mouse_eyeball_L.png", "mouse_eyeball_L.png", {4, 41}, kCentre, 6},
        {P::EyeTwinLeft, "mouse_eyeball_R.png", "mouse_eyeball_R.png", {11, 37}, kCentre, 6},
        {P::EyeClosedRight, "mouse_eye_close_R.png", "mouse_eye_close_R.png", {-1, 42}, kCentre, 7, false, flip},
        {P::EyeClosedLeft, "mouse_eye_close_L.png", "mouse_eye_close_L.png", {1, 41}, kCentre, 7, false, flip},
        {P::Lip, "mouse_lip_normal.png", "mouse_lip_normal.png", {-20, 1}, kCentre, 7, false, flip},
        {P::Nose, "mouse_nose.png", "mouse_nose.png", {-19, 17}, kCentre, 6},
        {P::HandLeft, "mouse_hand_L.png", "gray_mouse_hand_L.png", {-33, -5}, kHandLeftAnchor, 4, tint},
        {P::HandRight, "mouse_hand_R.png", "gray_mouse_hand_R.png", {38, 2}, kHandRightAnchor, 6, tint},
    };
}

// The closed eyes wait for the blink to show them. The twins serve as base points for the eye
// follow, which needs their positions and not their pictures.
bool isHiddenAtStart(MousePart p) {
    return p == P::EyeTwinLeft || p == P::EyeTwinRight || p == P::EyeClosedLeft || p == P::EyeClosedRight;
}

Vec2 units(float dx, float dy) { return {dx * ref::sx(), dy * ref::sy()}; }

// Both ends are included: a draw of 0 gives 0 and the largest 32-bit draw, 4294967295, gives
// exactly 1.
double unitRandom() { return engine::arc4random() / 4294967295.0; }

}  // namespace

// The table is built on the first call and shared by every later one. A mouse that needs a
// different row takes a copy and edits that, for instance through find, which wants a non-const
// layout.
const MouseLayout& MouseLayouts::canonical() {
    static const MouseLayout layout = frontLayout(
        {{-8, 37}, {-8, 37}, {14, 41}, {14, 41}, {-25, -47}, {-25, -47}, {26, -48}, {26, -48}, {6, -46},
         {6, 30}, {-10, 21}, {10, 35}, {7, 31}, {-5, 24}, {-9, 22}, {0, 27}, {-4, 24}, {10, -3}, {7, 8},
         {-22, -7}, {26, 3}},
        "gray_mouse_eyeball_L.png");
    return layout;
}

const MouseLayout& MouseLayouts::large() {
    static const MouseLayout layout = frontLayout(
        {{-21, 58}, {-21, 58}, {23, 68}, {23, 68}, {-38, -76}, {-38, -76}, {35, -76}, {35, -76}, {7, -73},
         {8, 48}, {-14, 36}, {12, 55}, {11, 50}, {-7, 41}, {-12, 37}, {-2, 43}, {-5, 40}, {16, -1}, {12, 17},
         {-33, -5}, {38, 2}},
        "gray_mouse_eyeball_R.png");
    return layout;
}

const MouseLayout& MouseLayouts::mirrored() {
    static const MouseLayout layout = mirroredLayout();
    return layout;
}

// The pointer leads into the caller's layout, so writing through it changes that layout, and it
// must not outlive it. A part without a row gives null.
MousePartRow* MouseLayouts::find(MouseLayout& layout, MousePart part) {
    for (MousePartRow& row : layout)
        if (row.part == part) return &row;
    return nullptr;
}

//----------------------------------------------------------------------------------
// Building
//----------------------------------------------------------------------------------

MouseParts::MouseParts(const MouseParams& params) : m_params(params) {}

// Returns null without a parent or when init fails; in both cases the extras have not run. On
// success the mouse is already a child of the parent, which keeps it alive after the autorelease,
// so the caller need not add it.
MouseParts* MouseParts::build(Node* parent, const MouseParams& params,
                              const std::function<void(MouseParts&)>& extras) {
    if (!parent) {
        engine::logAssert("MOUSE: build without a parent");
        return nullptr;
    }
    auto* root = new MouseParts(params);
    if (!root->init()) {
        delete root;
        return nullptr;
    }
    root->autorelease();
    root->assemble(parent, extras);
    return root;
}

// The order matters to the extras: they run when the body exists but the parts do not, so they can
// use body() and bodyPosition() but find no ears or eyes yet. A body they move or rescale here
// passes its new place and scale on to the parts.
void MouseParts::assemble(Node* parent, const std::function<void(MouseParts&)>& extras) {
    parent->addChild(this, m_params.rootZ);
    // With the root at (0, 0), positions inside the mouse equal positions in the parent.
    // Expression_Breath also returns to this point.
    setPosition(0, 0);
    addBody();
    if (extras) extras(*this);
    addParts();
    startBlinking();
}

// Makes either a plain sprite or a tappable item inside a menu. In the menu case the two share the
// work: the menu carries the position, the item carries scale, tag and tint. That is why body()
// and bodyPosition() ask different nodes.
void MouseParts::addBody() {
    const char* picture = m_params.set == MousePictureSet::Coloured ? "mouse_body.png" : "gray_mouse_body.png";
    const float a = m_params.scale;
    const Vec2 at = m_params.bodyPosition;
    if (m_params.body == MouseBodyKind::Picture) {
        bodySprite = KIVImage::imageAdd(picture);
        bodySprite->setPosition(at);
        bodySprite->setScale(a * ref::sx(), a * ref::sy());
        addChild(bodySprite, 5);
    } else {
        bodyItem = KIVButtonImage::imageAdd(picture, picture, m_params.tapTarget, m_params.tapSelector);
        bodyItem->setScale(a * ref::sx(), a * ref::sy());
        bodyItem->setTag(m_params.tag);
        if (m_params.body == MouseBodyKind::BeganMenu)
            bodyMenu = KIVBeganMenu2::create(bodyItem, nullptr);
        else
            bodyMenu = KIVButton::btnAdd(bodyItem, nullptr);
        bodyMenu->setPosition(at);
        addChild(bodyMenu, 5);
    }
    if (m_params.tinted) body()->setColor(m_params.tint);
}

// Makes one sprite for each row that has a picture in the chosen set and stores it in its named
// field. Sprites are siblings of the body under the root, not its children, so they copy its scale
// here and do not follow later changes to it.
void MouseParts::addParts() {
    Node* b = body();
    const Vec2 at = bodyPosition();
    for (const MousePartRow& row : m_params.layout) {
        const std::string& picture = pictureOf(row);
        // A row with no picture name in this set makes no sprite, and its field is left as it was.
        if (picture.empty()) continue;
        Sprite* s = KIVImage::imageAdd(picture);
        // The offset is scaled to the screen but not by the mouse's own scale, so a layout suits
        // one size of mouse. For a body at (500, 300) and screen factors of 1, the canonical nose
        // at (7, 8) lands on (507, 308).
        s->setPosition(at + units(row.offset.x, row.offset.y));
        s->setScale(b->getScaleX(), b->getScaleY());
        s->setAnchorPoint(row.anchor);
        addChild(s, row.z);
        s->setVisible(!isHiddenAtStart(row.part));
        if (row.tinted && m_params.tinted) s->setColor(m_params.tint);
        if (row.flipX) s->setFlipX(true);
        slot(row.part) = s;
    }
    // The right closed eye can be made slightly larger than the other parts. With a body scale of
    // 0.4, sx and sy of 0.5 and a bump of 0.02, it gets 0.41.
    if (eyeClosedRight) {
        const float bump = m_params.closedRightScaleBump;
        eyeClosedRight->setScale(b->getScaleX() + bump * ref::sx(), b->getScaleY() + bump * ref::sy());
    }
    placeParts(at);
}

// Sets the parts around a body centre and records the rest points; the body itself is not moved.
// The rest points are fixed positions under the root, so whoever moves the body must call this as
// well, or the next face would send eyes and nose back to the old place.
void MouseParts::placeParts(Vec2 at) {
    for (const MousePartRow& row : m_params.layout)
        if (Sprite* s = part(row.part)) s->setPosition(at + units(row.offset.x, row.offset.y));
    if (eyeballRight) eyeRestRight = eyeballRight->getPosition();
    if (eyeballLeft) eyeRestLeft = eyeballLeft->getPosition();
    if (eyeTwinRight) eyeTwinRightPos = eyeTwinRight->getPosition();
    if (eyeTwinLeft) eyeTwinLeftPos = eyeTwinLeft->getPosition();
    if (nose) noseRest = nose->getPosition();
}

// Colours the body and the rows marked as tinted, whether or not the mouse was built with a tint.
// The other rows, such as eyes and lip, keep their own colours.
void MouseParts::applyTint(const Color3B& color) {
    if (Node* b = body()) b->setColor(color);
    for (const MousePartRow& row : m_params.layout)
        if (row.tinted)
            if (Sprite* s = part(row.part)) s->setColor(color);
}

// The node that carries the mouse's scale and colour: the menu item if there is one, else the
// sprite.
Node* MouseParts::body() const {
    if (bodyItem) return bodyItem;
    return bodySprite;
}

Vec2 MouseParts::bodyPosition() const {
    if (bodyMenu) return bodyMenu->getPosition();
    return bodySprite ? bodySprite->getPosition() : Vec2();
}

// The cast lets this read through slot, which is non-const because addParts assigns through the
// reference it returns. Nothing is changed here.
Sprite* MouseParts::part(MousePart p) const { return const_cast<MouseParts*>(this)->slot(p); }

// Ties each layout part to its named field. A new MousePart needs a case here, or it would end up
// in the right hand's field.
Sprite*& MouseParts::slot(MousePart p) {
    switch (p) {
        case P::EarLeft: return earLeft;
        case P::EarLeft2: return earLeft2;
        case P::EarRight: return earRight;
        case P::EarRight2: return earRight2;
        case P::LegLeft2: return legLeft2;
        case P::LegLeft: return legLeft;
        case P::LegRight2: return legRight2;
        case P::LegRight: return legRight;
        case P::Tail: return tail;
        case P::EyeWhiteRight: return eyeWhiteRight;
        case P::EyeWhiteLeft: return eyeWhiteLeft;
        case P::EyeballRight: return eyeballRight;
        case P::EyeTwinRight: return eyeTwinRight;
        case P::EyeballLeft: return eyeballLeft;
        case P::EyeTwinLeft: return eyeTwinLeft;
        case P::EyeClosedRight: return eyeClosedRight;
        case P::EyeClosedLeft: return eyeClosedLeft;
        case P::Lip: return lip;
        case P::Nose: return nose;
        case P::HandLeft: return handLeft;
        case P::HandRight: return handRight;
    }
    return handRight;  // unreachable: every part is listed
}

// Returns a reference into the row, valid only as long as the layout holding it.
const std::string& MouseParts::pictureOf(const MousePartRow& row) const {
    return m_params.set == MousePictureSet::Coloured ? row.coloured : row.grey;
}

//----------------------------------------------------------------------------------
// Blinking and breathing
//----------------------------------------------------------------------------------

void MouseParts::startBlinking() {
    // One delay for both eyes, so they close together.
    const float d = m_params.blinkDelay >= 0 ? m_params.blinkDelay : static_cast<float>(2 + 2 * unitRandom());
    // The delay is drawn once per call and then repeats: a negative blinkDelay gives 2 to 4
    // seconds, any other value is taken as it is. With a delay of 3 and a blinkShow of 0.2, the
    // eyes close for 0.2 s every 3.2 s.
    for (Sprite* eye : {eyeClosedRight, eyeClosedLeft}) {
        if (!eye) continue;
        eye->runAction(RepeatForever::create(Sequence::create(DelayTime::create(d), Show::create(),
                                                              DelayTime::create(m_params.blinkShow),
                                                              Hide::create(), nullptr)));
    }
}

// The old loops are stopped first, or each reset would leave one more blink loop running on the
// same eyes. A mouse with a random delay gets a new one here.
void MouseParts::Expression_Eye_Close_reset(float) {
    if (eyeClosedRight) eyeClosedRight->stopAllActions();
    if (eyeClosedLeft) eyeClosedLeft->stopAllActions();
    startBlinking();
}

// Moves the root, so body and parts rise together while the faces play on the parts. One breath
// takes 3.8 s: 1.5 s of rest, 0.8 s up and 1.5 s down. The targets are absolute, so restarting
// halfway through a breath causes no drift.
void MouseParts::Expression_Breath(float) {
    if (!present(m_params.hasBreath, "Expression_Breath")) return;
    stopAllActions();
    runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.5f),
                                                     MoveTo::create(0.8f, units(0, m_params.breathRise)),
                                                     MoveTo::create(1.5f, Vec2(0, 0)), nullptr)));
}

//----------------------------------------------------------------------------------
// Faces
//----------------------------------------------------------------------------------

bool MouseParts::present(bool has, const char* face) const {
    // The result lets a face return before it touches a part, so a call on the wrong mouse is
    // logged and changes nothing.
    if (!has) engine::logAssert("MOUSE: %s called on a mouse that has no such face", face);
    return has;
}

// Removes the closed eyes at once, so a blink cannot cover a face. Blinking stays off until
// startBlinking runs again, which the faces leave to Expression_Normal.
void MouseParts::closeEyesStop() {
    for (Sprite* eye : {eyeClosedRight, eyeClosedLeft}) {
        if (!eye) continue;
        eye->stopAllActions();
        eye->setVisible(false);
    }
}

// Stretches the ear in height and brings it back. With reset the ear first returns to the body's
// scale, so repeated faces cannot make it grow: from 0.5, a bump of 0.1 with sx 1 goes to 0.6 and
// back to 0.5.
void MouseParts::bumpEar(Sprite* ear, float bump, float pause, bool reset, float delay) {
    if (!ear) return;
    if (reset) {
        Node* b = body();
        ear->stopAllActions();
        ear->setScale(b->getScaleX(), b->getScaleY());
    }
    // Without the reset the bump starts from wherever a running one left the ear.
    const float ex = ear->getScaleX(), ey = ear->getScaleY();
    // The steps are collected in a list because the two waits are optional. The clap, with no
    // delay and a pause of 0.2, takes 0.1 + 0.2 + 0.1 = 0.4 s.
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(ScaleTo::create(0.1f, ex, ey + bump * ref::sx()));
    if (pause > 0) steps.push_back(DelayTime::create(pause));
    steps.push_back(ScaleTo::create(0.1f, ex, ey));
    ear->runAction(Sequence::createWithArray(steps));
}

// The swing takes 0.9 s and ends at angle 0 by itself. Both turns go to absolute angles, so a
// swing that cuts off another still finishes upright.
void MouseParts::swingHand(Sprite* hand, float degrees) {
    if (!hand) return;
    hand->stopAllActions();
    hand->runAction(Sequence::create(RotateTo::create(0.2f, degrees), DelayTime::create(0.5f),
                                     RotateTo::create(0.2f, 0), RotateTo::create(0, 0), nullptr));
}

// dy is in reference units and counts from the rest point, not from where the sprite is now. Two
// happy faces in a row therefore leave the eyes 2 units up, not 4. The stop keeps an earlier move
// from pulling the sprite elsewhere.
void MouseParts::moveToRest(Sprite* s, Vec2 rest, float dy, float duration) {
    if (!s) return;
    s->stopAllActions();
    s->runAction(MoveTo::create(duration, rest + units(0, dy)));
}

namespace {
// RotateTo(first, a), [Delay hold], RotateTo(back, 0), RotateTo(0, 0).
void wag(Sprite* s, float degrees, float hold, float duration = 0.2f, bool stopFirst = true) {
    if (!s) return;
    if (stopFirst) s->stopAllActions();
    std::vector<FiniteTimeAction*> steps{RotateTo::create(duration, degrees)};
    if (hold > 0) steps.push_back(DelayTime::create(hold));
    steps.push_back(RotateTo::create(duration, 0));
    steps.push_back(RotateTo::create(0, 0));
    s->runAction(Sequence::createWithArray(steps));
}

void showLip(Sprite* lip, const char* picture, bool stopFirst) {
    if (!lip) return;
    // Stopping the lip ends a running eat animation, which could otherwise put its next frame over
    // this picture.
    if (stopFirst) lip->stopAllActions();
    KIVImage::imageChange(lip, picture);
}
}  // namespace

// Eyes and nose go up and stay there until Expression_Normal fetches them, after the style's
// normalDelay. Ears, hands and tail come back through their own sequences. The right ear may start
// later than the left, by rightEarDelay.
void MouseParts::Expression_Happy(float) {
    if (!present(m_params.hasHappy, "Expression_Happy")) return;
    const FaceStyle& f = m_params.happy;
    showLip(lip, "mouse_lip_happy.png", m_params.stopLip);
    bumpEar(earLeft, f.earBump, f.earPause, f.earReset, 0);
    bumpEar(earRight, f.earBump, f.earPause, f.earReset, f.rightEarDelay);
    closeEyesStop();
    moveToRest(nose, noseRest, 2);
    moveToRest(eyeballLeft, eyeRestLeft, 2);
    moveToRest(eyeballRight, eyeRestRight, 2);
    // The hands swing with opposite signs, so they mirror each other. A value other than these
    // three leaves both still.
    const MouseHands hands = m_params.happyHands;
    if (hands == MouseHands::Both || hands == MouseHands::LeftOnly) swingHand(handLeft, 20);
    if (hands == MouseHands::Both || hands == MouseHands::RightOnly) swingHand(handRight, -20);
    wag(tail, 20, 0);
    scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Normal), f.normalDelay);
}

// The counterpart of the happy face: hands and tail turn the other way, and eyes and nose go down
// instead of up. The tail also holds its angle for 0.2 s, so its wag lasts 0.6 s.
void MouseParts::Expression_sad(float) {
    if (!present(m_params.hasSad, "Expression_sad")) return;
    const FaceStyle& f = m_params.sad;
    showLip(lip, "mouse_lip_sad.png", false);
    bumpEar(earLeft, f.earBump, f.earPause, f.earReset, 0);
    bumpEar(earRight, f.earBump, f.earPause, f.earReset, f.rightEarDelay);
    closeEyesStop();
    // The eyes drop further than the nose.
    moveToRest(eyeballLeft, eyeRestLeft, -8);
    moveToRest(eyeballRight, eyeRestRight, -8);
    moveToRest(nose, noseRest, -2);
    swingHand(handLeft, -20);
    swingHand(handRight, 20);
    wag(tail, -10, 0.2f);
    scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Normal), f.normalDelay);
}

void MouseParts::Expression_clap(float) {
    if (!present(m_params.hasClap, "Expression_clap")) return;
    showLip(lip, "mouse_lip_happy.png", false);
    // The clap bumps from the ears' current scale: no stop, no reset.
    bumpEar(earLeft, 0.1f, 0.2f, false, 0);
    bumpEar(earRight, 0.1f, 0.2f, false, 0);
    closeEyesStop();
    moveToRest(eyeballLeft, eyeRestLeft, 2);
    moveToRest(eyeballRight, eyeRestRight, 2);
    moveToRest(nose, noseRest, 2);
    // z 10 is above the body's 5 and above the layouts' highest part at 7, so the right hand is
    // drawn in front while the hands flip.
    if (handRight) reorderChild(handRight, 10);
    for (Sprite* hand : {handLeft, handRight}) {
        if (!hand) continue;
        hand->stopAllActions();
        // The hand's scale is read now, so it flips to −0.4·sx and comes back.
        const float hx = hand->getScaleX(), hy = hand->getScaleY();
        hand->runAction(Sequence::create(ScaleTo::create(0.2f, -0.4f * ref::sx(), hy), ScaleTo::create(0.1f, hx, hy),
                                         nullptr));
    }
    // The flip lasts 0.2 + 0.1 = 0.3 s, so the hand changes depth just as it is back at its own
    // scale.
    if (handRight) scheduleOnceOnClock(schedule_selector(MouseParts::right_hand_back), 0.3f);
    wag(tail, 20, 0.2f);
    scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Normal), 0.5f);
}

void MouseParts::Expression_Eat(float) {
    if (!present(m_params.hasEat, "Expression_Eat")) return;
    if (m_params.eatSound) KIVSound::playEffect("ratty eat.mp3");
    if (lip) {
        lip->stopAllActions();
        // Five chewing pictures, Eat_lip1.png to Eat_lip5.png, then the normal lip, so the
        // animation itself ends on a closed mouth.
        RefPtr<KIVArray> frames = KIVArray::create();
        for (int i = 1; i <= 5; ++i) frames->setObject(KIVString::stringWithFormat("Eat_lip%d.png", i));
        frames->setObject(KIVString::string("mouse_lip_normal.png"));
        lip->runAction(KIVFrameAnimation::applyFrame(0.1f, frames));
    }
    // These actions run on the body and breathing runs on the root, so stopping them here does not
    // interrupt the breathing.
    Node* b = body();
    const float bx = m_params.scale * ref::sx(), by = m_params.scale * ref::sy();
    b->stopAllActions();
    // A swell cut short would leave the body too wide, so the scale is set afresh from the
    // parameters before the next one starts.
    b->setScale(bx, by);
    // The 0.02 is added after the screen factor: with scale 1 and sx 0.5 the width goes from 0.5
    // to 0.52 and back.
    b->runAction(Sequence::create(ScaleTo::create(0.2f, bx + 0.02f, by), ScaleTo::create(0.1f, bx, by), nullptr));
    for (Sprite* ear : {earLeft, earRight}) {
        if (!ear) continue;
        ear->stopAllActions();
        const float ex = ear->getScaleX(), ey = ear->getScaleY();
        ear->runAction(Sequence::create(ScaleTo::create(0, bx, by), ScaleTo::create(0.1f, ex, ey + 0.1f * ref::sx()),
                                        ScaleTo::create(0.1f, ex, ey), nullptr));
    }
    closeEyesStop();
    moveToRest(nose, noseRest, 2, 0.1f);
    moveToRest(eyeballLeft, eyeRestLeft, 2, 0.1f);
    moveToRest(eyeballRight, eyeRestRight, 2, 0.1f);
    wag(handLeft, 20, 0, 0.1f, false);
    wag(handRight, -20, 0, 0.1f, false);
    wag(tail, 20, 0, 0.1f, false);
    scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Normal), 0.6f);
}

// Ends every face and asks for no face flag. It leaves ears, hands and tail alone, as their
// sequences return by themselves. The blink restarts last, after closeEyesStop has cleared it.
void MouseParts::Expression_Normal(float) {
    // Grey mice get the plain lip back too.
    showLip(lip, "mouse_lip_normal.png", m_params.stopLip);
    closeEyesStop();
    moveToRest(eyeballLeft, eyeRestLeft, 0);
    moveToRest(eyeballRight, eyeRestRight, 0);
    moveToRest(nose, noseRest, 0);
    Expression_Eye_Close_reset();
}

// The mouse is the timer's target, so unscheduleOnClock can find the timer again from the mouse
// and the selector alone. clock() goes along as the clock that times it.
void MouseParts::scheduleOnClock(SelSchedule sel, float interval, unsigned repeat, float delay) {
    Scheduler::instance().schedule(this, sel, interval, repeat, delay, clock());
}

// A repeat of 0 means a single call, made after the delay.
void MouseParts::scheduleOnceOnClock(SelSchedule sel, float delay) { scheduleOnClock(sel, 0.f, 0, delay); }

void MouseParts::unscheduleOnClock(SelSchedule sel) { Scheduler::instance().unschedule(this, sel); }

// The remainder picks the face: a draw of 7 leaves 1 and is happy, 8 leaves 2 and is sad, 9 leaves
// 0 and claps. If the mouse lacks the chosen face, that face logs it and nothing moves.
void MouseParts::fun_Random_Expression(float) {
    switch (engine::arc4random() % 3) {
        case 1: Expression_Happy(); break;
        case 2: Expression_sad(); break;
        default: Expression_clap(); break;
    }
}

void MouseParts::right_hand_back(float) {
    if (handRight) reorderChild(handRight, 4);
}

//----------------------------------------------------------------------------------
// Eye follow
//----------------------------------------------------------------------------------

Vec2 MouseParts::eyeTarget(const EyeFollow& follow, Vec2 twin, Vec2 p) {
    const Size win = ref::win();
    // The neutral point is 50 reference units above the middle of the window: a touch there puts
    // the eye exactly on its twin. In a 1024 by 768 window with sy 1 it is (512, 434); a touch at
    // (712, 434) with a factor of 0.02 moves the eye 4 to the right.
    const Vec2 centre(win.width / 2, win.height / 2 + 50 * ref::sy());
    switch (follow.mode) {
        // Here the eye goes part of the way from its twin to the touch: from x 100 towards 300, a
        // factor of 0.1 gives 120.
        case EyeFollowMode::Twin: return twin + (p - twin) * follow.factor;
        case EyeFollowMode::Split: {
            // Both limits are excluded, so a touch at x 250 or 774 already uses outerFactor. They
            // are compared with the touch's x as it comes, without screen scaling.
            const bool inBand = 250 < p.x && p.x < 774;
            return twin + (p - centre) * (inBand ? follow.factor : follow.outerFactor);
        }
        case EyeFollowMode::Centre: break;
    }
    return twin + (p - centre) * follow.factor;
}

// Places the eyes once for the current touchPoint, so the caller sets that first and calls again
// when the touch moves. The start is the twin's position, so the distance from it does not build
// up over calls.
void MouseParts::fun_EyeRotateStart(float) {
    if (eyeballLeft) eyeballLeft->setPosition(eyeTarget(m_params.eyeLeft, eyeTwinLeftPos, touchPoint));
    if (eyeballRight) eyeballRight->setPosition(eyeTarget(m_params.eyeRight, eyeTwinRightPos, touchPoint));
}

// The eyes glide back to their own rest points, not to the twins, which differ: in the canonical
// layout the right eye rests at (10, 35) and its twin at (7, 31).
void MouseParts::fun_EyeRotateStop(float) {
    moveToRest(eyeballLeft, eyeRestLeft, 0);
    moveToRest(eyeballRight, eyeRestRight, 0);
}
