// The levels' own mouse: the same assembly as Character's, driven by each
// level's constants.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Character.h"
#include "Globals.h"
#include "LevelMouse.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

// Checks the mouse that levels build from MouseParams, first against the one Character assembles
// from the same values, then by each level's own constants. Tests get their mouse from build,
// which hangs it on the running level layer, then call a face or move the touch point and read the
// parts' pictures, scales and angles. Time passes in frames through step at 60 a second, so 12
// frames are 0.2 s. Faces run on the level's clock, so pausing the level or clearing its selectors
// affects them too.
constexpr float kSx = 480.f / 1024.f;
// From the 1024 by 768 reference frame to a 480 by 320 view. The two factors differ, so 50
// reference units are about 20.8 upwards but 23.4 sideways.
constexpr float kSy = 320.f / 768.f;
constexpr float kEps = 1e-3f;

struct LevelMouseTest : GameFixture {
    // The layer of the running scene and parent of the mice that build makes; a new one is made
    // for every test.
    Layer* level = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        level = Layer::create();
        scene->addChild(level);
        runScene(scene);
        // Clears a level number left by an earlier test, so a mouse gets its looks from its
        // parameters.
        Current_Level = 0;
    }
    // The flag picks the second mouse of a level that has two. The body position from the level's
    // parameters is overwritten, by default with the middle of the view, so expected places do not
    // depend on the level.
    LevelMouse* build(int lvl, bool second = false, Vec2 at = {240, 160}) {
        MouseParams p = LevelMouse::levelParams(lvl, second);
        p.bodyPosition = at;
        return LevelMouse::create(level, p);
    }
};

// Gives an empty text for a null pointer or a node that is not a sprite, so a missing picture
// fails a comparison instead of crashing it.
const char* pictureOf(const Node* n) {
    auto* s = dynamic_cast<const Sprite*>(n);
    return s ? s->textureFileName().c_str() : "";
}

// Two subtrees match when every node below the roots has the same kind,
// place, looks and children, in drawing order.
void expectSameTree(const Node* a, const Node* b, const std::string& path, bool root = true) {
    // The path names the failing node by its child indexes, such as level 18/2/0.
    SCOPED_TRACE(path);
    // The roots may differ in kind, since one is Character's rootLayer and the other a LevelMouse.
    // Their place, scale and other looks are still compared.
    if (!root) EXPECT_STREQ(a->typeName(), b->typeName());
    EXPECT_EQ(a->getZOrder(), b->getZOrder());
    EXPECT_EQ(a->getTag(), b->getTag());
    EXPECT_NEAR(a->getPositionX(), b->getPositionX(), 1e-4);
    EXPECT_NEAR(a->getPositionY(), b->getPositionY(), 1e-4);
    EXPECT_EQ(a->getScaleX(), b->getScaleX());
    EXPECT_EQ(a->getScaleY(), b->getScaleY());
    EXPECT_EQ(a->getAnchorPoint(), b->getAnchorPoint());
    EXPECT_EQ(a->isVisible(), b->isVisible());
    EXPECT_EQ(a->getColor(), b->getColor());
    EXPECT_STREQ(pictureOf(a), pictureOf(b));
    EXPECT_EQ(a->numberOfRunningActions(), b->numberOfRunningActions());
    if (auto* sa = dynamic_cast<const Sprite*>(a)) EXPECT_EQ(sa->isFlipX(), dynamic_cast<const Sprite*>(b)->isFlipX());
    // Stops this call before the loop could index past the shorter list. The caller still goes on
    // with the remaining siblings.
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount());
    for (std::size_t i = 0; i < a->getChildrenCount(); ++i)
        expectSameTree(a->getChildren()[i], b->getChildren()[i], path + "/" + std::to_string(i), false);
}

TEST_F(LevelMouseTest, GivenCharactersValuesItBuildsCharactersMouse) {
    struct Case {
        const char* name;
        // One side calls Character's own set-up; the other describes the same mouse as parameters.
        std::function<void(Character*)> setUp;
        std::function<void(MouseParams&)> params;
    };
    const Vec2 at{240, 150};
    const Case cases[] = {
        {"level 17", [&](Character* c) { c->L17_setCharacter(at, 10007, MouseColor::kGreen); },
         [&](MouseParams& p) {
             p.body = MouseBodyKind::BeganMenu;
             // This level's body sits 50 reference units above the given point: 150 + 20.83 =
             // 170.83.
             p.bodyPosition = at + Vec2(0, 50 * kSy);
             p.tag = 10007;
             p.tint = *MouseColor::tint(MouseColor::kGreen);
         }},
        {"level 18", [&](Character* c) { c->L18_setCharacter(at, 1, MouseColor::kBlue); },
         [&](MouseParams& p) {
             p.layout = MouseLayouts::large();
             p.scale = 0.4f;
             p.body = MouseBodyKind::Picture;
             p.tint = *MouseColor::tint(MouseColor::kBlue);
         }},
        {"level 18 mirrored", [&](Character* c) { c->L182_setCharacter(at, 1, MouseColor::kRed); },
         [&](MouseParams& p) {
             p.layout = MouseLayouts::mirrored();
             p.scale = 0.4f;
             p.body = MouseBodyKind::Picture;
             p.tint = *MouseColor::tint(MouseColor::kRed);
         }},
    };
    for (const Case& c : cases) {
        Character* character = Character::create();
        c.setUp(character);
        level->addChild(character, 10);
        MouseParams p;
        // Shared values go in first and the case's own after them, so a case can override the
        // position, as level 17 does.
        p.bodyPosition = at;
        p.tinted = true;
        c.params(p);
        // Built on a separate layer, away from the level that holds the character.
        LevelMouse* mouse = LevelMouse::create(Layer::create(), p);
        expectSameTree(character->rootLayer, mouse, c.name);
    }
}

// --- eye follow --------------------------------------------------------------------------

TEST_F(LevelMouseTest, EyesFollowByModeAndTheSplitBandExcludesItsBounds) {
    // Each expected point is the eye's rest place plus a share of the touch's distance. Twin
    // measures from the eye: (300, 0) is (200, -100) away, times 0.015 gives (103, 98.5). Centre
    // measures from the raised body centre, so 100 to the right at 0.011 adds 1.1.
    struct Case { EyeFollow follow; Vec2 p; Vec2 expected; };
    const Vec2 twin{100, 100};
    const float cy = 160 + 50 * kSy;  // the raised centre: (240, cy)
    // Split uses its first factor strictly between x 250 and 774 and its second elsewhere, bounds
    // included. So 251 gives 11 * 0.02 = 0.22 and 773 gives 10.66, while 250 gives 10 * 0.011 =
    // 0.11 and 774 drops to 5.874.
    const Case cases[] = {
        {{EyeFollowMode::Centre, 0.011f}, {240, cy}, {100, 100}},
        {{EyeFollowMode::Centre, 0.011f}, {340, cy - 100}, {101.1f, 98.9f}},
        {{EyeFollowMode::Twin, 0.015f}, {300, 0}, {103, 98.5f}},
        {{EyeFollowMode::Split, 0.02f, 0.011f}, {250, cy}, {100.11f, 100}},
        {{EyeFollowMode::Split, 0.02f, 0.011f}, {251, cy}, {100.22f, 100}},
        {{EyeFollowMode::Split, 0.02f, 0.011f}, {773, cy}, {110.66f, 100}},
        {{EyeFollowMode::Split, 0.02f, 0.011f}, {774, cy}, {105.874f, 100}},
    };
    for (const Case& c : cases) {
        const Vec2 got = MouseParts::eyeTarget(c.follow, twin, c.p);
        EXPECT_NEAR(got.x, c.expected.x, kEps) << "touch x " << c.p.x;
        EXPECT_NEAR(got.y, c.expected.y, kEps) << "touch x " << c.p.x;
    }
}

TEST_F(LevelMouseTest, EachEyeFollowsByItsOwnModeAndStopSendsThemHome) {
    LevelMouse* frog = build(2);
    frog->touchPoint = {300, 0};
    frog->fun_EyeRotateStart();
    // The left eye measures from its own rest place, the right one below from the raised body
    // centre, each with its own factor.
    const Vec2 left = frog->eyeTwinLeftPos + (frog->touchPoint - frog->eyeTwinLeftPos) * 0.015f;
    EXPECT_NEAR(frog->eyeballLeft->getPositionX(), left.x, kEps);
    EXPECT_NEAR(frog->eyeballLeft->getPositionY(), left.y, kEps);
    const Vec2 right = frog->eyeTwinRightPos + (frog->touchPoint - Vec2(240, 160 + 50 * kSy)) * 0.011f;
    EXPECT_NEAR(frog->eyeballRight->getPositionX(), right.x, kEps);
    EXPECT_NEAR(frog->eyeballRight->getPositionY(), right.y, kEps);
    frog->fun_EyeRotateStop();
    // The eyes glide home instead of jumping, so 0.2 s pass before they are compared.
    step(12);
    EXPECT_NEAR(frog->eyeballLeft->getPositionX(), frog->eyeRestLeft.x, kEps);
    EXPECT_NEAR(frog->eyeballRight->getPositionY(), frog->eyeRestRight.y, kEps);
}

// --- the levels' constants --------------------------------------------------------------

TEST_F(LevelMouseTest, EachLevelBuildsItsOwnMouse) {
    struct Case {
        int level;
        bool second;
        int rootZ;
        // In reference terms; on screen the body gets this times 480/1024, so 0.3 becomes about
        // 0.14.
        float scale;
        // Which parts exist: a plain body sprite, the set of legs, tail and hands, and the second
        // ear layer of the grey body.
        bool plainBody, legs, greyBody;
        const char* earLeft;
    };
    const Case cases[] = {
        {2, false, 8, 0.3f, true, true, false, "mouse_ear_L.png"},
        {4, false, 9, 0.2f, true, false, false, "mouse_ear_L.png"},
        {5, false, 5, 0.4f, false, true, false, "mouse_ear_L.png"},
        {6, false, 2, 0.4f, false, true, false, "mouse_ear_L.png"},
        {8, false, 5, 0.25f, false, true, false, "mouse_ear_L.png"},
        {11, false, 5, 0.4f, false, true, true, "gray_mouseear_L_1.png"},
        {11, true, 5, 0.4f, false, true, false, "mouse_ear_R.png"},
        {13, false, 5, 0.4f, false, true, false, "mouse_ear_R.png"},
        {16, false, 5, 0.4f, false, true, true, "gray_mouseear_L_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.second ? " right" : ""));
        LevelMouse* m = build(c.level, c.second);
        EXPECT_EQ(m->getParent(), level);
        EXPECT_EQ(m->getZOrder(), c.rootZ);
        ASSERT_NE(m->body(), nullptr);
        EXPECT_NEAR(m->body()->getScaleX(), c.scale * kSx, 1e-5);
        EXPECT_EQ(m->bodySprite != nullptr, c.plainBody);
        EXPECT_EQ(m->legLeft != nullptr && m->tail != nullptr && m->handRight != nullptr, c.legs);
        EXPECT_EQ(m->earLeft2 != nullptr, c.greyBody);
        EXPECT_STREQ(pictureOf(m->earLeft), c.earLeft);
    }
}

TEST_F(LevelMouseTest, TheDuelsTintEverythingButTheEyeballs) {
    LevelMouse* red = build(11);
    // A default-made colour stands for a part that was not tinted.
    const Color3B kRed{255, 0, 0}, white;
    for (Node* n : std::initializer_list<Node*>{red->bodyItem, red->earLeft, red->earRight, red->legLeft,
                                                red->legRight, red->eyeClosedLeft, red->eyeClosedRight,
                                                red->handLeft, red->handRight})
        EXPECT_EQ(n->getColor(), kRed);
    // The grey body's second ear and leg layers stay untinted along with the eyeballs.
    for (Node* n : std::initializer_list<Node*>{red->eyeballLeft, red->eyeballRight, red->earLeft2, red->legLeft2})
        EXPECT_EQ(n->getColor(), white);
    // The second mouse of the duel keeps its body untinted and mirrors its left ear instead of
    // using a left-hand picture.
    LevelMouse* blue = build(11, true);
    EXPECT_TRUE(blue->earLeft->isFlipX());
    EXPECT_EQ(blue->bodyItem->getColor(), white);
}

TEST_F(LevelMouseTest, TheFrogBlinksOnAFixedBeatWithItsPartsCentred) {
    LevelMouse* frog = build(2);
    for (Sprite* s : {frog->earLeft, frog->tail, frog->handLeft, frog->handRight})
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(frog->nose->getZOrder(), 8);
    EXPECT_EQ(frog->eyeClosedRight->getScaleX(), frog->bodySprite->getScaleX());
    // Reference x 482 lies 30 left of the middle at 512, which is about 14.06 on screen, so the
    // ear stands near 225.94.
    EXPECT_NEAR(frog->earLeft->getPositionX(), ref::x(482) - ref::x(512) + 240, kEps);
    // Stops one frame short of 2.0 s with the eyes still open. Two more frames pass the mark, and
    // three more outlast the 0.05 s for which they stay shut.
    step(119);
    EXPECT_FALSE(frog->eyeClosedLeft->isVisible());
    step(2);  // 2.0 s: shut for 0.05 s
    EXPECT_TRUE(frog->eyeClosedLeft->isVisible());
    EXPECT_TRUE(frog->eyeClosedRight->isVisible());
    step(3);
    EXPECT_FALSE(frog->eyeClosedLeft->isVisible());
}

TEST_F(LevelMouseTest, AFaceTheLevelsMouseHasNotIsRefused) {
    LevelMouse* frog = build(2);
    // Emptied first, so the count of two below belongs to the two refused faces.
    engine::clearAssertionLog();
    frog->Expression_Happy();
    frog->Expression_sad();
    step(10);
    // A refused face records an assertion and leaves the picture alone; it does not fall back on
    // another face.
    EXPECT_STREQ(pictureOf(frog->lip), "mouse_lip_normal.png");
    EXPECT_EQ(engine::assertionLog().size(), 2u);
}

// --- face variants -----------------------------------------------------------------------

TEST_F(LevelMouseTest, WithoutTheEarResetASecondHappyReturnsToTheRaisedScale) {
    LevelMouse* m = build(9);
    const float by = m->bodyItem->getScaleY();
    m->Expression_Happy();
    step(3);
    // Three frames in, the ears are still on their way up. The second Happy takes this unfinished
    // scale as the one to return to, so the ears end here and not at the original height.
    const float raised = m->earLeft->getScaleY();
    // Makes sure the ears have clearly moved; otherwise the final comparison could not tell the
    // two heights apart.
    ASSERT_GT(raised, by + 0.01f * kSx);
    m->Expression_Happy();
    step(20);
    EXPECT_NEAR(m->earLeft->getScaleY(), raised, 1e-5);
    EXPECT_NEAR(m->earRight->getScaleY(), raised, 1e-5);
}

TEST_F(LevelMouseTest, TheLaunchMouseDipsItsEarsOneAfterTheOther) {
    LevelMouse* m = build(5);
    const float by = m->bodyItem->getScaleY();
    m->Expression_Happy();
    // Each move takes 6 frames, or 0.1 s. At frame 6 the left ear is down and the right untouched;
    // at frame 12 the left is back and the right is down.
    step(6);
    EXPECT_NEAR(m->earLeft->getScaleY(), by - 0.1f * kSx, 1e-4);
    EXPECT_NEAR(m->earRight->getScaleY(), by, 1e-4);
    step(6);
    EXPECT_NEAR(m->earLeft->getScaleY(), by, 1e-4);
    EXPECT_NEAR(m->earRight->getScaleY(), by - 0.1f * kSx, 1e-4);
}

TEST_F(LevelMouseTest, NormalFollowsAfterEachLevelsDelay) {
    // The frame on which Normal is due: 12 is 0.2 s and 30 is 0.5 s. The faces are called through
    // the overload that takes a time, the form a scheduler calls.
    struct Case { int level; void (MouseParts::*face)(float); int normalFrame; };
    const Case cases[] = {
        {9, &MouseParts::Expression_sad, 12},   {9, &MouseParts::Expression_Happy, 30},
        {8, &MouseParts::Expression_sad, 30},   {4, &MouseParts::Expression_Happy, 12},
        {11, &MouseParts::Expression_sad, 12},  {13, &MouseParts::Expression_Happy, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelMouse* m = build(c.level);
        (m->*c.face)(0);
        // One frame early the face must still show and its follow-up still be waiting. The next
        // frame runs the follow-up, which also clears its own timer.
        step(c.normalFrame - 1);
        EXPECT_STRNE(pictureOf(m->lip), "mouse_lip_normal.png");
        EXPECT_TRUE(m->isScheduled(schedule_selector(MouseParts::Expression_Normal)));
        step(1);
        EXPECT_FALSE(m->isScheduled(schedule_selector(MouseParts::Expression_Normal)));
        EXPECT_STREQ(pictureOf(m->lip), "mouse_lip_normal.png");
        // Taken away so that the mice of earlier rounds do not pile up on the level.
        level->removeChild(m);
    }
}

TEST_F(LevelMouseTest, FacesKeepTheLevelsClock) {
    LevelMouse* m = build(9);
    // Help pauses the level layer: the face's follow-up waits with it.
    m->Expression_sad(0);
    level->pauseSchedulerAndActions();
    // Far beyond the 12 frames after which this face would normally end. After the resume it still
    // needs its full 12, so none of the paused time counted.
    step(40);
    EXPECT_STRNE(pictureOf(m->lip), "mouse_lip_normal.png") << "the follow-up stands while the level is paused";
    level->resumeSchedulerAndActions();
    step(12);
    EXPECT_STREQ(pictureOf(m->lip), "mouse_lip_normal.png");

    // A selector the level times on its mouse goes with the level's selectors.
    m->scheduleOnClock(schedule_selector(MouseParts::fun_Random_Expression), 1.f, kRepeatForever, 1.f);
    m->Expression_Happy(0);
    // Called on the level, yet the mouse's timers go as well, because they are held on the level's
    // clock.
    level->unscheduleAllSelectors();  // the end of a level that stops everything
    EXPECT_FALSE(m->isScheduled(schedule_selector(MouseParts::Expression_Normal)));
    EXPECT_FALSE(m->isScheduled(schedule_selector(MouseParts::fun_Random_Expression)));
    // Two seconds cover both the follow-up's delay and the first random face.
    step(120);
    EXPECT_STRNE(pictureOf(m->lip), "mouse_lip_normal.png") << "no face runs after the end";
}

TEST_F(LevelMouseTest, TheBalloonMiceSwingOneHandEach) {
    LevelMouse* left = build(16);
    LevelMouse* right = build(16, true);
    left->Expression_Happy();
    right->Expression_Happy();
    // After 0.2 s the swing is at its widest: the first mouse has turned its left hand by 20
    // degrees, the second its right hand by -20, and each other hand has stayed still.
    step(12);
    EXPECT_NEAR(left->handLeft->getRotation(), 20, kEps);
    EXPECT_NEAR(left->handRight->getRotation(), 0, kEps);
    EXPECT_NEAR(right->handLeft->getRotation(), 0, kEps);
    EXPECT_NEAR(right->handRight->getRotation(), -20, kEps);
    EXPECT_NEAR(left->tail->getRotation(), 20, kEps);
}

TEST_F(LevelMouseTest, TheEatingFaceChewsAndSwellsTheBody) {
    LevelMouse* candy = build(6);
    LevelMouse* catcher = build(13);
    const float bx = candy->bodyItem->getScaleX();
    candy->Expression_Eat();
    catcher->Expression_Eat();
    // Both mice have eaten by now, so a count of one shows that the second face made no sound.
    EXPECT_EQ(audio().playCount("ratty eat.mp3"), 1) << "only the candy level's face plays it";
    step(1);
    EXPECT_STREQ(pictureOf(candy->lip), "Eat_lip1.png");
    step(11);
    // The body is at its fullest after 12 frames. The 0.02 is added to the finished scale and is
    // not multiplied by the view factor.
    EXPECT_NEAR(candy->bodyItem->getScaleX(), bx + 0.02f, 1e-5);
    step(24);  // 0.6 s: the last frame is the normal lip, and Normal follows
    EXPECT_STREQ(pictureOf(candy->lip), "mouse_lip_normal.png");
    EXPECT_NEAR(candy->bodyItem->getScaleX(), bx, 1e-5);
}

TEST_F(LevelMouseTest, TheRocketMouseIsAHeadThatOnlySmiles) {
    LevelMouse* m = build(4);
    EXPECT_EQ(m->legLeft, nullptr);
    EXPECT_EQ(m->tail, nullptr);
    EXPECT_EQ(m->handLeft, nullptr);
    EXPECT_STREQ(pictureOf(m->eyeTwinLeft), "mouse_eyeball_R.png");
    EXPECT_EQ(m->eyeClosedRight->getScaleX(), m->bodySprite->getScaleX());
    m->Expression_Happy();
    step(12);
    // The nose has risen 2 reference units from its rest place, about 0.83 on screen.
    EXPECT_NEAR(m->nose->getPositionY() - m->noseRest.y, 2 * kSy, kEps);
    // With the touch at the origin the offset is minus the eye's own place, so an eye that follows
    // by 0.009 ends at 0.991 of its x. The two eyes follow by different amounts.
    m->touchPoint = {0, 0};
    m->fun_EyeRotateStart();
    EXPECT_NEAR(m->eyeballLeft->getPositionX(), m->eyeTwinLeftPos.x * (1 - 0.009f), kEps);
    EXPECT_NEAR(m->eyeballRight->getPositionX(), m->eyeTwinRightPos.x * (1 - 0.007f), kEps);
}

}  // namespace
