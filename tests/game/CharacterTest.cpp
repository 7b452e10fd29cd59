// The mouse character: its set-ups, taps and hand-offs, faces, blinking and
// eyes, played on a stand-in level that hears the taps the way the real
// levels do.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Character.h"
#include "Globals.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

// Window points per reference unit: 0.46875 across and about 0.41667 up. The two differ, so
// horizontal and vertical offsets must use their own factor.
constexpr float kSx = 480.f / 1024.f;
constexpr float kSy = 320.f / 768.f;
constexpr float kEps = 1e-3f;

// Hears the taps as levels 1, 3 and 17 do: each hand-off times one check on
// the level itself, and the check runs once.
struct TestLevel : Layer, CharacterHost {
    static TestLevel* create() { return engine::createWith<TestLevel>(); }
    // Counts of the calls heard from the mice, and of the checks that followed; the tests compare
    // the two to see how taps share a check.
    int popped = 0, painted = 0, jumped = 0, checks = 0;
    void characterPopped(Character&) override {
        ++popped;
        // This timer repeats, and it is check that ends it. A second pop before it fires uses the
        // same selector on the same level and does not add another check.
        KIVTimer::KIVSchedule(this, schedule_selector(TestLevel::check), Character::kPopCheckInterval);
    }
    void characterPainted(Character&) override {
        ++painted;
        // A one-shot timer, again on the level and not on the mouse, so two paint taps in a row
        // lead to one check.
        KIVTimer::KIVScheduleOnce(this, schedule_selector(TestLevel::check), Character::kPaintCheckDelay);
    }
    void characterJumped(Character&) override {
        ++jumped;
        KIVTimer::KIVScheduleOnce(this, schedule_selector(TestLevel::check), Character::kJumpCheckDelay);
    }
    void check(float) {
        ++checks;
        // Without this the repeating timer set by a pop would go on counting a check at every
        // interval.
        unschedule(schedule_selector(TestLevel::check));
    }
};

struct CharacterTest : GameFixture {
    // Owned by the running scene, not by the fixture; it is set afresh in SetUp.
    TestLevel* level = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        level = TestLevel::create();
        scene->addChild(level);
        runScene(scene);
        Current_Level = 12;  // no random faces unless a test asks for level 1 or 3
    }
    void TearDown() override {
        // A test's sink may capture its local variables by reference, so it is removed here, which
        // also covers a test that stopped early at a failed assertion.
        engine::setLogSink(nullptr);
        GameFixture::TearDown();
    }

    // Creates a mouse, runs its set-up, adds it to the level at z 10 with the tag.
    Character* place(const std::function<void(Character*)>& setUp, int tag = 1) {
        // The set-up builds the parts, so it runs before the mouse joins the level, and the host
        // is set before any tap can arrive. The level then keeps the mouse alive; the returned
        // pointer holds no ownership.
        Character* mouse = Character::create();
        setUp(mouse);
        mouse->setHost(level);
        level->addChild(mouse, 10, tag);
        return mouse;
    }
    // The tag goes to the set-up, where it decides the headgear, and to the level as the node's
    // tag.
    Character* plain(int tag, Vec2 at = {200, 150}) {
        return place([&](Character* m) { m->L1_setCharacter(at, tag); }, tag);
    }
    // The default tag of 10000 means a mouse without headgear, so the paint tests see the body
    // alone.
    Character* painted(int colour, Vec2 at = {200, 150}, int tag = 10000) {
        return place([&](Character* m) { m->L3_setCharacter(at, tag, colour); }, tag);
    }
    // Needs a mouse whose set-up made a tappable body; the level 18 set-ups leave bodyItem null.
    void tapBody(Character* mouse) { tapNode(mouse->rootLayer->bodyItem); }
};

// A null sprite gives "(none)", so a missing part fails as a readable mismatch instead of a crash.
const char* pictureOf(const Sprite* s) { return s ? s->textureFileName().c_str() : "(none)"; }

// --- creation --------------------------------------------------------------------------

TEST_F(CharacterTest, CreationSendsOneScreenViewAndTheMouseStartsAtStageOne) {
    int views = 0;
    // The sink counts matching lines while the mouse is created, so it has to be installed first.
    // It refers to the local counter, and TearDown removes it.
    engine::setLogSink(
        [&](const std::string& line, bool) {
            if (line.find("screen view 'Character'") != std::string::npos) ++views;
        },
        true);
    Character* mouse = Character::create();
    EXPECT_EQ(views, 1);
    EXPECT_EQ(mouse->tapCount, 1);
    EXPECT_TRUE(mouse->isTouchEnabled());
    EXPECT_EQ(mouse->rootLayer, nullptr) << "parts come with the set-up";
    EXPECT_TRUE(mouse->isScheduled(schedule_selector(Character::Expression_Breath)));
}

TEST_F(CharacterTest, RandomFacesAreScheduledOnlyInLevelsOneAndThree) {
    for (int lvl : {1, 3, 12, 17}) {
        // The level number is read during creation, so it must be set before create and not merely
        // before the mouse is shown.
        Current_Level = lvl;
        Character* mouse = Character::create();
        EXPECT_EQ(mouse->isScheduled(schedule_selector(Character::fun_Random_Expression)), lvl == 1 || lvl == 3)
            << "level " << lvl;
    }
}

// --- set-ups ----------------------------------------------------------------------------

TEST_F(CharacterTest, TheTagDecidesTheHeadgear) {
    struct Case { int tag; const char* picture; };
    // The tags sit on both edges of each band: up to 19999 no headgear, 20000 to 29999 a cap, and
    // from 30000 a helmet.
    const Case cases[] = {{10000, nullptr}, {19999, nullptr}, {20000, "mouse_Cap.png"}, {29999, "mouse_Cap.png"},
                          {30000, "Helmet1.png"}, {45000, "Helmet1.png"}};
    for (const Case& c : cases) {
        Character* mouse = plain(c.tag);
        if (!c.picture) {
            EXPECT_EQ(mouse->headgear, nullptr) << "tag " << c.tag;
            continue;
        }
        ASSERT_NE(mouse->headgear, nullptr) << "tag " << c.tag;
        EXPECT_STREQ(pictureOf(mouse->headgear), c.picture) << "tag " << c.tag;
        EXPECT_EQ(mouse->headgear->getZOrder(), 8);
        // The headgear sits 10 reference units above the body's centre: 150 + 10 * 0.41667 =
        // 154.17.
        EXPECT_NEAR(mouse->headgear->getPositionY(), 150 + 10 * kSy, kEps);
        EXPECT_NEAR(mouse->headgear->getScaleX(), kSx, kEps);
    }
}

TEST_F(CharacterTest, AGreyMouseTakesItsTintOnlyOnTheTintedParts) {
    Character* mouse = place([](Character* m) { m->L3_setCharacter({200, 150}, 10000, MouseColor::kGreen); });
    // A default Color3B is the untinted white that parts with their own colours must keep.
    const Color3B green{11, 255, 0}, white;
    MouseParts& m = *mouse->rootLayer;
    // The parts of grey fur and skin, including the eyeballs and closed lids; the list after it
    // holds those drawn in their own colours. Names are paired with nodes so that a failure tells
    // which part is wrong.
    const std::pair<const char*, Node*> tinted[] = {
        {"body", m.bodyItem},         {"earLeft", m.earLeft},         {"earRight", m.earRight},
        {"legLeft", m.legLeft},       {"legRight", m.legRight},       {"eyeballLeft", m.eyeballLeft},
        {"eyeballRight", m.eyeballRight}, {"eyeClosedLeft", m.eyeClosedLeft}, {"eyeClosedRight", m.eyeClosedRight},
        {"handLeft", m.handLeft},     {"handRight", m.handRight}};
    const std::pair<const char*, Node*> own[] = {
        {"earLeft2", m.earLeft2}, {"earRight2", m.earRight2}, {"legLeft2", m.legLeft2}, {"legRight2", m.legRight2},
        {"tail", m.tail}, {"eyeWhiteLeft", m.eyeWhiteLeft}, {"eyeWhiteRight", m.eyeWhiteRight}, {"lip", m.lip},
        {"nose", m.nose}};
    for (auto [name, node] : tinted) EXPECT_EQ(node->getColor(), green) << name;
    for (auto [name, node] : own) EXPECT_EQ(node->getColor(), white) << name;
    EXPECT_EQ(mouse->colorId, MouseColor::kGreen);
}

TEST_F(CharacterTest, MouseColorsAndTheirPairs) {
    struct Case { int id; Color3B tint; int pair; };
    // Pairing works both ways, 1 with 2 and 3 with 4, which is what lets a second paint tap
    // restore the first colour.
    const Case cases[] = {{1, {68, 243, 249}, 2}, {2, {11, 255, 0}, 1}, {3, {60, 67, 175}, 4}, {4, {255, 0, 54}, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(MouseColor::tint(c.id), c.tint) << c.id;
        EXPECT_EQ(MouseColor::pairedWith(c.id), c.pair) << c.id;
    }
    // The ids just outside 1..4 have no tint. Code that dereferences the result must therefore
    // start from a valid colour id.
    EXPECT_FALSE(MouseColor::tint(0).has_value());
    EXPECT_FALSE(MouseColor::tint(5).has_value());
}

// The level-3 mouse at (200, 150) points: every part's place, z and scale.
TEST_F(CharacterTest, CanonicalGreyMouseLaysItsPartsOutAroundTheBody) {
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    struct Golden { MousePart part; float x, y; int z; };
    // The places are the body's centre plus an offset in reference units. EarLeft, for example, is
    // 8 left and 37 up: 200 - 8 * 0.46875 = 196.25 and 150 + 37 * 0.41667 = 165.41667.
    const Golden golden[] = {
        {MousePart::EarLeft, 196.25000f, 165.41667f, 4},       {MousePart::EarLeft2, 196.25000f, 165.41667f, 4},
        {MousePart::EarRight, 206.56250f, 167.08333f, 4},      {MousePart::EarRight2, 206.56250f, 167.08333f, 4},
        {MousePart::LegLeft2, 188.28125f, 130.41667f, 4},      {MousePart::LegLeft, 188.28125f, 130.41667f, 4},
        {MousePart::LegRight2, 212.18750f, 130.00000f, 4},     {MousePart::LegRight, 212.18750f, 130.00000f, 4},
        {MousePart::Tail, 202.81250f, 130.83333f, 3},          {MousePart::EyeWhiteRight, 202.81250f, 162.50000f, 6},
        {MousePart::EyeWhiteLeft, 195.31250f, 158.75000f, 6},  {MousePart::EyeballRight, 204.68750f, 164.58333f, 6},
        {MousePart::EyeTwinRight, 203.28125f, 162.91667f, 6},  {MousePart::EyeballLeft, 197.65625f, 160.00000f, 6},
        {MousePart::EyeTwinLeft, 195.78125f, 159.16667f, 6},   {MousePart::EyeClosedRight, 200.00000f, 161.25000f, 7},
        {MousePart::EyeClosedLeft, 198.12500f, 160.00000f, 7}, {MousePart::Lip, 204.68750f, 148.75000f, 7},
        {MousePart::Nose, 203.28125f, 153.33333f, 6},          {MousePart::HandLeft, 189.68750f, 147.08333f, 6},
        {MousePart::HandRight, 212.18750f, 151.25000f, 4},
    };
    for (const Golden& g : golden) {
        Sprite* s = m.part(g.part);
        ASSERT_NE(s, nullptr) << static_cast<int>(g.part);
        EXPECT_NEAR(s->getPositionX(), g.x, kEps) << static_cast<int>(g.part);
        EXPECT_NEAR(s->getPositionY(), g.y, kEps) << static_cast<int>(g.part);
        EXPECT_EQ(s->getZOrder(), g.z) << static_cast<int>(g.part);
        // The right closed lid is drawn slightly larger, at 0.26 of full size where the other
        // parts have 0.25. In points that is 0.121875 across instead of 0.1171875.
        const float bump = g.part == MousePart::EyeClosedRight ? 0.01f : 0.f;
        EXPECT_NEAR(s->getScaleX(), 0.1171875f + bump * kSx, 1e-5) << static_cast<int>(g.part);
        EXPECT_NEAR(s->getScaleY(), 0.1041667f + bump * kSy, 1e-5) << static_cast<int>(g.part);
    }
    EXPECT_EQ(m.getParent(), mouse);
    EXPECT_EQ(m.getZOrder(), 5);
    EXPECT_EQ(m.bodyMenu->getPosition(), Vec2(200, 150));
    EXPECT_EQ(m.bodyMenu->getZOrder(), 5);
    EXPECT_EQ(m.bodyItem->getTag(), 10000);
    // The set-up must store the resting places of eyes and nose as laid out, since the faces and
    // the eye-following later return the parts to these stored points.
    EXPECT_EQ(m.eyeRestRight, m.eyeballRight->getPosition());
    EXPECT_EQ(m.eyeTwinLeftPos, m.eyeTwinLeft->getPosition());
    EXPECT_EQ(m.noseRest, m.nose->getPosition());
    EXPECT_FALSE(m.eyeTwinLeft->isVisible());
    EXPECT_FALSE(m.eyeClosedRight->isVisible());
    EXPECT_FALSE(mouse->splatter->isVisible());
    // The anchor is off-centre so that the hand turns about a point near its edge when a face
    // rotates it.
    EXPECT_EQ(m.handLeft->getAnchorPoint(), Vec2(0.95f, 0.7f));
}

// The menu's type name shows which kind took the body: levels 1 and 3 share one kind, levels 12
// and 17 another. A menu holds the one body item.
TEST_F(CharacterTest, EachSetUpPutsItsBodyInItsOwnMenu) {
    struct Case { const char* name; std::function<void(Character*)> setUp; const char* menu; };
    const Case cases[] = {
        {"level 1", [](Character* m) { m->L1_setCharacter({100, 100}, 10000); }, "KIVButton"},
        {"level 3", [](Character* m) { m->L3_setCharacter({100, 100}, 10000, 1); }, "KIVButton"},
        {"level 12", [](Character* m) { m->L12_setCharacter({100, 100}, 10000, 1); }, "KIVBeganMenu2"},
        {"level 17", [](Character* m) { m->L17_setCharacter({100, 100}, 10000, 1); }, "KIVBeganMenu2"},
    };
    for (const Case& c : cases) {
        Character* mouse = place(c.setUp, 10000);
        ASSERT_NE(mouse->rootLayer->bodyMenu, nullptr) << c.name;
        EXPECT_STREQ(mouse->rootLayer->bodyMenu->typeName(), c.menu) << c.name;
        EXPECT_EQ(mouse->rootLayer->bodyMenu->getChildrenCount(), 1u) << c.name;
    }
}

TEST_F(CharacterTest, ALevelSeventeenMouseStandsFiftyUnitsAboveItsSpot) {
    Character* mouse = place([](Character* m) { m->L17_setCharacter({300, 100}, 10000, MouseColor::kRed); });
    // The spot is 100 and the body stands at 100 + 50 * 0.41667 = 120.83. The mouse's own
    // spotPosition stays at zero until its first jump.
    EXPECT_NEAR(mouse->rootLayer->bodyMenu->getPositionY(), 100 + 50 * kSy, kEps);
    EXPECT_EQ(mouse->spotPosition, Vec2(0, 0));
}

TEST_F(CharacterTest, LevelEighteenMiceHaveNoTapButFollowTheFinger) {
    Character* left = place([](Character* m) { m->L18_setCharacter(ref::pt(276, 348), 1, MouseColor::kBlue); });
    Character* right = place([](Character* m) { m->L182_setCharacter(ref::pt(746, 365), 1, MouseColor::kRed); });
    for (Character* mouse : {left, right}) {
        MouseParts& m = *mouse->rootLayer;
        EXPECT_EQ(m.bodyItem, nullptr);
        EXPECT_EQ(m.bodyMenu, nullptr);
        // Without a menu the body is a plain sprite, so code that handles these mice must use
        // bodySprite where others use bodyItem. Its tag stays unset even though the set-up was
        // given one.
        ASSERT_NE(m.bodySprite, nullptr);
        EXPECT_EQ(m.bodySprite->getTag(), kNodeTagInvalid);
        EXPECT_NEAR(m.bodySprite->getScaleX(), 0.4f * kSx, 1e-5);
        EXPECT_EQ(m.bodySprite->getColor(), *MouseColor::tint(mouse->colorId));
    }
    // The mirror image: flipped ears and lip, plain eyes, swapped hand depths.
    MouseParts& r = *right->rootLayer;
    EXPECT_TRUE(r.earLeft->isFlipX());
    EXPECT_TRUE(r.lip->isFlipX());
    EXPECT_FALSE(r.nose->isFlipX());
    EXPECT_STREQ(pictureOf(r.earLeft), "gray_mouseear_R_1.png");
    EXPECT_STREQ(pictureOf(r.eyeballLeft), "mouse_eyeball_L.png");
    EXPECT_EQ(r.eyeballLeft->getColor(), Color3B());
    // The right mouse has its left hand at 4 and its right at 6, the reverse of the canonical
    // mouse, because it faces the other way.
    EXPECT_EQ(r.handLeft->getZOrder(), 4);
    EXPECT_EQ(r.handRight->getZOrder(), 6);

    // Copied before the touch, as the eyeball itself is moved by it. The touch is away from the
    // mouse, showing that the eyes react to a finger anywhere.
    const Vec2 before = left->rootLayer->eyeballLeft->getPosition();
    touchBegin({50, 50});
    EXPECT_NE(left->rootLayer->eyeballLeft->getPosition(), before);
    touchEnd({50, 50});
}

// --- level 1: headgear stages and the pop --------------------------------------------

TEST_F(CharacterTest, TapsPeelTheHeadgearThenPopTheMouse) {
    // What must hold after one tap. A null headgear means the picture is not checked, and popped
    // tells whether this tap finished the mouse.
    struct Tap { const char* sound; const char* headgear; int tapCount; int score; bool popped; };
    struct Case { int tag; std::vector<Tap> taps; };
    // A cap takes one tap before the pop and a helmet two, its picture going from Helmet1 to
    // Helmet2 to Helmet3. Only the popping tap scores. It also sets tapCount to 0 if there was
    // headgear, while a bare mouse stays at 1.
    const Case cases[] = {
        {10000, {{"tap on Ratty.mp3", nullptr, 1, 1, true}}},
        {20000, {{"tap on helmet ratty.mp3", "mouse_Cap.png", 2, 0, false}, {"tap on Ratty.mp3", nullptr, 0, 1, true}}},
        {30000,
         {{"tap on helmet ratty.mp3", "Helmet2.png", 2, 0, false},
          {"tap on helmet ratty.mp3", "Helmet3.png", 3, 0, false},
          {"tap on Ratty.mp3", nullptr, 0, 1, true}}},
    };
    for (const Case& c : cases) {
        // These are globals, so they are set again for each mouse; otherwise the score and pop
        // count of the previous case would carry over.
        Current_Level = 1;
        Current_Level_Score = 0;
        Lv1_First_Tap = 0;
        Lv1_Char_No_Of_Tap = 0;
        Character* mouse = plain(c.tag);
        int n = 0;
        for (const Tap& t : c.taps) {
            // The count of plays must cover this tap alone, since the helmet's two taps use the
            // same sound.
            audio().clearEvents();
            tapBody(mouse);
            step(1);
            SCOPED_TRACE("tag " + std::to_string(c.tag) + " tap " + std::to_string(++n));
            EXPECT_EQ(Lv1_First_Tap, 1);
            EXPECT_EQ(audio().playCount(t.sound), 1);
            EXPECT_EQ(mouse->tapCount, t.tapCount);
            EXPECT_EQ(Current_Level_Score, t.score);
            // Despite its name the value rises on a pop, not on a tap: the first two helmet taps
            // leave it at 0.
            EXPECT_EQ(Lv1_Char_No_Of_Tap, t.popped ? 1 : 0);
            EXPECT_EQ(mouse->rootLayer->bodyItem->isVisible(), !t.popped);
            if (t.headgear) EXPECT_STREQ(pictureOf(mouse->headgear), t.headgear);
            advance(0.6f);  // the headgear's fall and the shake end
        }
        EXPECT_EQ(Lv1_Char_Tap_Tag, c.tag);
        // The next mouse stands at the same point, so the old one is removed to keep it from
        // getting in the way of the tap.
        level->removeChild(mouse);
    }
    EXPECT_EQ(level->popped, 3);
}

TEST_F(CharacterTest, APopHidesAtOnceBurstsAndParksTheMouseHalfASecondLater) {
    Current_Level = 1;
    Character* mouse = plain(10000);
    MouseParts& m = *mouse->rootLayer;
    const Size item = m.bodyItem->getContentSize();
    const Vec2 finger = m.bodyItem->convertToWorldSpace({item.width / 2, item.height / 2});
    // The finger goes down and stays down, unlike a full tap, so the state right after the press
    // can be checked before the lift changes the schedules.
    touchBegin(finger);
    for (Node* n : std::initializer_list<Node*>{m.bodyItem, m.earLeft, m.legRight, m.tail, m.eyeballLeft, m.lip,
                                                m.nose, m.handRight, mouse->shadow, m.eyeClosedLeft})
        EXPECT_FALSE(n->isVisible());
    // The burst picture is separate from the mouse's parts, so it can show while they are hidden.
    EXPECT_TRUE(mouse->popSprite->isVisible());
    EXPECT_FALSE(mouse->isScheduled(schedule_selector(Character::fun_Random_Expression)));
    EXPECT_FALSE(mouse->isScheduled(schedule_selector(Character::Expression_Breath)));
    // NOTE: lifting the finger schedules random faces again, on the hidden mouse.
    touchEnd(finger);
    EXPECT_TRUE(mouse->isScheduled(schedule_selector(Character::fun_Random_Expression)));

    // The last frame is due at 17 * 0.02 = 0.34 s, so 0.35 s finds it on show, before the level's
    // check and the parking.
    advance(0.35f);  // 17 frames of 0.02 s
    EXPECT_STREQ(pictureOf(mouse->popSprite), "Lv1_Particles17.png");
    EXPECT_EQ(level->checks, 0);
    EXPECT_EQ(m.getPosition(), Vec2(0, 0));
    advance(0.1f);  // 0.45 s: the level's check came at 0.4 s
    EXPECT_EQ(level->checks, 1);
    EXPECT_EQ(m.getPosition(), Vec2(0, 0));
    // Now 0.55 s after the pop, past the half second at which the root layer is parked.
    advance(0.1f);
    // 1000000 units come to 468750 points across. Floats of that size step by 1/32, so the
    // tolerance is a whole point.
    EXPECT_NEAR(m.getPositionX(), 1000000 * kSx, 1);
    EXPECT_NEAR(m.getPositionY(), 1000000 * kSy, 1);
}

TEST_F(CharacterTest, PopsWithinOneCheckIntervalShareOneCheck) {
    Current_Level = 1;
    // The tags differ so that the last one recorded shows which mouse was popped second.
    Character* a = plain(10000, {100, 150});
    Character* b = plain(10001, {300, 150});
    tapBody(a);
    advance(0.2f);
    tapBody(b);
    // The first pop set the check for 0.4 s. Had the second pop at 0.2 s restarted the wait, the
    // check would come at 0.6 s and the count would still be 0 here.
    advance(0.25f);  // 0.45 s after the first pop
    EXPECT_EQ(level->popped, 2);
    EXPECT_EQ(level->checks, 1);
    // Long enough for a check of the second pop's own to show up, if there were one.
    advance(0.5f);
    EXPECT_EQ(level->checks, 1);
    EXPECT_EQ(Lv1_Char_Tap_Tag, 10001);
    EXPECT_EQ(Lv1_Char_No_Of_Tap, 2);
}

TEST_F(CharacterTest, TheBurstFramesAreFreedWithTheMouse) {
    Current_Level = 1;
    Character* mouse = plain(10000);
    // The test's own reference keeps the array alive after the mouse is gone, so that its count
    // can still be read.
    RefPtr<KIVArray> frames = mouse->popFrames;
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->fetchObjectCount(), 17u);
    tapBody(mouse);
    RefPtr<Action> burst = mouse->popAction;
    ASSERT_TRUE(burst);
    // The mouse is removed while its burst is still running, the case in which the action, its
    // frames and the mouse could keep one another alive.
    level->removeChild(mouse);
    // A frame passes before the counts are read, giving references released late the time to go.
    step(1);
    EXPECT_EQ(frames->referenceCount(), 1u) << "only this test holds the frames now";
    EXPECT_EQ(burst->referenceCount(), 1u);
}

// --- level 3: paint ---------------------------------------------------------------------

TEST_F(CharacterTest, APaintTapSplashesTheComingColourAndSwapsWithinItsPair) {
    struct Case { int from, to; const char* splash; };
    // The splash shows the colour the mouse is about to have: blue, 1, becomes green, 2, under a
    // green splash.
    const Case cases[] = {{1, 2, "L3_Splatter_Green.png"}, {2, 1, "L3_Splatter_Blue.png"},
                          {3, 4, "L3_Splatter_Red.png"}, {4, 3, "L3_Splatter_Purpl.png"}};
    Current_Level = 3;
    for (const Case& c : cases) {
        Character* mouse = painted(c.from);
        audio().clearEvents();
        tapBody(mouse);
        step(1);
        SCOPED_TRACE("colour " + std::to_string(c.from));
        EXPECT_EQ(mouse->colorId, c.to);
        EXPECT_EQ(audio().playCount("splash on ratty.mp3"), 1);
        EXPECT_STREQ(pictureOf(mouse->splatter), c.splash);
        EXPECT_TRUE(mouse->splatter->isVisible());
        EXPECT_EQ(mouse->rootLayer->bodyItem->getColor(), *MouseColor::tint(c.to));
        EXPECT_EQ(mouse->rootLayer->handRight->getColor(), *MouseColor::tint(c.to));
        // The splash is brief and must be hidden again by now, while the new tint stays.
        advance(0.3f);
        EXPECT_FALSE(mouse->splatter->isVisible());
        level->removeChild(mouse);
    }
}

TEST_F(CharacterTest, TwoPaintTapsRestoreTheColourAndTheLevelChecksOnce) {
    Current_Level = 3;
    Character* mouse = painted(MouseColor::kBlue);
    // The tap has to resume the level itself, because the check it asks for is a timer on that
    // level and would never fire while it is paused.
    KIVTimer::KIVPauseSchedulerAndActions(level);  // as while the hint shows
    tapBody(mouse);
    EXPECT_FALSE(level->isSchedulerPaused()) << "the tap resumes the level";
    tapBody(mouse);
    EXPECT_EQ(mouse->colorId, MouseColor::kBlue);
    EXPECT_STREQ(pictureOf(mouse->splatter), "L3_Splatter_Blue.png") << "the second splash shows the first colour";
    EXPECT_EQ(mouse->rootLayer->earLeft->getColor(), *MouseColor::tint(MouseColor::kBlue));
    EXPECT_EQ(level->painted, 2);
    // Five frames are 0.083 s and seven are 0.117 s, on either side of the 0.1 s delay. The second
    // tap does not add a second check.
    step(5);
    EXPECT_EQ(level->checks, 0);
    step(2);  // 0.1 s after the taps
    EXPECT_EQ(level->checks, 1);
}

TEST_F(CharacterTest, InTheBubbleAndShipLevelsAPaintTapDoesNothing) {
    for (int lvl : {14, 15}) {
        Current_Level = lvl;
        Character* mouse = painted(MouseColor::kBlue);
        audio().clearEvents();
        tapBody(mouse);
        // Ten frames leave time for a sound, splash or hand-off that might start late.
        step(10);
        EXPECT_EQ(mouse->colorId, MouseColor::kBlue) << lvl;
        EXPECT_TRUE(audio().events().empty()) << lvl;
        EXPECT_FALSE(mouse->splatter->isVisible()) << lvl;
        EXPECT_EQ(level->painted, 0) << lvl;
        level->removeChild(mouse);
    }
}

// --- level 12: pairs ----------------------------------------------------------------------

TEST_F(CharacterTest, PairTapsFillAndClearTheLevelTwelveGlobals) {
    // The globals expected after a tap: a touch value is the colour id of the chosen mouse, its
    // tag tells which mouse it was, and 0 means an empty slot.
    struct Step { int mouse; int touch1, tag1, touch2, tag2; };
    struct Case { const char* name; std::vector<Step> steps; };
    // Mice: 0 blue (tag 10000), 1 blue (10001), 2 red (10002).
    const Case cases[] = {
        {"a pair", {{0, 1, 10000, 0, 0}, {1, 1, 10000, 1, 10001}}},
        {"the same mouse twice", {{0, 1, 10000, 0, 0}, {0, 1, 10000, 1, 10000}}},
        {"another colour clears", {{0, 1, 10000, 0, 0}, {2, 0, 0, 0, 0}}},
        {"a pair, then another colour", {{0, 1, 10000, 0, 0}, {1, 1, 10000, 1, 10001}, {2, 0, 0, 0, 0}}},
        {"a fresh start after a clear", {{2, 4, 10002, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 10000, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The slots are shared by all mice and survive their removal, so a case must begin with
        // them empty.
        L12_Touch1 = L12_Touch1_tag = L12_Touch2 = L12_Touch2_tag = 0;
        Character* mice[3];
        const int colours[3] = {MouseColor::kBlue, MouseColor::kBlue, MouseColor::kRed};
        for (int i = 0; i < 3; ++i)
            mice[i] = place([&](Character* m) { m->L12_setCharacter({100.f + 120 * i, 150}, 10000 + i, colours[i]); },
                            10000 + i);
        int n = 0;
        for (const Step& s : c.steps) {
            tapBody(mice[s.mouse]);
            SCOPED_TRACE(std::string(c.name) + ", tap " + std::to_string(++n));
            EXPECT_EQ(L12_Touch1, s.touch1);
            EXPECT_EQ(L12_Touch1_tag, s.tag1);
            EXPECT_EQ(L12_Touch2, s.touch2);
            EXPECT_EQ(L12_Touch2_tag, s.tag2);
        }
        for (Character* m : mice) level->removeChild(m);
    }
}

TEST_F(CharacterTest, TheFirstMouseOfAPairRecordsThePointOfTheTouchBefore) {
    Character* mouse = place([](Character* m) { m->L12_setCharacter({200, 150}, 10000, MouseColor::kGreen); });
    // A tap on an empty place first, giving a known earlier point that differs from the mouse's
    // own at (200, 150).
    tap({50, 60});
    tapBody(mouse);
    EXPECT_EQ(L12_Touch1, MouseColor::kGreen);
    // The recorded point is the earlier tap's, so it cannot be read as the place of the chosen
    // mouse.
    EXPECT_EQ(L12_point1, Vec2(50, 60));
}

// --- level 17: jumps ----------------------------------------------------------------------

TEST_F(CharacterTest, AJumpSwapsTheMouseWithTheFreeSpot) {
    const Vec2 spot{300, 100}, free{100, 200};
    Character* mouse = place([&](Character* m) { m->L17_setCharacter(spot, 10000, MouseColor::kPurple); });
    MouseParts& m = *mouse->rootLayer;
    // The free spot is shared by the level's mice and must be set before the tap, since the jump
    // reads its target from it.
    L17_Empty_Position = free;
    audio().clearEvents();
    tapBody(mouse);
    // The height of the body above its spot, about 20.83 points. The free spot is stored without
    // it and the body's position with it.
    const float stand = 50 * kSy;
    EXPECT_EQ(audio().playCount("bounce ratty bubble.mp3"), 1);
    EXPECT_EQ(mouse->spotPosition, free);
    EXPECT_NEAR(m.bodyMenu->getPositionX(), free.x, kEps);
    EXPECT_NEAR(m.bodyMenu->getPositionY(), free.y + stand, kEps);
    // The spot just left becomes the free one. It is compared with a tolerance because the old
    // place is worked out in floating point.
    EXPECT_NEAR(L17_Empty_Position.x, spot.x, kEps);
    EXPECT_NEAR(L17_Empty_Position.y, spot.y, kEps);
    // Every part moved with the body, and the eyes rest and follow from there.
    EXPECT_NEAR(m.earLeft2->getPositionX(), free.x - 8 * kSx, kEps);
    EXPECT_NEAR(m.legRight2->getPositionY(), free.y + stand - 48 * kSy, kEps);
    // The stored eye and nose points have to move too; otherwise the next touch or face would pull
    // these parts back to the old spot.
    EXPECT_EQ(m.eyeTwinRightPos, m.eyeTwinRight->getPosition());
    EXPECT_NEAR(m.eyeRestLeft.x, free.x - 5 * kSx, kEps);
    EXPECT_NEAR(m.eyeRestLeft.y, free.y + stand + 24 * kSy, kEps);
    EXPECT_NEAR(m.noseRest.y, free.y + stand + 8 * kSy, kEps);
    EXPECT_EQ(level->jumped, 1);
    step(1);
    EXPECT_EQ(level->checks, 1) << "the check comes the next frame";

    // A second jump undoes the first, because the free spot now holds the place the mouse came
    // from.
    tapBody(mouse);
    EXPECT_NEAR(m.bodyMenu->getPositionY(), spot.y + stand, kEps);
    EXPECT_NEAR(mouse->spotPosition.x, spot.x, kEps);
    EXPECT_NEAR(L17_Empty_Position.y, free.y, kEps);
}

// --- eyes ----------------------------------------------------------------------------------

TEST_F(CharacterTest, EyesFollowTheFingerAroundTheRaisedCentre) {
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    // The eyes measure the finger from a point 50 units above the window's centre, at about (240,
    // 180.83), not from the mouse.
    const Vec2 centre{240, 160 + 50 * kSy};
    touchBegin(centre);
    // At exactly that centre the offset is zero, so the eyeballs lie on the twin positions, which
    // differ from the resting ones.
    EXPECT_NEAR(m.eyeballLeft->getPositionX(), m.eyeTwinLeftPos.x, kEps);
    EXPECT_NEAR(m.eyeballLeft->getPositionY(), m.eyeTwinLeftPos.y, kEps);
    EXPECT_NEAR(m.eyeballRight->getPositionX(), m.eyeTwinRightPos.x, kEps);
    EXPECT_NEAR(m.eyeballRight->getPositionY(), m.eyeTwinRightPos.y, kEps);
    // Twins sit 3 left and 4 down of the right rest, 4 left and 2 down of the left.
    EXPECT_NEAR(m.eyeRestRight.x - m.eyeTwinRightPos.x, 3 * kSx, kEps);
    EXPECT_NEAR(m.eyeRestRight.y - m.eyeTwinRightPos.y, 4 * kSy, kEps);
    EXPECT_NEAR(m.eyeRestLeft.x - m.eyeTwinLeftPos.x, 4 * kSx, kEps);
    EXPECT_NEAR(m.eyeRestLeft.y - m.eyeTwinLeftPos.y, 2 * kSy, kEps);

    touchMove({400, 20});
    // The eyes move by 0.011 of the finger's distance: 160 points to the right give 1.76, and
    // about 160.83 points down give 1.77.
    EXPECT_NEAR(m.eyeballLeft->getPositionX(), m.eyeTwinLeftPos.x + (400 - centre.x) * 0.011f, kEps);
    EXPECT_NEAR(m.eyeballLeft->getPositionY(), m.eyeTwinLeftPos.y + (20 - centre.y) * 0.011f, kEps);
    EXPECT_EQ(mouse->touchPoint, Vec2(400, 20));
    touchEnd({400, 20});
    // The return to rest is animated and takes 0.2 s, which is 12 frames, so the places are read
    // after it.
    step(12);  // 0.2 s
    EXPECT_NEAR(m.eyeballLeft->getPositionX(), m.eyeRestLeft.x, kEps);
    EXPECT_NEAR(m.eyeballRight->getPositionY(), m.eyeRestRight.y, kEps);
}

TEST_F(CharacterTest, LiftingOneOfTwoFingersSendsTheEyesHome) {
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    touchBegin({20, 20}, 1);
    touchBegin({460, 300}, 2);
    EXPECT_EQ(mouse->touchPoint, Vec2(460, 300));
    // The other finger is still down, yet the eyes go home; the lift of one finger is enough.
    touchEnd({460, 300}, 2);
    step(12);
    EXPECT_NEAR(m.eyeballLeft->getPositionX(), m.eyeRestLeft.x, kEps);
    touchEnd({20, 20}, 1);
}

TEST_F(CharacterTest, RandomFacesWaitWhileAFingerIsDown) {
    Current_Level = 3;
    // Breathing after 1 s, faces every 5 s, blink delay 2 s, then the face: 1 (Happy).
    engine::scriptRandom({0, 0, 0, 1});
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    advance(5.05f);
    EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_happy.png");
    // A face lasts half a second and then the normal one returns, so the picture must be normal
    // before the finger test begins.
    advance(0.5f);
    EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_normal.png");

    touchBegin({20, 20});
    // Longer than the 5 s between faces, so one would have appeared if the timer were still
    // running.
    advance(6.f);
    EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_normal.png") << "no face while the finger is down";
    // Set before the lift, since the lift itself draws the new interval. The wait starts over from
    // there and does not resume the old one.
    engine::scriptRandom({0, 2});  // the end draws 5 s again; then 2 (sad)
    touchEnd({20, 20});
    advance(5.05f);
    EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_sad.png");
}

// --- faces -----------------------------------------------------------------------------------

// Where each face takes the parts, 0.2 s in, in reference units from rest.
TEST_F(CharacterTest, EachFaceMovesThePartsByItsOwnOffsets) {
    struct Face {
        const char* name;
        // The face is called directly with a zero time argument, so the random choice plays no
        // part here.
        void (Character::*face)(float);
        const char* lip;
        // The eye and nose shifts are in vertical reference units, and the hand and tail values
        // are rotations in degrees.
        float eyeDy, noseDy, handLeft, handRight, tail;
        float earPeak;  // vertical ear scale change at 0.1 s, multiples of sx
    };
    const Face faces[] = {
        {"Happy", &Character::Expression_Happy, "mouse_lip_happy.png", 2, 2, 20, -20, 20, 0.05f},
        {"sad", &Character::Expression_sad, "mouse_lip_sad.png", -8, -2, -20, 20, -10, -0.05f},
        {"clap", &Character::Expression_clap, "mouse_lip_happy.png", 2, 2, 0, 0, 20, 0.1f},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        Character* mouse = painted(MouseColor::kBlue);
        MouseParts& m = *mouse->rootLayer;
        // The ears rest at the body's vertical scale, so this serves as the base for their bump.
        const float by = m.bodyItem->getScaleY();
        (mouse->*f.face)(0);
        // Six frames are 0.1 s, the peak of the ear bump. For Happy the scale is then 0.1041667 +
        // 0.05 * 0.46875 = 0.1276.
        step(6);
        EXPECT_NEAR(m.earLeft->getScaleY(), by + f.earPeak * kSx, 1e-4);
        EXPECT_NEAR(m.earRight->getScaleY(), by + f.earPeak * kSx, 1e-4);
        // At 0.2 s the eyes, nose, hands and tail have reached the ends of their moves, before the
        // way back starts.
        step(6);
        EXPECT_STREQ(pictureOf(m.lip), f.lip);
        EXPECT_NEAR(m.eyeballLeft->getPositionY() - m.eyeRestLeft.y, f.eyeDy * kSy, kEps);
        EXPECT_NEAR(m.eyeballRight->getPositionY() - m.eyeRestRight.y, f.eyeDy * kSy, kEps);
        EXPECT_NEAR(m.nose->getPositionY() - m.noseRest.y, f.noseDy * kSy, kEps);
        EXPECT_NEAR(m.handLeft->getRotation(), f.handLeft, kEps);
        EXPECT_NEAR(m.handRight->getRotation(), f.handRight, kEps);
        EXPECT_NEAR(m.tail->getRotation(), f.tail, kEps);
        EXPECT_FALSE(m.eyeClosedLeft->isVisible());
        advance(0.35f);  // past 0.5 s: the normal face is back
        EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_normal.png");
        // The picture changes back at once at 0.5 s, but the parts need a moment more to travel
        // home, so their places are checked at 0.8 s.
        advance(0.25f);
        EXPECT_NEAR(m.eyeballLeft->getPositionY(), m.eyeRestLeft.y, kEps);
        EXPECT_NEAR(m.nose->getPositionY(), m.noseRest.y, kEps);
        level->removeChild(mouse);
    }
}

TEST_F(CharacterTest, TheClapFlipsTheHandsInFrontAndBack) {
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    const float hx = m.handRight->getScaleX();
    mouse->Expression_clap();
    // The right hand comes to the front as soon as the clap is called, before any frame, so it is
    // never drawn behind the body while clapping.
    EXPECT_EQ(m.handRight->getZOrder(), 10);
    step(12);
    // A negative horizontal scale mirrors the hand: both end at -0.4 * 0.46875 = -0.1875 after 0.2
    // s.
    EXPECT_NEAR(m.handLeft->getScaleX(), -0.4f * kSx, 1e-4);
    EXPECT_NEAR(m.handRight->getScaleX(), -0.4f * kSx, 1e-4);
    // Nineteen frames in all are 0.317 s, just past the 0.3 s at which the right hand regains its
    // scale and its depth of 4.
    step(7);  // 0.3 s and a frame
    EXPECT_NEAR(m.handRight->getScaleX(), hx, 1e-4);
    EXPECT_EQ(m.handRight->getZOrder(), 4);
}

TEST_F(CharacterTest, AClapDuringAnEarBumpBumpsFromWhereTheEarIs) {
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    mouse->Expression_Happy();
    // Three frames are 0.05 s, halfway up a bump that peaks at 0.1 s, so the ear is above its
    // resting scale.
    step(3);
    const float base = m.earLeft->getScaleY();
    ASSERT_GT(base, m.bodyItem->getScaleY());
    mouse->Expression_clap();
    step(6);
    // The clap adds its bump to the scale it finds, 0.1 * 0.46875 = 0.0469 above base, and
    // afterwards returns to that same base, not to the resting scale.
    EXPECT_NEAR(m.earLeft->getScaleY(), base + 0.1f * kSx, 1e-4);
    step(19);  // the clap's bump is over
    EXPECT_NEAR(m.earLeft->getScaleY(), base, 1e-4);
}

TEST_F(CharacterTest, TwoHappyFacesWithinHalfASecondNeverGrowTheEars) {
    Character* mouse = painted(MouseColor::kBlue);
    MouseParts& m = *mouse->rootLayer;
    const float by = m.bodyItem->getScaleY();
    mouse->Expression_Happy();
    step(3);  // mid-bump
    // Repeating the same face mid-bump must not stack: unlike a clap on top of Happy, the ears
    // still peak at one bump above rest and end at rest.
    mouse->Expression_Happy();
    float highest = 0;
    for (int i = 0; i < 24; ++i) {
        step(1);
        // The highest scale over all 24 frames is kept, as the peak need not fall on a chosen
        // frame.
        highest = std::max(highest, m.earLeft->getScaleY());
    }
    EXPECT_NEAR(highest, by + 0.05f * kSx, 1e-4);
    EXPECT_NEAR(m.earLeft->getScaleY(), by, 1e-5);
    // The first face's return is the one pending: it comes 0.5 s after the first.
    step(2);  // 29 frames
    EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_happy.png");
    // Half a second is 30 frames. The first face's return is due then, while one counted from the
    // second face would come at frame 33, so a normal lip at frame 31 tells them apart.
    step(2);  // 31 frames
    EXPECT_STREQ(pictureOf(m.lip), "mouse_lip_normal.png");
}

TEST_F(CharacterTest, BreathingRaisesTheWholeMouseThreeUnits) {
    engine::scriptRandom({0});  // breathing starts after 1 s
    Character* mouse = painted(MouseColor::kBlue);
    // The breathing is only due to begin at this moment, so the root layer has not moved yet.
    advance(1.f);
    EXPECT_EQ(mouse->rootLayer->getPosition(), Vec2(0, 0));
    advance(1.5f + 0.8f);
    // Breathing moves the root layer, 3 * 0.41667 = 1.25 points up, so the parts keep their own
    // places within it and other animations are not disturbed.
    EXPECT_NEAR(mouse->rootLayer->getPositionY(), 3 * kSy, kEps);
    advance(1.5f);
    EXPECT_NEAR(mouse->rootLayer->getPositionY(), 0, kEps);
}

// --- blinking --------------------------------------------------------------------------------

TEST_F(CharacterTest, BothEyesOfAMouseBlinkTogetherAndTwoMiceApart) {
    // Creation draws the breathing delay, the set-up the blink delay d = 2 + 2r.
    engine::scriptRandom({0, 1073741824u});  // d = 2.5 s
    Character* a = painted(MouseColor::kBlue, {100, 150});
    engine::scriptRandom({0, 3221225472u});  // d = 3.5 s
    Character* b = painted(MouseColor::kRed, {300, 150});
    // Checks that the two lids agree whenever it is asked, then answers for the mouse as a whole.
    auto shut = [](Character* m) {
        EXPECT_EQ(m->rootLayer->eyeClosedLeft->isVisible(), m->rootLayer->eyeClosedRight->isVisible());
        return m->rootLayer->eyeClosedLeft->isVisible();
    };
    // Frames are counted from the start of the test at 60 a second.
    struct Moment { int frame; bool a, b; };
    // Mouse a is shut from 2.5 to 2.6 s: open at frame 148 (2.47 s), shut at 152 (2.53 s), open at
    // 157 (2.62 s). Mouse b does the same a second later, around frames 208 to 217.
    const Moment moments[] = {{148, false, false}, {152, true, false}, {157, false, false}, {208, false, false},
                              {212, false, true},  {217, false, false}, {308, true, false}};  // a again at 2.6 + 2.5 s
    int at = 0;
    for (const Moment& mo : moments) {
        // The table holds absolute frames, so the step is the difference from the last moment,
        // which needs the rows in rising order.
        step(mo.frame - at);
        at = mo.frame;
        EXPECT_EQ(shut(a), mo.a) << "frame " << mo.frame;
        EXPECT_EQ(shut(b), mo.b) << "frame " << mo.frame;
    }
}

}  // namespace
