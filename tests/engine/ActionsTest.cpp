/*
 * Plays actions on nodes of a running scene and checks position, scale, rotation, opacity,
 * call-back order and the frame in which an action ends. Many tests are tables: a row holds a
 * factory that builds its action, and a loop gives the row its own node, steps some frames and
 * compares. Sixty frames make a second, so an action of 0.5 s is due to end in frame 30.
 * Call-backs log into the fixture's one recorder, which a loop has to clear before the next row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

#include "ActionTestSupport.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace action_tests;

namespace {

using Reader = std::function<float(const Node*)>;
const Reader kX = [](const Node* n) { return n->getPositionX(); };
const Reader kY = [](const Node* n) { return n->getPositionY(); };
const Reader kScaleX = [](const Node* n) { return n->getScaleX(); };
const Reader kScaleY = [](const Node* n) { return n->getScaleY(); };
const Reader kRotation = [](const Node* n) { return n->getRotation(); };
// The opacity is cast to fit Reader; the fade rows expect whole numbers, such as 64 where 255 / 4
// gives 63.75.
const Reader kOpacity = [](const Node* n) { return static_cast<float>(n->getOpacity()); };

// Something done to a node at the start of a given frame (0 = before the first).
struct TimedEvent {
    int frame;
    std::function<void(Node*)> run;
};

// Takes a factory, not an action: the tables are built before the node exists, and the action is
// made when its event fires.
std::function<void(Node*)> runs(std::function<Action*()> make) {
    return [make](Node* n) { n->runAction(make()); };
}

std::function<void(Node*)> shifts(Vec2 by) {
    return [by](Node* n) { n->setPosition(n->getPosition() + by); };
}

class ActionsTest : public ActionFixture {
protected:
    // Runs the events of frame f before the step that follows, so an event at 30 sees the node
    // after exactly 30 steps. Events sharing a frame run in list order, which sets the order their
    // actions start in; an event at frames or beyond does not run.
    void play(Node* n, const std::vector<TimedEvent>& events, int frames) {
        for (int f = 0; f < frames; ++f) {
            for (const auto& e : events)
                if (e.frame == f) e.run(n);
            step(1);
        }
    }
};

// --- moves stack -----------------------------------------------------------

struct StackCase {
    const char* name;
    std::vector<TimedEvent> events;
    Vec2 end;
};

// Moves are expected to add their own change to wherever the node is. In the row that aims from
// where the node is, the move-by has reached x = 50 at frame 30, so the move-to takes on -50; the
// move-by still adds its last 50, and 50 - 50 + 50 leaves 50, not the 0 aimed at.
TEST_F(ActionsTest, MovesAndJumpsStackAndKeepOutsideShifts) {
    const StackCase cases[] = {
        {"two move-bys add up",
         {{0, runs([] { return MoveBy::create(1, {100, 0}); })}, {0, runs([] { return MoveBy::create(1, {0, 50}); })}},
         {100, 50}},
        {"two move-bys along one axis",
         {{0, runs([] { return MoveBy::create(1, {100, 0}); })},
          {0, runs([] { return MoveBy::create(0.5f, {100, 0}); })}},
         {200, 0}},
        {"a move-to and a move-by add up",
         {{0, runs([] { return MoveTo::create(1, {100, 0}); })},
          {0, runs([] { return MoveBy::create(0.5f, {0, 50}); })}},
         {100, 50}},
        {"a move started midway adds its share",
         {{0, runs([] { return MoveTo::create(1, {100, 0}); })},
          {30, runs([] { return MoveBy::create(0.5f, {50, 0}); })}},
         {150, 0}},
        {"a move-to aims from where the node is when it starts",
         {{0, runs([] { return MoveBy::create(1, {100, 0}); })}, {30, runs([] { return MoveTo::create(0.5f, {0, 0}); })}},
         {50, 0}},
        {"a position set during a move is kept",
         {{0, runs([] { return MoveBy::create(1, {100, 0}); })}, {30, shifts({20, 10})}},
         {120, 10}},
        {"a jump lands displaced by a move",
         {{0, runs([] { return JumpBy::create(1, {60, 0}, 40, 2); })},
          {0, runs([] { return MoveBy::create(1, {0, 30}); })}},
         {60, 30}},
        {"a jump-to keeps a shift made while it runs",
         {{0, runs([] { return JumpTo::create(1, {60, 0}, 40, 3); })}, {20, shifts({0, 5})}},
         {60, 5}},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        // The latest end is frame 60, as for an action of 0.5 s started at frame 30; ten more
        // frames would show any drift after the end.
        play(n, c.events, 70);
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name;
        expectNear(n->getPosition(), c.end, c.name);
    }
}

// --- single actions --------------------------------------------------------

struct InterpolateCase {
    const char* name;
    std::function<Action*()> make;
    int frames;
    Reader read;
    // Value after that many frames, on a node that began at the origin with scale 1, no rotation
    // and full opacity.
    float expected;
};

// Worked rows: frame 45 of 60 is 0.75, the middle of the second of two hops, so y is the full 40.
// Speed 2 turns 15 frames into half a second of the inner move, giving 50. Fade-out at a quarter
// leaves 255 * 0.75 = 191.25, expected as 191.
TEST_F(ActionsTest, IntervalActionsFollowTheirTime) {
    const InterpolateCase cases[] = {
        {"move-by halfway", [] { return MoveBy::create(1, {100, -40}); }, 30, kY, -20},
        {"a single hop tops out at its height", [] { return JumpBy::create(1, {0, 0}, 40, 1); }, 30, kY, 40},
        {"the second of two hops tops out", [] { return JumpBy::create(1, {0, 0}, 40, 2); }, 45, kY, 40},
        {"two hops touch down halfway", [] { return JumpBy::create(1, {100, 0}, 40, 2); }, 30, kY, 0},
        {"scale-to halfway", [] { return ScaleTo::create(1, 3); }, 30, kScaleX, 2},
        {"scale-to per axis", [] { return ScaleTo::create(1, 2, 5); }, 60, kScaleY, 5},
        {"scale-by per axis", [] { return ScaleBy::create(1, 3, 0.5f); }, 60, kScaleY, 0.5f},
        {"rotate-by halfway", [] { return RotateBy::create(1, 90); }, 30, kRotation, 45},
        {"fade-to halfway", [] { return FadeTo::create(1, 55); }, 30, kOpacity, 155},
        {"fade-in starts from clear", [] { return FadeIn::create(1); }, 15, kOpacity, 64},
        {"fade-out a quarter of the way", [] { return FadeOut::create(1); }, 15, kOpacity, 191},
        {"a delay changes nothing", [] { return DelayTime::create(1); }, 30, kX, 0},
        {"speed runs an action faster", [] { return Speed::create(MoveBy::create(1, {100, 0}), 2); }, 15, kX, 50},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        n->runAction(c.make());
        step(c.frames);
        EXPECT_NEAR(c.read(n), c.expected, 1e-3) << c.name;
    }
}

struct AbsoluteCase {
    const char* name;
    std::function<Action*()> first, second;
    Reader read;
    float mid, end;  // after 30 frames; after both ended
};

// Unlike moves, these do not add up: the action started last decides the value, so scale reads 1 +
// (4 - 1) / 2 = 2.5 at the middle. In the last row the scale-to ends at 2 in frame 30, after which
// the longer scale-by is alone and follows its own course, begun at scale 1, on to 10.
TEST_F(ActionsTest, ScaleRotateAndFadeAreDecidedByTheLaterStarted) {
    const AbsoluteCase cases[] = {
        {"scale", [] { return ScaleTo::create(1, 2); }, [] { return ScaleTo::create(1, 4); }, kScaleX, 2.5f, 4},
        {"rotate", [] { return RotateBy::create(1, 90); }, [] { return RotateTo::create(1, -90); }, kRotation, -45, -90},
        {"fade", [] { return FadeTo::create(1, 0); }, [] { return FadeTo::create(1, 205); }, kOpacity, 230, 205},
        {"the earlier goes on once the later ended", [] { return ScaleBy::create(1, 10); },
         [] { return ScaleTo::create(0.5f, 2); }, kScaleX, 2, 10},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        n->runAction(c.first());
        n->runAction(c.second());
        step(30);
        EXPECT_NEAR(c.read(n), c.mid, 1e-3) << c.name;
        step(40);
        EXPECT_NEAR(c.read(n), c.end, 1e-3) << c.name;
    }
}

struct RotateCase {
    float start, to;
    float mid, end;
};

// The turn is the difference brought within half a turn: 350 to 10 is -340, so the node turns +20,
// through 360 to 370, and the result is not folded back. A start beyond a full turn is folded
// first, 750 to 30, hence 45 midway to 60. A difference of exactly 180 turns forwards, passing 90.
TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    const RotateCase cases[] = {
        {0, 90, 45, 90},     {350, 10, 360, 370},  {10, 350, 0, -10},   {0, 270, -45, -90},
        {-90, 180, -135, -180}, {750, 60, 45, 60}, {0, 180, 90, 180},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        n->setRotation(c.start);
        n->runAction(RotateTo::create(1, c.to));
        step(30);
        EXPECT_NEAR(n->getRotation(), c.mid, 1e-3) << c.start << " to " << c.to;
        step(30);
        EXPECT_NEAR(n->getRotation(), c.end, 1e-3) << c.start << " to " << c.to;
    }
}

// --- timing ----------------------------------------------------------------

TEST_F(ActionsTest, AnActionAndAOnceSelectorOfOneDurationFinishInTheSameFrameActionFirst) {
    // The action and the selector share one log, so its order shows which ran first. The mover
    // checks the same end frame for a plain move with no sequence around it.
    for (float d : {0.5f, 1.f, 1.5f, 2.f}) {
        rec->calls.clear();
        Node* mover = addNode();
        node->runAction(Sequence::create(DelayTime::create(d), rec->mark("action"), nullptr));
        rec->scheduleOnce(schedule_selector(Recorder::onTick), d);
        mover->runAction(MoveBy::create(d, {10, 0}));
        // lround keeps a product that falls just short of a whole number from losing a frame, as a
        // plain cast would cut it off. 1.5 s gives 90.
        const int frames = static_cast<int>(std::lround(d * 60));
        // Stopping one frame short catches an early finish; the single step after it catches a
        // late one.
        step(frames - 1);
        EXPECT_TRUE(rec->calls.empty()) << d;
        EXPECT_EQ(mover->numberOfRunningActions(), 1u) << d;
        step(1);
        EXPECT_EQ(rec->calls, (std::vector<std::string>{"action", "selector"})) << d;
        EXPECT_EQ(mover->numberOfRunningActions(), 0u) << d;
        EXPECT_FLOAT_EQ(mover->getPositionX(), 10) << d;
    }
}

struct Checkpoint {
    int frame;  // frames stepped since the action started
    // The whole log up to this frame, not what the frame added.
    std::vector<std::string> calls;
};

struct InstantCase {
    const char* name;
    std::function<Action*(Recorder*)> make;
    std::vector<Checkpoint> checkpoints;
    int doneAt;  // frame in which the action completes
};

TEST_F(ActionsTest, InstantActionsRunInTheStepWhereTimeReachesThem) {
    const InstantCase cases[] = {
        {"a sequence of instants completes in its first step",
         [](Recorder* r) { return Sequence::create(r->mark("a"), r->mark("b"), r->mark("c"), nullptr); },
         {{1, {"a", "b", "c"}}},
         1},
        {"zero-duration actions in a row run in one step",
         [](Recorder* r) {
             // The first delay ends in frame 15. The zero-length move and delay take no frame of
             // their own, so a and b land together there, and c follows 15 frames later.
             return Sequence::create(DelayTime::create(0.25f), r->mark("a"), MoveBy::create(0, {1, 0}),
                                     DelayTime::create(0), r->mark("b"), DelayTime::create(0.25f), r->mark("c"),
                                     nullptr);
         },
         {{14, {}}, {15, {"a", "b"}}, {29, {"a", "b"}}, {30, {"a", "b", "c"}}},
         30},
        {"an instant at the start runs in the first step",
         [](Recorder* r) { return Sequence::create(r->mark("a"), DelayTime::create(0.5f), r->mark("b"), nullptr); },
         {{1, {"a"}}, {29, {"a"}}, {30, {"a", "b"}}},
         30},
        {"a spawn of instants completes at once",
         [](Recorder* r) { return Spawn::create(r->mark("a"), r->mark("b"), nullptr); },
         {{1, {"a", "b"}}},
         1},
        {"a repeated instant runs every time in the first step",
         [](Recorder* r) { return Repeat::create(r->mark("a"), 3); },
         {{1, {"a", "a", "a"}}},
         1},
        {"a repeated sequence runs its instants each cycle",
         [](Recorder* r) {
             // Frame 15 closes the first cycle and opens the second in one step, so b is followed
             // at once by the next a.
             return Repeat::create(Sequence::create(r->mark("a"), DelayTime::create(0.25f), r->mark("b"), nullptr), 2);
         },
         {{1, {"a"}}, {15, {"a", "b", "a"}}, {30, {"a", "b", "a", "b"}}},
         30},
        {"an instant inside a spawn waits for its sequence",
         [](Recorder* r) {
             // The inner sequence is done at frame 15, but the spawn ends with its longest member,
             // at frame 30.
             return Spawn::create(DelayTime::create(0.5f), Sequence::create(DelayTime::create(0.25f), r->mark("a"), nullptr),
                                  nullptr);
         },
         {{14, {}}, {15, {"a"}}},
         30},
        {"an empty sequence completes at once", [](Recorder*) { return Sequence::createWithArray({}); }, {{1, {}}}, 1},
        {"two-action and array forms",
         [](Recorder* r) {
             return Sequence::createWithTwoActions(
                 r->mark("a"), Spawn::createWithArray({r->mark("b"), DelayTime::create(0.1f), r->mark("c")}));
         },
         {{1, {"a", "b", "c"}}},
         6},
    };
    for (const auto& c : cases) {
        rec->calls.clear();
        Node* n = addNode();
        n->runAction(c.make(rec));
        const int last = std::max(c.doneAt, c.checkpoints.back().frame);
        for (int f = 1; f <= last; ++f) {
            step(1);
            for (const auto& cp : c.checkpoints)
                if (cp.frame == f) EXPECT_EQ(rec->calls, cp.calls) << c.name << " at frame " << f;
            // Does not apply to rows with doneAt 1, as f starts at 1 and the action has had no
            // earlier step.
            if (f == c.doneAt - 1) EXPECT_EQ(n->numberOfRunningActions(), 1u) << c.name << " before its end";
            if (f == c.doneAt) EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name << " at its end";
        }
    }
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAction) {
    Spawn* spawn = Spawn::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(1, {0, 100}), rec->mark("start"), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    step(1);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"start"});
    // Thirty frames in, the half-second move is complete at x = 100 and the one-second move has
    // reached y = 50.
    step(29);
    expectNear(node->getPosition(), {100, 50}, "halfway");
    step(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    expectNear(node->getPosition(), {100, 100}, "end");
}

// Four laps of 0.25 s give one second, a lap per 15 frames. The fourth mark falls in frame 60, so
// frame 59 shows three. A lap starts from the node's current place, which makes the distance 4 *
// 10 = 40, not 10.
TEST_F(ActionsTest, RepeatRunsItsCountAndRestartsFromWhereTheNodeIs) {
    Repeat* lap = Repeat::create(Sequence::create(MoveBy::create(0.25f, {10, 0}), rec->mark("lap"), nullptr), 4);
    EXPECT_FLOAT_EQ(lap->getDuration(), 1);
    node->runAction(lap);
    step(59);
    EXPECT_EQ(rec->calls.size(), 3u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(rec->calls.size(), 4u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
}

TEST_F(ActionsTest, RepeatForeverStaysInPhaseAndNeverEnds) {
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    Node* ticker = addNode();
    ticker->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), rec->mark("tick"), nullptr)));
    Node* instant = addNode();
    // The inner sequence has no length. It must run once a step, 600 times in 600 steps, rather
    // than loop without end inside one step.
    instant->runAction(RepeatForever::create(Sequence::create(rec->mark("each step"), nullptr)));

    // A tick is due every 30 frames: 599 frames hold 19 of them, and the 20th comes in frame 600,
    // without drift over ten seconds.
    step(599);
    EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), "tick"), 19);
    step(1);
    EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), "tick"), 20);
    EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), "each step"), 600);
    step(30);
    // 630 frames are 10.5 s, so ten and a half turns; the angle is not folded back. The wider
    // tolerance allows for float sums over that many steps.
    EXPECT_NEAR(node->getRotation(), 10 * 360 + 180, 0.05);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// --- call-backs ------------------------------------------------------------

TEST_F(ActionsTest, CallBacksReceiveTheirNodeAndData) {
    int data = 7;
    node->runAction(Sequence::create(CallFunc::create(rec, callfunc_selector(Recorder::onCall)),
                                     CallFuncN::create(rec, callfuncN_selector(Recorder::onNode)),
                                     CallFuncND::create(rec, callfuncND_selector(Recorder::onNodeData), &data),
                                     nullptr));
    step(1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"call", "node", "node+data"}));
    // The call-backs run on rec but are handed the node that runs the action.
    EXPECT_EQ(rec->lastNode, node);
    EXPECT_EQ(rec->lastData, &data);
}

struct RemovalCase {
    const char* name;
    std::function<Action*(Node* victim, Recorder* r)> make;
};

// Removal happens in the middle of a step, while the action that asked for it is still on the call
// stack. What follows it in the sequence, spawn or repeat must not run, and the node must really
// be destroyed, not merely detached.
TEST_F(ActionsTest, ACallBackThatRemovesItsNodeEndsItsActionsSafely) {
    // Holds the victim by plain pointer, so the call-back adds no owner that would keep the node
    // alive and make the destruction check fail.
    auto removes = [](Node* victim) { return CallFunc::create([victim] { victim->removeFromParentAndCleanup(true); }); };
    const RemovalCase cases[] = {
        {"sequence",
         [&](Node* v, Recorder* r) {
             return Sequence::create(DelayTime::create(0.1f), removes(v), r->mark("after"), MoveBy::create(1, {9, 9}),
                                     nullptr);
         }},
        {"spawn", [&](Node* v, Recorder* r) { return Spawn::create(removes(v), r->mark("after"), MoveBy::create(1, {9, 9}), nullptr); }},
        {"repeat", [&](Node* v, Recorder* r) { return Repeat::create(Sequence::create(removes(v), r->mark("after"), nullptr), 3); }},
        {"repeat forever",
         [&](Node* v, Recorder* r) {
             return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), removes(v), r->mark("after"), nullptr));
         }},
        {"remove-self", [&](Node*, Recorder* r) { return Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), r->mark("after"), nullptr); }},
        {"node call-back",
         [&](Node*, Recorder* r) {
             return Sequence::create(CallFuncN::create(r, callfuncN_selector(Recorder::removeNode)), r->mark("after"), nullptr);
         }},
        {"eased sequence",
         [&](Node* v, Recorder* r) {
             return EaseIn::create(Sequence::create(DelayTime::create(0.2f), removes(v), r->mark("after"),
                                                    MoveBy::create(0.2f, {9, 9}), nullptr),
                                   2);
         }},
        {"speed",
         [&](Node* v, Recorder* r) {
             return Speed::create(Sequence::create(DelayTime::create(0.2f), removes(v), r->mark("after"), nullptr), 2);
         }},
    };
    for (const auto& c : cases) {
        rec->calls.clear();
        bool gone = false;
        Node* victim = Tracked::create(&gone);
        layer->addChild(victim);
        victim->runAction(c.make(victim, rec));
        victim->runAction(MoveBy::create(1, {1, 1}));
        step(60);
        // Set by the victim's destructor: true means that neither the layer nor an action still
        // holds it.
        EXPECT_TRUE(gone) << c.name;
        EXPECT_TRUE(rec->calls.empty()) << c.name;
    }
}

struct PauseCase {
    const char* name;
    // pause is the instant that pauses the node, after the mark that must wait; the rows differ in
    // how they wrap the two.
    std::function<Action*(FiniteTimeAction* pause, FiniteTimeAction* after)> make;
};

// Without the pause both instants would run in the first step. The pause must cut that step short
// at the point reached, keep the action alive, and let the step after the resume go on from there
// without repeating the pause.
TEST_F(ActionsTest, ACallBackThatPausesItsNodeHoldsTheRestUntilItResumes) {
    const PauseCase cases[] = {
        {"sequence", [](FiniteTimeAction* p, FiniteTimeAction* a) { return Sequence::create(p, a, nullptr); }},
        {"spawn", [](FiniteTimeAction* p, FiniteTimeAction* a) { return Spawn::create(p, a, nullptr); }},
        {"eased sequence",
         [](FiniteTimeAction* p, FiniteTimeAction* a) { return EaseOut::create(Sequence::create(p, a, nullptr), 2); }},
        {"repeat",
         [](FiniteTimeAction* p, FiniteTimeAction* a) { return Repeat::create(Sequence::create(p, a, nullptr), 1); }},
        {"nested sequence",
         [](FiniteTimeAction* p, FiniteTimeAction* a) {
             // The trailing zero delay must wait too: the outer sequence may not take the inner
             // one as finished while its second member is pending.
             return Sequence::create(Sequence::create(p, a, nullptr), DelayTime::create(0), nullptr);
         }},
    };
    for (const auto& c : cases) {
        rec->calls.clear();
        Node* n = addNode();
        n->runAction(c.make(CallFunc::create([n] { n->pauseSchedulerAndActions(); }), rec->mark("after")));
        step(3);
        EXPECT_TRUE(rec->calls.empty()) << c.name;
        EXPECT_EQ(n->numberOfRunningActions(), 1u) << c.name;
        n->resumeSchedulerAndActions();
        step(1);
        EXPECT_EQ(rec->calls, std::vector<std::string>{"after"}) << c.name;
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name;
    }
}

// --- instants --------------------------------------------------------------

TEST_F(ActionsTest, InstantActionsSetTheirProperty) {
    node->setVisible(false);
    node->runAction(Show::create());
    step(1);
    EXPECT_TRUE(node->isVisible());
    node->runAction(Sequence::create(Hide::create(), Place::create({5, 6}), nullptr));
    step(1);
    EXPECT_FALSE(node->isVisible());
    expectNear(node->getPosition(), {5, 6}, "place");
    // From hidden, an odd number of toggles ends visible, so one skipped or doubled would be
    // noticed.
    node->runAction(Sequence::create(ToggleVisibility::create(), ToggleVisibility::create(), ToggleVisibility::create(), nullptr));
    step(1);
    EXPECT_TRUE(node->isVisible());

    // FakeSprite implements FlipTarget and a plain Node does not; a flip on the latter must still
    // complete, changing nothing.
    FakeSprite* sprite = FakeSprite::create();
    layer->addChild(sprite);
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), nullptr));
    node->runAction(FlipX::create(true));  // not a picture: left alone
    step(1);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_TRUE(sprite->flipY);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// --- reverse and clone -----------------------------------------------------

struct ReverseCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

TEST_F(ActionsTest, ReverseUndoesAnAction) {
    const ReverseCase cases[] = {
        {"move-by", [] { return MoveBy::create(0.5f, {30, -20}); }},
        {"jump-by", [] { return JumpBy::create(0.5f, {30, 0}, 20, 2); }},
        {"scale-by", [] { return ScaleBy::create(0.5f, 2, 0.5f); }},
        {"rotate-by", [] { return RotateBy::create(0.5f, 75); }},
        {"delay", [] { return DelayTime::create(0.5f); }},
        {"sequence", [] { return Sequence::create(MoveBy::create(0.25f, {10, 0}), RotateBy::create(0.25f, 30), nullptr); }},
        {"spawn", [] { return Spawn::create(MoveBy::create(0.25f, {10, 0}), ScaleBy::create(0.5f, 2), nullptr); }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, {5, 5}), 3); }},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        // The start values differ from the defaults, so a reverse that went back to 0 or to scale
        // 1 instead of the starting state would fail. Scale-by 2 and 0.5, for example, goes from
        // 1.5 to 3 and 0.75 and back.
        n->setPosition(10, 20);
        n->setScale(1.5f);
        n->setRotation(30);
        FiniteTimeAction* a = c.make();
        // Taken before a has run, so the reverse must follow from the action's own values and not
        // from a recorded start.
        FiniteTimeAction* back = a->reverse();
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_FLOAT_EQ(back->getDuration(), a->getDuration()) << c.name;
        n->runAction(Sequence::create(a, back, nullptr));
        step(61);
        expectNear(n->getPosition(), {10, 20}, c.name);
        EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-4) << c.name;
        EXPECT_NEAR(n->getScaleY(), 1.5f, 1e-4) << c.name;
        EXPECT_NEAR(n->getRotation(), 30, 1e-3) << c.name;
    }
}

// The two fades are each other's reverse. Scale-by 0 has none, as undoing it would mean dividing
// by 0, and a move-to does not know where it will start. One member without a reverse is enough to
// leave the whole sequence without one.
TEST_F(ActionsTest, ReverseExistsOnlyWhereNatural) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {1, 1}), nullptr)->reverse(), nullptr);
}

// Played forwards, the move fills the first half second and then waits for the delay. Reversed,
// the wait comes first: no movement by frame 30, half the way at 45, -100 at 60.
TEST_F(ActionsTest, AReversedSpawnRunsItsShorterActionsAtTheEnd) {
    node->runAction(Spawn::create(MoveBy::create(0.5f, {100, 0}), DelayTime::create(1), nullptr)->reverse());
    step(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPositionX(), -50, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPositionX(), -100, 1e-3);
}

// The original is cloned while it runs, so a copy that took over elapsed time or a recorded start
// could end in another state than the original.
TEST_F(ActionsTest, AClonePlaysLikeAFreshOriginal) {
    const std::function<Action*()> kinds[] = {
        [] { return MoveTo::create(0.5f, {40, 30}); },
        [] { return MoveBy::create(0.5f, {40, 30}); },
        [] { return JumpTo::create(0.5f, {40, 30}, 10, 2); },
        [] { return JumpBy::create(0.5f, {40, 30}, 10, 3); },
        [] { return ScaleTo::create(0.5f, 2, 3); },
        [] { return ScaleBy::create(0.5f, 2, 3); },
        [] { return RotateTo::create(0.5f, 200); },
        [] { return RotateBy::create(0.5f, 200); },
        [] { return FadeTo::create(0.5f, 40); },
        [] { return FadeIn::create(0.5f); },
        [] { return FadeOut::create(0.5f); },
        [] { return Sequence::create(DelayTime::create(0.2f), Hide::create(), MoveBy::create(0.2f, {3, 4}), nullptr); },
        [] { return Spawn::create(Show::create(), ToggleVisibility::create(), RotateBy::create(0.3f, 20), nullptr); },
        [] { return Repeat::create(Sequence::create(Place::create({1, 2}), MoveBy::create(0.1f, {5, 0}), nullptr), 3); },
        [] { return EaseElasticOut::create(MoveBy::create(0.5f, {40, 0}), 0.4f); },
        [] { return EaseBackInOut::create(ScaleTo::create(0.5f, 2)); },
        [] { return EaseInOut::create(RotateBy::create(0.5f, 90), 3); },
        [] { return Speed::create(MoveBy::create(0.5f, {40, 0}), 0.5f); },
    };
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        Node* a = addNode();
        Node* b = addNode();
        Action* original = kinds[i]();
        a->runAction(original);
        // Ten frames are about 0.17 s, under the shortest kind's 0.3 s, so the original is still
        // running when it is cloned.
        step(10);
        Action* copy = original->clone();
        EXPECT_EQ(typeid(*copy), typeid(*original)) << i;
        b->runAction(copy);
        // The slowest kind is the half-second move at speed 0.5, 60 frames, so both nodes are at
        // rest when compared.
        step(70);
        expectNear(b->getPosition(), a->getPosition(), "clone " + std::to_string(i));
        EXPECT_FLOAT_EQ(b->getScaleX(), a->getScaleX()) << i;
        EXPECT_FLOAT_EQ(b->getScaleY(), a->getScaleY()) << i;
        EXPECT_FLOAT_EQ(b->getRotation(), a->getRotation()) << i;
        EXPECT_EQ(b->getOpacity(), a->getOpacity()) << i;
        EXPECT_EQ(b->isVisible(), a->isVisible()) << i;
    }
}

// --- misuse ----------------------------------------------------------------

TEST_F(ActionsTest, NullInnerActionsAreReportedNotRun) {
    // Drops earlier entries, so the count of 4 below stands for the four null calls alone.
    clearAssertionLog();
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2), nullptr);
    EXPECT_EQ(Follow::create(nullptr), nullptr);
    EXPECT_EQ(assertionLog().size(), 4u);
    // Lists end at the first null, NULL included.
    Sequence* s = Sequence::create(DelayTime::create(1), nullptr, DelayTime::create(5), nullptr);
    EXPECT_EQ(s->actionCount(), 1u);
    EXPECT_FLOAT_EQ(s->getDuration(), 1);
    Spawn* p = Spawn::create(DelayTime::create(1), DelayTime::create(2), NULL);
    EXPECT_FLOAT_EQ(p->getDuration(), 2);
}

// --- follow ----------------------------------------------------------------

TEST_F(ActionsTest, FollowKeepsTheFollowedNodeAtTheWindowCentre) {
    // The layer goes to window centre minus node position: (240, 160) - (300, 200) = (-60, -40),
    // which puts the node at (240, 160) on screen. The layer follows in the next step, not when
    // the node's position is set.
    node->setPosition(300, 200);
    layer->runAction(Follow::create(node));
    step(1);
    expectNear(layer->getPosition(), {240 - 300, 160 - 200}, "first");
    expectNear(node->convertToWorldSpace({0, 0}), {240, 160}, "on screen");
    node->setPosition(100, 100);
    step(1);
    expectNear(layer->getPosition(), {140, 60}, "moved");
    // With its node gone from the layer, the follow must end by itself in the next step instead of
    // tracking a node that has left.
    node->removeFromParent();
    step(1);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
}

}  // namespace
