// Level 14, the bubble: its world's shape, the bubble at rest, what a tap
// on it does, the strips, the pickups and the bar, and its texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Character.h"
#include "Globals.h"
#include "LevelTable.h"
#include "LevelTestSupport.h"
#include "Lv_14_Bounce_the_Mouse.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

TEST(BounceBar, TheBarRisesByBands) {
    struct BandCase {
        float percent;
        float step;
    };
    // Each lower edge belongs to its own band: 20 already gives 2 and 60 already gives 1 again,
    // while a full bar gives nothing.
    const BandCase kCases[] = {{0.1f, 1}, {19.9f, 1}, {20.f, 2}, {59.9f, 2}, {60.f, 1}, {99.9f, 1}, {100.f, 0}};
    for (const BandCase& c : kCases) EXPECT_EQ(Lv_14_Bounce_the_Mouse::barStep(c.percent), c.step) << c.percent;
}

struct Level14Test : level_test::LevelFixture<Lv_14_Bounce_the_Mouse, L14_Hint> {
    Level14Test() : LevelFixture(14) {}

    void TearDown() override {
        // One test squeezes the layer through this global. Putting it back here rather than in
        // that test also covers a run that stops early at a failed assertion.
        ScalePixels = 100.f;
        LevelFixture::TearDown();
    }
    b2Body* body() const { return level->bubbleBody(); }
    /// The bubble's centre in window points.
    Vec2 centre() const { return physics::toPoints(body()->GetPosition()); }
    // The shape's radius is in metres, while the tests compare in window points.
    float radius() const { return level->bubbleFixture()->GetShape()->m_radius * physics::kPointsPerMetre; }
    /// Taps at a window point (design points; the banner scale is 1 here).
    void tapPoint(Vec2 p) { tap(p); }
    void tapHelp() { tapRef(857, 635); }
    /// Moves every pickup out of the bubble's reach.
    void parkPickups() {
        // A pickup touched by chance would change the score or the time and bring a new one. The
        // spot lies well outside the 1024 by 768 reference screen. Tags of pickups already
        // collected give null and are skipped.
        for (int tag = Lv_14_Bounce_the_Mouse::kFirstCandyTag; tag < level->nextCandyTag(); ++tag)
            if (Node* n = level->getChildByTag(tag)) n->setPosition(ref::pt(2000, 2000));
        for (int tag = Lv_14_Bounce_the_Mouse::kFirstClockTag; tag < level->nextClockTag(); ++tag)
            if (Node* n = level->getChildByTag(tag)) n->setPosition(ref::pt(2000, 2000));
    }
    /// Lets the bubble settle on the floor in the middle.
    void settle() {
        // The bubble falls without any touch, so the clock hasn't started and these three seconds
        // cost no playing time.
        parkPickups();
        advance(3.f);
    }
};

TEST_F(Level14Test, TheIdleBubbleRestsOnTheFloorAtItsComputedHeight) {
    enter();
    EXPECT_EQ(Current_Level, 14);
    EXPECT_NEAR(radius(), ref::sx() * level->bubble()->getContentSize().width / 2, 1e-4);
    settle();
    // Floor at 100 units; the edge's skin adds Box2D's polygon radius.
    const float rest = ref::y(100) + radius() + b2_polygonRadius * physics::kPointsPerMetre;
    EXPECT_NEAR(centre().y, rest, 0.3f);
    EXPECT_NEAR(centre().x, ref::x(512), 1e-3) << "nothing pushes it sideways";
    EXPECT_NEAR(level->bubble()->getPositionY(), centre().y, 1e-3) << "the picture follows the body";
    EXPECT_NEAR(level->shadow()->getPositionX(), level->bubble()->getPositionX(), 1e-3);
    EXPECT_NEAR(level->shadow()->getPositionY(), ref::y(90), 1e-3);
    EXPECT_FALSE(level->clockStarted()) << "nothing but a touch starts the clock";
}

TEST_F(Level14Test, AnyFirstTouchStartsTheClockOnce) {
    enter();
    settle();
    tapRef(100, 700);  // far from the bubble
    EXPECT_TRUE(level->clockStarted());
    // The bubble was at rest, so any upward speed here would have come from the tap.
    EXPECT_NEAR(body()->GetLinearVelocity().y, 0, 1e-3) << "a miss throws nothing";
    advance(0.5f);
    tapRef(100, 700);
    tapRef(100, 700);
    // By now 1.05 s have passed since the first touch, and 2.05 s at the second reading. A second
    // clock started by the taps at 0.5 s would have ticked in between and shown less than 19.
    advance(0.55f);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "20");
    advance(1.f);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "19") << "one clock, one tick a second";
}

TEST_F(Level14Test, ATapOnTheSplitLineOnlyLiftsAndOneLeftOfItThrowsRight) {
    struct TapCase {
        const char* what;
        float dx;  // from the centre, window points
        int side;  // sign of the sideways throw
    };
    const TapCase kCases[] = {
        {"on the split line", Lv_14_Bounce_the_Mouse::kSplitRight * ref::sx(), 0},
        {"between the centre and the line", 5, +1},
        {"left of the centre", -20, +1},
        {"right of the line", 30, -1},
    };
    for (const TapCase& c : kCases) {
        enter();
        // Every case starts from rest because a throw adds to the speed the bubble already has.
        settle();
        const Vec2 at = centre() + Vec2(c.dx, 0);
        tapPoint(at);
        const b2Vec2 v = body()->GetLinearVelocity();
        if (c.side == 0) {
            EXPECT_EQ(v.x, 0) << c.what;
            EXPECT_TRUE(v.y >= 10 && v.y <= 30) << c.what << " " << v.y;
        } else {
            // Multiplying by the side folds both directions into one range. A sideways throw also
            // lifts harder, by 20 to 40, than a tap on the line with its 10 to 30.
            EXPECT_TRUE(c.side * v.x >= 10 && c.side * v.x <= 30) << c.what << " " << v.x;
            EXPECT_TRUE(v.y >= 20 && v.y <= 40) << c.what << " " << v.y;
        }
        EXPECT_EQ(audio().playCount("bounce ratty bubble.mp3"), 1) << c.what;
        // Clears the count, so the next case again expects exactly one bounce.
        audio().clearEvents();
    }
}

TEST_F(Level14Test, ATapHitsTheBubbleWhereTheBannerRoomShowsIt) {
    // Set before entering, so the level is built with the squeeze in place.
    ScalePixels = 80.f;  // the layer is squeezed about its top edge
    enter();
    settle();
    const Vec2 shown = level->convertToWorldSpace(centre());
    // Without a clear gap between the two points, the first tap below could land on the bubble and
    // the test would tell nothing about the conversion.
    ASSERT_GT(std::fabs(shown.y - centre().y), 10.f);
    // A miss throws nothing, so the bubble is still at its resting place when the second tap aims
    // at the point where it is shown.
    tapPoint(centre());  // where the bubble would be unsqueezed: empty there
    EXPECT_EQ(audio().playCount("bounce ratty bubble.mp3"), 0);
    tapPoint(shown);
    EXPECT_EQ(audio().playCount("bounce ratty bubble.mp3"), 1);
    EXPECT_GT(body()->GetLinearVelocity().y, 10.f);
}

TEST_F(Level14Test, TheWorldStepsTheSameAtAnyFrameRate) {
    enter();
    // 120 frames of 1/60 s and 60 frames of 1/30 s both make two seconds. Equal step counts and
    // positions mean that the world advances in steps of its own and not by the length of a frame.
    step(120);
    const b2Vec2 at60 = body()->GetPosition();
    const long steps60 = level->physics().stepCount();
    enter();
    for (int i = 0; i < 60; ++i) director().runFrame(1.f / 30);
    EXPECT_EQ(level->physics().stepCount(), steps60);
    EXPECT_NEAR(body()->GetPosition().x, at60.x, 1e-5);
    EXPECT_NEAR(body()->GetPosition().y, at60.y, 1e-5);
}

TEST_F(Level14Test, QuickTapsAddToTheVelocity) {
    enter();
    settle();
    // The centre is left of the split line, so both taps throw to the right. No frame runs between
    // them, and since a throw is at least 10, the sum must exceed the first speed by more than 9.
    tapPoint(centre());
    const float first = body()->GetLinearVelocity().x;
    tapPoint(centre());
    EXPECT_GT(body()->GetLinearVelocity().x, first + 9.f);
}

TEST_F(Level14Test, EachStripPushesOnceUntilTheNextTapOnTheBubble) {
    enter();
    settle();
    // Mid-air, the picture's box just over the strip, the circle clear of the wall.
    auto pressOn = [&](Sprite* strip) {
        const float half = level->bubble()->boundingBox().size.width / 2;
        const Rect r = strip->boundingBox();
        // Places the bubble so that its box reaches 3 points into the strip: for the left strip
        // its left edge lies at maxX - 3, for the right strip its right edge at minX + 3.
        const float x = strip == level->leftStrip() ? r.maxX() + half - 3 : r.minX() - half + 3;
        body()->SetTransform(physics::toMetres({x, ref::y(400)}), 0);
        // With the old speed removed, any sideways speed seen afterwards comes from the strip;
        // gravity only adds to the vertical part.
        body()->SetLinearVelocity(b2Vec2(0, 0));
        body()->SetAngularVelocity(0);
        // Moving the body doesn't move the picture at once; it follows as frames run, and the
        // strip is tested against the picture.
        step(2);
    };
    pressOn(level->leftStrip());
    EXPECT_FALSE(level->leftStripArmed());
    EXPECT_GT(body()->GetLinearVelocity().x, 0) << "pushed towards the middle";
    pressOn(level->leftStrip());
    EXPECT_NEAR(body()->GetLinearVelocity().x, 0, 1e-3) << "the left strip has pushed already";
    pressOn(level->rightStrip());
    EXPECT_FALSE(level->rightStripArmed());
    EXPECT_LT(body()->GetLinearVelocity().x, 0) << "the right strip has its own flag";

    // A tap on the bubble arms both again.
    body()->SetTransform(physics::toMetres(ref::pt(512, 300)), 0);
    step(1);
    tapPoint(centre());
    EXPECT_TRUE(level->leftStripArmed());
    EXPECT_TRUE(level->rightStripArmed());
}

TEST_F(Level14Test, TheBubbleRisesAboveTheScreenToTheCeilingAndNeverLeavesSideways) {
    enter();
    settle();
    float highest = 0;
    // Starting values beyond any real position, so the first frame replaces both.
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < 600; ++i) {
        if (i % 20 == 0) {
            // Throw it hard, up and to either side.
            const b2Vec2 v = body()->GetLinearVelocity();
            // Every 20 frames the throw changes sides: frame 0 goes right, frame 20 left, frame 40
            // right. The upward part is added to the present speed. As no touch is involved, the
            // clock stays off and the run can't end meanwhile.
            body()->SetLinearVelocity(b2Vec2(i % 40 == 0 ? 40.f : -40.f, v.y + 40));
        }
        step(1);
        highest = std::max(highest, centre().y);
        left = std::min(left, centre().x);
        right = std::max(right, centre().x);
    }
    EXPECT_GT(highest, ref::y(768)) << "above the top of the screen";
    // The body's centre stops one radius short of the ceiling and the side walls; the half point
    // allows for the solver's small overlap.
    EXPECT_LE(highest, ref::y(Lv_14_Bounce_the_Mouse::kCeilingY) - radius() + 0.5f) << "under the ceiling";
    EXPECT_GE(left, radius() - 0.5f);
    EXPECT_LE(right, ref::x(1024) - radius() + 0.5f);
    advance(5.f);
    EXPECT_LT(centre().y, ref::y(400)) << "and it comes down";
}

TEST_F(Level14Test, EightyCandiesFillTheBarAndLaterOnesStillSoundAndAreReplaced) {
    enter();
    settle();
    int candies = 0;
    // Clocks turn up among the candies, so the loop has more rounds than the 90 candies it wants,
    // and a limit in case they don't come.
    for (int i = 0; i < 200 && candies < 90; ++i) {
        Sprite* pickup = level->currentPickup();
        ASSERT_NE(pickup, nullptr);
        // Clock tags start above the candy tags, so the tag alone tells the two kinds apart.
        const bool clock = pickup->getTag() >= Lv_14_Bounce_the_Mouse::kFirstClockTag;
        // Without this hold the collected pickup would be freed, and the new one might be created
        // at the same address. The comparison below would then take it for the old one.
        pickup->retain();  // to tell it from the next one
        const int time = level->time();
        const int score = Current_Level_Score;
        pickup->setPosition(level->collector()->getPosition());
        const int tag = pickup->getTag();
        step(1);
        EXPECT_EQ(level->getChildByTag(tag), nullptr) << "collected and removed";
        ASSERT_NE(level->currentPickup(), pickup) << "and replaced";
        pickup->release();
        if (clock) {
            EXPECT_EQ(level->time(), time + 5);
            EXPECT_EQ(Current_Level_Score, score);
        } else {
            ++candies;
            // From 0.1 the bar needs 20 candies at 1 to reach 20.1, 20 at 2 to reach 60.1 and 40
            // at 1 to fill, 80 in all. After that the score stands still, but candies are still
            // collected.
            EXPECT_EQ(Current_Level_Score, std::min(80, score + 1)) << "candy " << candies;
        }
    }
    EXPECT_EQ(candies, 90);
    EXPECT_EQ(Current_Level_Score, 80);
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
    EXPECT_GE(audio().playCount("point.mp3"), 90);
}

TEST_F(Level14Test, TheEndFreezesTheBubbleAndHelpHoldsTheWorld) {
    enter();
    settle();
    tapPoint(centre());
    // The bubble has to be in the air when help opens, because one at rest would keep its place
    // whether or not the world was running.
    advance(0.2f);
    tapHelp();
    const Vec2 held = centre();
    advance(1.f);
    EXPECT_EQ(centre(), held) << "the world stands still under help";
    // This touch closes help, and the bubble goes on from where it was held.
    tapRef(100, 700);
    advance(0.1f);
    EXPECT_NE(centre(), held);

    // The pickups were moved away while settling, so no bonus seconds come in and 25 s are enough
    // for the run to end.
    for (int i = 0; i < 25 && !level->hasEnded(); ++i) advance(1.f);
    ASSERT_TRUE(level->hasEnded());
    const long steps = level->physics().stepCount();
    advance(1.f);
    EXPECT_EQ(level->physics().stepCount(), steps) << "the world no longer steps";
}

TEST_F(Level14Test, TheLevelTableEntersItAndReplayAndLeavingAreClean) {
    // Entering again while the previous round is still in play acts as a replay, so each new level
    // has to take over from one with a bubble in flight and a running clock.
    for (int round = 0; round < 3; ++round) {
        enterFromTheTable();
        ASSERT_NE(level, nullptr);
        EXPECT_NE(Ch, nullptr);
        tapPoint(centre());
        advance(0.5f);
    }
    backKey();
    advance(0.2f);
    EXPECT_EQ(screen<Lv_14_Bounce_the_Mouse>(), nullptr);
    EXPECT_EQ(Ch, nullptr) << "the lent mouse global goes with the level";
    // All three rounds have built a world of their own, and none may outlive its level.
    EXPECT_TRUE(PhysicsWorld::liveWorlds().empty());
}

TEST_F(Level14Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    // French stands for a language without texts of its own and gets the English ones.
    expectTextsByLanguage({
        {"en", "Collect as many candies as you can!\nTap the bubble to jump!", 30, "+5 \n Seconds"},
        {"es", "Recoge todos los caramelos como puedas!\nToca la burbuja para saltar!", 25, "+5 \n segundos"},
        {"ru", "Собрать столько конфет, как вы можете!\nНажмите пузырь, чтобы перейти!", 25, "+5 \n секунды"},
        {"ja", "あなたはできるだけ多くのキャンディーを収集!\nジャンプしてバブルをタップ!", 25, "+5 \n 秒"},
        {"fr", "Collect as many candies as you can!\nTap the bubble to jump!", 30, "+5 \n Seconds"},
    });
}

}  // namespace
