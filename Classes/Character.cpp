/*
 * Puts one mouse on a level and turns taps and touches into its reactions. An Lx_setCharacter
 * method fills a MouseParams and calls setUp once, which builds the parts into rootLayer; the tap
 * selector chosen there decides which body action runs. The body actions change the mouse, write
 * the level's global state and, in most cases, tell m_host afterwards. Faces and eye movement are
 * forwarded to rootLayer and do nothing until it exists. Touches reach the mouse separately from
 * body taps and only steer the eyes and the random faces.
 */
#include "Character.h"

#include "Globals.h"
#include "GoogleAnalytics.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

constexpr int kCapTags = 20000;     // 20000..29999 wear a cap
constexpr int kHelmetTags = 30000;  // 30000 and above wear a helmet
constexpr int kPopFrames = 17;
constexpr float kPopFrameDelay = 0.02f;  // 17 frames: 0.34 s
constexpr float kParkDelay = 0.5f;       // a popped mouse goes off-screen after this
constexpr float kParkAt = 1000000;       // reference units
constexpr float kStandHeight = 50;       // level 17: body above its spot, reference units

// The divisor is the largest 32-bit value, so the result runs from 0 to 1 with both ends included.
double unitRandom() { return engine::arc4random() / 4294967295.0; }

int tagOf(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : kNodeTagInvalid;
}

// Accepts null because some parts exist only in some set-ups, such as the headgear, which a plain
// mouse lacks.
void stopAndHide(Node* n) {
    if (!n) return;
    n->stopAllActions();
    n->setVisible(false);
}

}  // namespace

//----------------------------------------------------------------------------------
// Creation
//----------------------------------------------------------------------------------

Character* Character::create() { return engine::createWith<Character>(); }

bool Character::init() {
    if (!Layer::init()) return false;
    // One screen view per mouse.
    if (GoogleAnalytics* analytics = GoogleAnalytics::create()) {
        addChild(analytics);
        analytics->call_google_analytics("Character");
    }
    // 1 means no tap yet; helmetTap and capTap count their stages up from here.
    tapCount = 1;
    // The first breath comes after 1 to 2.5 s: a draw of 0.5 gives 1.75 s. The random delay keeps
    // mice created together from breathing in step.
    scheduleOnce(schedule_selector(Character::Expression_Breath), static_cast<float>(1 + 1.5 * unitRandom()));
    if (Current_Level == 1 || Current_Level == 3) scheduleRandomExpression();
    setTouchEnabled(true);
    return true;
}

void Character::scheduleRandomExpression() {
    // The draw is made once per call, so the faces repeat at one fixed interval of 5 to 10 s until
    // this is scheduled again.
    schedule(schedule_selector(Character::fun_Random_Expression), static_cast<float>(5 + 5 * unitRandom()));
}

const char* Character::headgearFor(int tag) {
    // The higher limit must be tested first, since a helmet tag also passes the cap test: 31000
    // gives the helmet, 25000 the cap and 5 nothing.
    if (tag >= kHelmetTags) return "Helmet1.png";
    if (tag >= kCapTags) return "mouse_Cap.png";
    return nullptr;
}

//----------------------------------------------------------------------------------
// Set-ups
//----------------------------------------------------------------------------------

void Character::setUp(const MouseParams& params, const std::function<void(MouseParts&)>& extras) {
    // A second build would add another set of parts and lose the pointer to the first, so the
    // first set-up stays.
    if (rootLayer) {
        engine::logAssert("MOUSE: a second set-up on one mouse");
        return;
    }
    // extras receives the root as an argument because rootLayer is assigned only when build
    // returns; the callbacks must not use the member.
    rootLayer = MouseParts::build(this, params, extras);
}

MouseParams Character::greyParams(Vec2 position, int tag, int colour) {
    MouseParams p;
    p.bodyPosition = position;
    p.tag = tag;
    p.tapTarget = this;
    // An unknown colour id is reported, but the parameters are still returned, without a tint, so
    // the mouse is built anyway.
    if (auto tint = MouseColor::tint(colour)) {
        p.tinted = true;
        p.tint = *tint;
    } else {
        engine::logAssert("MOUSE: colour id %d is not a mouse colour", colour);
    }
    return p;
}

void Character::addPopSprite(MouseParts& root, Vec2 position) {
    popSprite = KIVImage::imageAdd("Lv1_Particles0.png");
    popSprite->setPosition(position);
    popSprite->setScale(1.5f * ref::s());
    root.addChild(popSprite, 10);
    popFrames = KIVArray::create();
    // Frames 1 to 17 make up the pop. Picture 0, which the sprite is created with, is not among
    // them.
    for (int i = 1; i <= kPopFrames; ++i) popFrames->setObject(KIVString::stringWithFormat("Lv1_Particles%d.png", i));
}

void Character::L1_setCharacter(Vec2 position, int tag) {
    MouseParams p;
    p.set = MousePictureSet::Coloured;
    p.bodyPosition = position;
    p.tag = tag;
    p.tapTarget = this;
    p.tapSelector = menu_selector(Character::fun_bodyAction);
    setUp(p, [this, position, tag](MouseParts& root) {
        shadow = KIVImage::imageAdd("cHARACTER_sHADOW.png");
        shadow->setPosition(position - Vec2(0, 60 * ref::sy()));
        shadow->setScale(ref::sx(), ref::sy());
        root.addChild(shadow, 4);
        addPopSprite(root, position);
        // The tag alone decides the headgear. It is added at z 8, above the shadow at 4 and below
        // the pop sprite at 10.
        if (const char* gear = headgearFor(tag)) {
            headgear = KIVImage::imageAdd(gear);
            headgear->setPosition(position + Vec2(0, 10 * ref::sy()));
            headgear->setScale(ref::sx(), ref::sy());
            root.addChild(headgear, 8);
        }
    });
}

void Character::L3_setCharacter(Vec2 position, int tag, int colour) {
    colorId = colour;
    engine::log("Color = %d", colour);
    MouseParams p = greyParams(position, tag, colour);
    p.tapSelector = menu_selector(Character::L3_bodyAction);
    setUp(p, [this, position](MouseParts& root) {
        splatter = KIVImage::imageAdd("L3_Splatter_Blue.png");
        splatter->setPosition(position);
        // Takes the scale of the finished body, so the splash fits the mouse whatever scale the
        // layout gave it.
        splatter->setScale(root.body()->getScaleX(), root.body()->getScaleY());
        root.addChild(splatter, 5);
        splatter->setVisible(false);
    });
}

void Character::L12_setCharacter(Vec2 position, int tag, int colour) {
    colorId = colour;
    engine::log("Color = %d", colour);
    MouseParams p = greyParams(position, tag, colour);
    p.body = MouseBodyKind::BeganMenu;
    p.tapSelector = menu_selector(Character::L12_bodyAction);
    setUp(p, [this, position](MouseParts& root) { addPopSprite(root, position); });
}

void Character::L17_setCharacter(Vec2 position, int tag, int colour) {
    colorId = colour;
    // position is the spot on the ground and the body is built above it: with a vertical scale of
    // 2 it stands 100 points higher. L17_bodyAction relies on the same offset.
    MouseParams p = greyParams(position + Vec2(0, kStandHeight * ref::sy()), tag, colour);
    p.body = MouseBodyKind::BeganMenu;
    p.tapSelector = menu_selector(Character::L17_bodyAction);
    setUp(p);
}

void Character::L18_setCharacter(Vec2 position, int /*tag*/, int colour) {
    colorId = colour;
    engine::log("Color = %d", colour);
    MouseParams p = greyParams(position, kNodeTagInvalid, colour);
    p.layout = MouseLayouts::large();
    p.scale = 0.4f;
    p.body = MouseBodyKind::Picture;
    // greyParams made this mouse the tap target; clearing it leaves the picture body without a tap
    // action.
    p.tapTarget = nullptr;
    setUp(p);
}

void Character::L182_setCharacter(Vec2 position, int /*tag*/, int colour) {
    colorId = colour;
    engine::log("Color = %d", colour);
    MouseParams p = greyParams(position, kNodeTagInvalid, colour);
    // Differs from L18_setCharacter only in this layout.
    p.layout = MouseLayouts::mirrored();
    p.scale = 0.4f;
    p.body = MouseBodyKind::Picture;
    p.tapTarget = nullptr;
    setUp(p);
}

//----------------------------------------------------------------------------------
// Level 1: headgear stages and the pop
//----------------------------------------------------------------------------------

void Character::fun_bodyAction(Ref* sender) {
    const int t = tagOf(sender);
    // Marks the level's first tap, whatever the mouse wears, and does so even before a set-up.
    if (Lv1_First_Tap == 0) Lv1_First_Tap = 1;
    if (!rootLayer) return;
    // Same order as headgearFor, so the tap stages match the headgear shown. A plain mouse pops at
    // the first tap; the other two branches tell the host themselves when their last stage is
    // reached.
    if (t >= kHelmetTags) {
        helmetTap(t);
    } else if (t >= kCapTags) {
        capTap(t);
    } else {
        pop(t);
        if (m_host) m_host->characterPopped(*this);
    }
}

void Character::helmetTap(int tag) {
    // A helmet takes three taps: the first cracks it to Helmet2 (count 1 to 2), the second knocks
    // it off (2 to 3) and the third pops the mouse.
    if (tapCount == 3) {
        pop(tag);
        // 0 matches no stage, so further taps on a popped mouse fall through to the return below
        // and cannot score again.
        tapCount = 0;
        if (m_host) m_host->characterPopped(*this);
        return;
    }
    if (tapCount != 1 && tapCount != 2) return;
    KIVSound::playEffect("tap on helmet ratty.mp3");
    if (headgear) headgear->stopAllActions();
    if (tapCount == 1) {
        KIVImage::imageChange(headgear, "Helmet2.png");
        tapCount = 2;
        return;
    }
    KIVImage::imageChange(headgear, "Helmet3.png");
    if (headgear) {
        // The broken helmet slides down 20 reference units while it fades, and is hidden once both
        // are done.
        const Vec2 at = headgear->getPosition() - Vec2(0, 20 * ref::sy());
        headgear->runAction(Sequence::create(Spawn::create(MoveTo::create(0.2f, at), FadeOut::create(0.2f), nullptr),
                                             Hide::create(), nullptr));
    }
    // fun_bodyAction has already checked rootLayer, which this method and pop use without a test
    // of their own.
    MouseParts& m = *rootLayer;
    for (Node* n : std::initializer_list<Node*>{m.bodyItem, m.earLeft, m.earRight, m.legLeft, m.legRight, m.tail,
                                                m.eyeWhiteLeft, m.eyeWhiteRight, m.eyeballRight, m.eyeballLeft,
                                                m.lip, m.nose, m.handLeft, m.handRight, m.eyeClosedRight,
                                                m.eyeClosedLeft})
        if (n) KIVActionEffects::KIVEntryAction(n, KIVEffectShake);
    tapCount = 3;
}

void Character::capTap(int tag) {
    // A cap takes two taps: the first sends it off and sets the count to 2, the second pops the
    // mouse and sets it to 0, which ends the stages.
    if (tapCount == 2) {
        pop(tag);
        tapCount = 0;
        if (m_host) m_host->characterPopped(*this);
        return;
    }
    if (tapCount != 1) return;
    KIVSound::playEffect("tap on helmet ratty.mp3");
    if (headgear) {
        headgear->stopAllActions();
        // The cap swells to 1.2 times its size while it fades out over 0.2 s.
        headgear->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.2f, 1.2f * ref::sx(), 1.2f * ref::sy()), FadeOut::create(0.2f), nullptr),
            Hide::create(), nullptr));
    }
    tapCount = 2;
}

void Character::pop(int tag) {
    KIVSound::playEffect("tap on Ratty.mp3");
    // Reached only at a mouse's last stage, so taps that merely remove headgear do not score.
    Current_Level_Score += 1;
    Lv1_Char_Tap_Tag = tag;
    // Breathing, random faces and a face's pending return all end here.
    unscheduleAllSelectors();
    rootLayer->unscheduleAllSelectors();
    MouseParts& m = *rootLayer;
    // popSprite is left out on purpose: it is a child of the same root and must stay visible to
    // play the burst.
    for (Node* n : std::initializer_list<Node*>{headgear, m.bodyItem, m.earLeft, m.earRight, m.legLeft, m.legRight,
                                                m.tail, m.eyeWhiteLeft, m.eyeWhiteRight, m.eyeballRight,
                                                m.eyeballLeft, m.lip, m.nose, m.handLeft, m.handRight, shadow,
                                                m.eyeClosedLeft, m.eyeClosedRight})
        stopAndHide(n);
    m.stopAllActions();
    // Moving the root takes the pop sprite along, so the wait has to be longer than the animation:
    // 17 frames of 0.02 s last 0.34 s, and the move comes at 0.5 s. Raising the frame count or
    // delay means checking kParkDelay too.
    m.runAction(Sequence::create(DelayTime::create(kParkDelay),
                                 MoveTo::create(0, Vec2(kParkAt * ref::sx(), kParkAt * ref::sy())), nullptr));
    if (popSprite && popFrames) {
        popAction = KIVFrameAnimation::applyFrame(kPopFrameDelay, popFrames);
        popSprite->runAction(popAction);
    }
    // Counts pops rather than taps: a helmet mouse adds 1 after three taps.
    Lv1_Char_No_Of_Tap += 1;
}

//----------------------------------------------------------------------------------
// Levels 3, 12 and 17
//----------------------------------------------------------------------------------

void Character::L3_bodyAction(Ref* /*sender*/) {
    // In these two levels a tap leaves colour, splash and host untouched.
    if (Current_Level == 14 || Current_Level == 15) {
        engine::log("Level Pichku");
        return;
    }
    KIVSound::playEffect("splash on ratty.mp3");
    // The splash shows the colour the mouse is about to take.
    static const char* const kSplash[] = {"L3_Splatter_Green.png", "L3_Splatter_Blue.png", "L3_Splatter_Red.png",
                                          "L3_Splatter_Purpl.png"};
    if (splatter) {
        // Colour ids start at 1 and the table at 0, so id 1 picks the first picture. An id outside
        // 1 to 4 keeps the picture from before.
        if (colorId >= 1 && colorId <= 4) KIVImage::imageChange(splatter, kSplash[colorId - 1]);
        // Ends a splash still running from a quick earlier tap, whose Hide would otherwise cut the
        // new one short.
        splatter->stopAllActions();
        splatter->runAction(Sequence::create(Show::create(), ScaleTo::create(0, 1.2f * ref::sx(), 1.2f * ref::sy()),
                                             ScaleTo::create(0.1f, ref::sx(), ref::sy()), DelayTime::create(0.1f),
                                             Hide::create(), nullptr));
    }
    const int next = MouseColor::pairedWith(colorId);
    if (auto tint = MouseColor::tint(next); tint && rootLayer) rootLayer->applyTint(*tint);
    engine::log("Private = %d", colorId);
    // Changed before the host is called, so characterPainted finds the new colour. The splash
    // above needed the old one.
    colorId = next;
    engine::log("Private New = %d", colorId);
    if (Node* parent = getParent()) KIVTimer::KIVResumeSchedulerAndActions(parent);
    if (m_host) m_host->characterPainted(*this);
}

void Character::L12_bodyAction(Ref* sender) {
    const int t = tagOf(sender);
    // The pair is kept in globals that all mice share, with 0 for none. A tap on colour 2, tag 7,
    // stores the first half; another on colour 2, tag 9, stores the second; a tap on colour 3
    // instead clears both halves and does not start a new pair.
    if (L12_Touch1 == 0) {
        // The menu fires before this mouse's own touch handler, so this is
        // the point of the touch event before this one.
        L12_Touch1 = colorId;
        L12_Touch1_tag = t;
        L12_point1 = touchPoint;
        engine::log("point = %f,%f", touchPoint.x, touchPoint.y);
    } else if (L12_Touch1 == colorId) {
        L12_Touch2 = colorId;
        L12_Touch2_tag = t;
        engine::log("dig dong");
    } else {
        L12_Touch1 = L12_Touch2 = L12_Touch1_tag = L12_Touch2_tag = 0;
    }
}

void Character::L17_bodyAction(Ref* /*sender*/) {
    if (!rootLayer || !rootLayer->bodyMenu) return;
    KIVSound::playEffect("bounce ratty bubble.mp3");
    Menu* menu = rootLayer->bodyMenu;
    // The mouse and the empty spot change places, so the old position must be read before the menu
    // moves. With a stand of 50, a body at 100, 250 and an empty spot at 300, 200, the body goes
    // to 300, 250 and the empty spot becomes 100, 200.
    const Vec2 old = menu->getPosition();
    const float stand = kStandHeight * ref::sy();
    // Saved before L17_Empty_Position is overwritten below; spotPosition holds the ground spot,
    // without the stand height.
    spotPosition = L17_Empty_Position;
    menu->setPosition(L17_Empty_Position.x, L17_Empty_Position.y + stand);
    L17_Empty_Position = Vec2(old.x, old.y - stand);
    // Only the body's menu has moved so far; this brings the other parts to it.
    rootLayer->placeParts(menu->getPosition());
    if (m_host) m_host->characterJumped(*this);
}

//----------------------------------------------------------------------------------
// Faces and eyes (the mouse's own; nothing before the set-up)
//----------------------------------------------------------------------------------

void Character::Expression_Breath(float) {
    // The unused float in these methods is the time step that the scheduler passes to its
    // selectors.
    if (rootLayer) rootLayer->Expression_Breath();
}
void Character::Expression_Happy(float) {
    if (rootLayer) rootLayer->Expression_Happy();
}
void Character::Expression_sad(float) {
    if (rootLayer) rootLayer->Expression_sad();
}
void Character::Expression_clap(float) {
    if (rootLayer) rootLayer->Expression_clap();
}
void Character::Expression_Normal(float) {
    if (rootLayer) rootLayer->Expression_Normal();
}
void Character::Expression_Eye_Close_reset(float) {
    if (rootLayer) rootLayer->Expression_Eye_Close_reset();
}
void Character::fun_Random_Expression(float) {
    if (rootLayer) rootLayer->fun_Random_Expression();
}
void Character::right_hand_back(float) {
    if (rootLayer) rootLayer->right_hand_back();
}

void Character::fun_EyeRotateStart(float) {
    if (!rootLayer) return;
    // The root keeps its own touchPoint, so the latest finger position is handed over before the
    // eyes turn.
    rootLayer->touchPoint = touchPoint;
    rootLayer->fun_EyeRotateStart();
}

void Character::fun_EyeRotateStop(float) {
    if (rootLayer) rootLayer->fun_EyeRotateStop();
}

//----------------------------------------------------------------------------------
// Touches: every mouse looks at every finger
//----------------------------------------------------------------------------------

void Character::track(const TouchList& touches) { touchPoint = touches.front()->getLocation(); }

void Character::touchesBegan(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    track(touches);
    // Stops the random faces while a finger is down, so they do not interfere with the eyes
    // following it.
    unschedule(schedule_selector(Character::fun_Random_Expression));
    fun_EyeRotateStart();
}

void Character::touchesMoved(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    track(touches);
    fun_EyeRotateStart();
}

void Character::touchesEnded(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    track(touches);
    fun_EyeRotateStop();
    // Brings back the faces that touchesBegan stopped, with a newly drawn interval, and only in
    // the levels where init started them.
    if (Current_Level == 1 || Current_Level == 3) scheduleRandomExpression();
}
