/*
 * Checks the easing actions as bare curves, as drivers of a move and around sequences. An ease
 * turns the elapsed fraction of its time into another fraction and drives its inner action with
 * that, so ease() can be asked directly without a node, while the other tests run the action and
 * look at positions. Sixty steps make one second, hence 30 steps reach the middle of a 1 s action.
 * One table of makers feeds three of the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ActionTestSupport.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace action_tests;

namespace {

using EaseMaker = std::function<ActionEase*(ActionInterval*)>;

// Holds a maker rather than a ready action, so that a test can build a fresh ease around an inner
// action of its choice.
struct EaseKind {
    const char* name;
    EaseMaker make;
};

// The curve test below picks makers from this table by index, so new rows belong at the end. A row
// inserted earlier would shift the later ones and pair their expected values with the wrong curve.
const EaseKind kEveryEase[] = {
    {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }},
    {"EaseIn 0.5", [](ActionInterval* a) { return EaseIn::create(a, 0.5f); }},
    {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }},
    {"EaseInOut 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }},
    {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
    {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
    {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
    {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
    {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
    {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
    {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
    {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
    {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
    {"EaseElastic", [](ActionInterval* a) { return EaseElastic::create(a); }},
    {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
    {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
    {"EaseElasticOut 1.0", [](ActionInterval* a) { return EaseElasticOut::create(a, 1.0f); }},
    {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    {"EaseBounce", [](ActionInterval* a) { return EaseBounce::create(a); }},
    {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
    {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
    {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
};

class EaseActionsTest : public ActionFixture {};

// A curve that did not take 1 to 1 would leave its action short of the target or past it. The
// duration check shows that an ease takes its length from the inner action.
TEST_F(EaseActionsTest, EveryEaseMapsItsEndsOntoTheEnds) {
    for (const auto& k : kEveryEase) {
        ActionEase* e = k.make(DelayTime::create(1));
        EXPECT_NEAR(e->ease(0), 0, 1e-6) << k.name;
        EXPECT_NEAR(e->ease(1), 1, 1e-6) << k.name;
        EXPECT_FLOAT_EQ(e->getDuration(), 1) << k.name;
    }
}

// t is the elapsed fraction and expected the eased one, which can fall outside 0 to 1 for the back
// and elastic curves.
struct CurvePoint {
    const char* name;
    EaseMaker make;
    float t, expected;
};

// Some of the sums: in at rate 2 is 0.5 squared, 0.25; out at rate 2 is the square root of 0.25,
// 0.5. In-out at rate 3 gives half of 0.5 cubed, 0.0625, and its second half mirrors that as 1 -
// 0.0625 = 0.9375. Bounce in is 1 minus bounce out at the mirrored time: 1 - 0.765625 = 0.234375.
TEST_F(EaseActionsTest, CurvesFollowTheirFormulas) {
    // Expected values worked out by hand from each curve's formula.
    const CurvePoint points[] = {
        {"in rate 2", kEveryEase[0].make, 0.5f, 0.25f},
        {"in rate 0.5", kEveryEase[1].make, 0.25f, 0.5f},
        {"out rate 2", kEveryEase[2].make, 0.25f, 0.5f},
        {"in-out rate 3, first half", kEveryEase[3].make, 0.25f, 0.0625f},
        {"in-out rate 3, second half", kEveryEase[3].make, 0.75f, 0.9375f},
        {"exponential in", kEveryEase[4].make, 0.5f, 0.03125f},
        {"exponential out", kEveryEase[5].make, 0.5f, 0.96875f},
        {"exponential in-out", kEveryEase[6].make, 0.25f, 0.015625f},
        {"sine in", kEveryEase[7].make, 0.5f, 0.29289322f},
        {"sine out", kEveryEase[8].make, 0.5f, 0.70710678f},
        {"sine in-out", kEveryEase[9].make, 0.25f, 0.14644661f},
        {"back in dips below 0", kEveryEase[10].make, 0.5f, -0.0876975f},
        {"back out overshoots 1", kEveryEase[11].make, 0.5f, 1.0876975f},
        {"back in-out", kEveryEase[12].make, 0.25f, -0.0996818f},
        {"elastic is the identity", kEveryEase[13].make, 0.3f, 0.3f},
        {"elastic in", kEveryEase[14].make, 0.5f, -0.015625f},
        {"elastic out", kEveryEase[15].make, 0.5f, 1.015625f},
        {"elastic out, period 1", kEveryEase[16].make, 0.5f, 1.03125f},
        {"elastic in-out, first half", kEveryEase[17].make, 0.25f, -0.0078125f},
        {"elastic in-out, second half", kEveryEase[17].make, 0.75f, 1.0078125f},
        {"bounce is the identity", kEveryEase[18].make, 0.7f, 0.7f},
        {"bounce in", kEveryEase[19].make, 0.5f, 0.234375f},
        {"bounce out, first arc", kEveryEase[20].make, 0.2f, 0.3025f},
        {"bounce out, second arc", kEveryEase[20].make, 0.5f, 0.765625f},
        {"bounce in-out, first half", kEveryEase[21].make, 0.25f, 0.1171875f},
        {"bounce in-out, second half", kEveryEase[21].make, 0.75f, 0.8828125f},
    };
    // The delay is only something to wrap: ease() is asked for its value and no action is run.
    for (const auto& p : points) EXPECT_NEAR(p.make(DelayTime::create(1))->ease(p.t), p.expected, 1e-5) << p.name;
}

// Whatever the curve does on the way, 59 frames must leave the action running and the 60th must
// end it on the target. At the middle, back-in gives about -0.0877, so x is about -8.77, behind
// the start.
TEST_F(EaseActionsTest, AnEasedMoveFollowsTheCurveAndEndsExactlyOnTarget) {
    for (const auto& k : kEveryEase) {
        // A new node for each ease begins at the origin and carries a single action, which the
        // positions and counts below rely on.
        Node* n = addNode();
        ActionEase* e = k.make(MoveTo::create(1, {100, 50}));
        // Taken before the action runs, so the expected position comes from the bare curve.
        const float mid = e->ease(0.5f);
        n->runAction(e);
        step(30);
        EXPECT_NEAR(n->getPositionX(), 100 * mid, 1e-2) << k.name;
        step(29);
        EXPECT_EQ(n->numberOfRunningActions(), 1u) << k.name;
        step(1);
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << k.name;
        EXPECT_FLOAT_EQ(n->getPositionX(), 100) << k.name;
        EXPECT_FLOAT_EQ(n->getPositionY(), 50) << k.name;
    }
}

// Rate 2 squares the elapsed fraction of the 1 s sequence: 0.5 becomes 0.25 after 30 frames and
// 0.75 becomes 0.5625 after 45. The mark sits at eased time 0.5, which is first passed in frame
// 43, so it has been called by the second look but not by the first.
TEST_F(EaseActionsTest, AnEaseDrivesASequenceAlongItsCurve) {
    node->runAction(EaseIn::create(
        Sequence::create(MoveBy::create(0.5f, {100, 0}), rec->mark("between"), MoveBy::create(0.5f, {0, 100}), nullptr),
        2));
    step(30);  // eased time 0.25 s: halfway through the first move
    expectNear(node->getPosition(), {50, 0}, "t 0.5");
    EXPECT_TRUE(rec->calls.empty());
    step(15);  // eased time 0.5625 s: an eighth into the second move
    expectNear(node->getPosition(), {100, 12.5f}, "t 0.75");
    EXPECT_EQ(rec->calls, std::vector<std::string>{"between"});
    step(15);
    expectNear(node->getPosition(), {100, 100}, "end");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Halfway through, back-out gives about 1.0877, and the part beyond 1 has to reach the second
// move: x is then about 217.5 instead of stopping at 200.
TEST_F(EaseActionsTest, AnOvershootingEaseCarriesTheLastActionOfASequencePastItsEnd) {
    node->runAction(EaseBackOut::create(
        Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {100, 0}), nullptr)));
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        step(1);
        // The peak lies somewhere inside the run, so the largest x over all 60 frames is kept.
        most = std::max(most, node->getPositionX());
    }
    EXPECT_GT(most, 200);
    EXPECT_FLOAT_EQ(node->getPositionX(), 200);
}

// A rate of 0 is replaced by 1 and a period of 0 by kElasticPeriod, with one logged assertion for
// each. The log is cleared first so that the count of 2 covers these two calls alone.
TEST_F(EaseActionsTest, ZeroDurationAndBadValuesNeverDivideByZero) {
    clearAssertionLog();
    EaseOut* out = EaseOut::create(MoveBy::create(0, {10, 0}), 0);
    EaseElasticInOut* elastic = EaseElasticInOut::create(MoveBy::create(0, {0, 10}), 0);
    EXPECT_EQ(assertionLog().size(), 2u);
    EXPECT_FLOAT_EQ(out->getRate(), 1);
    EXPECT_FLOAT_EQ(elastic->getPeriod(), kElasticPeriod);
    // The moves run together along different axes, so x and y show separately that each one
    // reached its end in a single frame.
    node->runAction(Spawn::create(out, elastic, nullptr));
    step(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10);
    // An ease with nothing to wrap is not created at all. This comes after the assertion count, so
    // it has no part in it.
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
}

}  // namespace
