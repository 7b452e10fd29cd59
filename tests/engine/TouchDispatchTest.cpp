/*
 * Sends touches through the fixture's helpers and GLView into the TouchDispatcher singleton and
 * checks who hears what, and in which order. Handlers and layers append a line per call to one
 * shared log, so comparing it with an expected list checks order, repeats and silence at once.
 * One-touch handlers get a touch at a time and follow those they claim; set-based handlers get the
 * changed touches together, without those a claimer swallowed. The later tests take handlers,
 * layers or scenes away while touches are down and expect one cancel for each touch followed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/services/GLView.h"
#include "engine/services/TouchDispatcher.h"
#include "engine/services/Transition.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

std::string ids(const TouchList& touches) {
    std::string s;
    // The separator is joined to the number before being appended, so touches 0 and 1 give "0" and
    // then "0,1"; an empty list gives an empty string.
    for (Touch* t : touches) s += (s.empty() ? "" : ",") + std::to_string(t->getID());
    return s;
}

// A one-touch handler that writes "name phase id" lines.
class OneTouch : public TargetedTouchDelegate {
public:
    OneTouch(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool touchBegan(Touch* t, Event*) override {
        // Written before the hook runs and before the claim is decided, so a declined touch still
        // leaves a "began" line, and lines caused by the hook come after this one.
        write("began", t);
        if (onBegan) onBegan(t);
        return claims(t);
    }
    void touchMoved(Touch* t, Event*) override {
        write("moved", t);
        if (onMoved) onMoved(t);
    }
    void touchEnded(Touch* t, Event*) override { write("ended", t); }
    void touchCancelled(Touch* t, Event*) override { write("cancelled", t); }

    // Claims everything unless a test replaces it. A handler that returns false here gets no
    // moved, ended or cancelled call for that touch.
    std::function<bool(Touch*)> claims = [](Touch*) { return true; };
    std::function<void(Touch*)> onBegan, onMoved;

private:
    void write(const char* phase, Touch* t) { m_log->push_back(m_name + " " + phase + " " + std::to_string(t->getID())); }
    // Borrowed from the fixture, which shares one log among its handlers.
    Log* m_log;
    std::string m_name;
};

// A set-based handler that writes "name phase ids" lines.
class TouchSet : public StandardTouchDelegate {
public:
    TouchSet(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void touchesBegan(const TouchList& ts, Event*) override { write("began", ts); }
    void touchesMoved(const TouchList& ts, Event*) override { write("moved", ts); }
    void touchesEnded(const TouchList& ts, Event*) override { write("ended", ts); }
    void touchesCancelled(const TouchList& ts, Event*) override { write("cancelled", ts); }

private:
    void write(const char* phase, const TouchList& ts) { m_log->push_back(m_name + " " + phase + " " + ids(ts)); }
    Log* m_log;
    std::string m_name;
};

// A layer that counts the touches it hears.
class TapLayer : public Layer {
public:
    void touchesBegan(const TouchList&, Event*) override { ++taps; }
    int taps = 0;
};

struct TouchDispatchTest : testing_support::EngineFixture {
    // Handlers live as long as the fixture, so the dispatcher never outlives them.
    OneTouch& oneTouch(const std::string& name, int priority, bool swallows) {
        // The dispatcher is given the address of the stored handler, so the element must stay
        // where it is when more handlers are added.
        OneTouch& h = m_oneTouch.emplace_back(&log, name);
        dispatcher().addTargetedDelegate(&h, priority, swallows);
        return h;
    }
    TouchSet& touchSet(const std::string& name, int priority) {
        TouchSet& h = m_sets.emplace_back(&log, name);
        dispatcher().addStandardDelegate(&h, priority);
        return h;
    }
    // Makes a handler that writes to the same log but is unknown to the dispatcher until the test
    // adds it.
    OneTouch& unregisteredOneTouch(const std::string& name) { return m_oneTouch.emplace_back(&log, name); }
    TouchSet& unregisteredTouchSet(const std::string& name) { return m_sets.emplace_back(&log, name); }
    static TouchDispatcher& dispatcher() { return TouchDispatcher::instance(); }
    // A whole gesture of one touch: down, one move, up.
    void gesture(int id = 0) {
        touchBegin({100, 100}, id);
        touchMove({110, 100}, id);
        touchEnd({110, 100}, id);
    }

    // Declared before the handlers that point to it, so it is destroyed after them.
    Log log;

private:
    // A deque, because emplace_back leaves existing elements in place; a vector could move them
    // and break both the references returned to the tests and the pointers held by the dispatcher.
    std::deque<OneTouch> m_oneTouch;
    std::deque<TouchSet> m_sets;
};

TEST_F(TouchDispatchTest, OneTouchHandlersGoFirstByAscendingPriorityNewestFirstAtEqualPriority) {
    // S1 has the lowest number of all, yet comes after the one-touch handlers: priority orders
    // handlers within their kind. Among the one-touch ones B (-5) leads, then C before A, since C
    // was added later at the same priority.
    touchSet("S1", -10);
    oneTouch("A", 0, false);
    oneTouch("B", -5, false);
    oneTouch("C", 0, false);
    touchSet("S2", 0);
    touchSet("S3", 0);
    touchBegin({100, 100});
    EXPECT_EQ(log, (Log{"B began 0", "C began 0", "A began 0", "S1 began 0", "S3 began 0", "S2 began 0"}));
}

// One row gives the first handler's behaviour and the lines expected from each listener. A full
// gesture is three lines (began, moved, ended); a handler that declines hears just the began,
// hence 1.
struct SwallowCase {
    const char* name;
    bool swallows, claims;
    std::size_t firstHears, laterHears, setHears;  // lines over one gesture
};

TEST_F(TouchDispatchTest, SwallowingClaimTakesTheTouchFromEveryLaterHandler) {
    const SwallowCase cases[] = {
        {"swallows and claims", true, true, 3, 0, 0},
        {"swallows but declines", true, false, 1, 3, 3},
        {"claims without swallowing", false, true, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The handlers of earlier cases still exist in the fixture and carry the same names, so
        // leaving them registered would add their lines to this case's counts.
        dispatcher().removeAllDelegates();
        OneTouch& first = oneTouch("first", -1, c.swallows);
        first.claims = [&c](Touch*) { return c.claims; };
        oneTouch("later", 0, false);
        touchSet("set", 0);
        gesture();
        auto heard = [this](const std::string& who) {
            // The space after the name makes it match as a whole word at the start of the line.
            return std::count_if(log.begin(), log.end(), [&who](const std::string& l) { return l.rfind(who + " ", 0) == 0; });
        };
        EXPECT_EQ(std::size_t(heard("first")), c.firstHears);
        EXPECT_EQ(std::size_t(heard("later")), c.laterHears);
        EXPECT_EQ(std::size_t(heard("set")), c.setHears);
    }
}

TEST_F(TouchDispatchTest, ClaimedTouchMovesAndEndsOnlyForItsClaimer) {
    OneTouch& a = oneTouch("A", 0, false);
    OneTouch& b = oneTouch("B", 0, false);
    // Each handler claims one id. Both still log both begans, because declining happens after the
    // line is written; from then on a move or end reaches just the claimer. B leads in the log as
    // the newer of two equal priorities.
    a.claims = [](Touch* t) { return t->getID() == 0; };
    b.claims = [](Touch* t) { return t->getID() == 1; };
    touchBegin({10, 10}, 0);
    touchBegin({20, 20}, 1);
    touchMove({11, 10}, 0);
    touchMove({21, 20}, 1);
    touchEnd({11, 10}, 0);
    touchEnd({21, 20}, 1);
    EXPECT_EQ(log, (Log{"B began 0", "A began 0", "B began 1", "A began 1", "A moved 0", "B moved 1", "A ended 0",
                        "B ended 1"}));
}

TEST_F(TouchDispatchTest, HandlerAddedDuringAPhaseFirstHearsTheNextPhase) {
    OneTouch& a = oneTouch("A", 0, false);
    OneTouch& lateOne = unregisteredOneTouch("M");
    TouchSet& lateSet = unregisteredTouchSet("N");
    a.onBegan = [&](Touch* t) {
        // Touch 1 calls this hook as well; without the guard both late handlers would be added a
        // second time.
        if (t->getID() != 0) return;
        dispatcher().addTargetedDelegate(&lateOne, 0, false);
        dispatcher().addStandardDelegate(&lateSet, 0);
    };
    touchBegin({10, 10}, 0);
    touchMove({11, 10}, 0);
    touchBegin({20, 20}, 1);
    // Neither newcomer hears "began 0", the phase in which it was added. N then hears the move of
    // touch 0, since a set-based handler needs no claim, while M does not, never having claimed
    // it. For touch 1 both are ordinary handlers, and M goes before A as the newer one.
    EXPECT_EQ(log, (Log{"A began 0", "A moved 0", "N moved 0", "M began 1", "A began 1", "N began 1"}));
}

TEST_F(TouchDispatchTest, HandlerRemovedDuringAPhaseIsNotCalledAgain) {
    OneTouch& later = oneTouch("B", 0, false);
    TouchSet& set = touchSet("S", 0);
    // Added last at equal priority, so it is called first and removes the other two before their
    // turn in the same phase.
    OneTouch& first = oneTouch("A", 0, false);
    first.onBegan = [&](Touch*) {
        dispatcher().removeDelegate(&later);
        dispatcher().removeDelegate(&set);
    };
    gesture();
    // No cancelled lines for B and S: they were removed before hearing of the touch, so there was
    // nothing to take back.
    EXPECT_EQ(log, (Log{"A began 0", "A moved 0", "A ended 0"}));
    EXPECT_EQ(dispatcher().delegateCount(), 1u);
}

TEST_F(TouchDispatchTest, UnregisteredClaimerIsCancelledForEachTouchItHolds) {
    OneTouch& a = oneTouch("A", 0, true);
    touchBegin({10, 10}, 0);
    touchBegin({20, 20}, 1);
    // The handler holds both touches at this point, so the removal costs it one cancel for each.
    // The move and the ends that follow find no listener.
    dispatcher().removeDelegate(&a);
    touchMove({11, 10}, 0);
    touchEnd({11, 10}, 0);
    touchEnd({20, 20}, 1);
    EXPECT_EQ(log, (Log{"A began 0", "A began 1", "A cancelled 0", "A cancelled 1"}));
}

TEST_F(TouchDispatchTest, ClaimerUnregisteringItselfWhileMovingIsCancelledOnce) {
    OneTouch& a = oneTouch("A", 0, true);
    // Removes the handler from inside its own callback. The cancel comes after the "moved" line,
    // and the end of the gesture is no longer heard.
    a.onMoved = [&](Touch*) { dispatcher().removeDelegate(&a); };
    gesture();
    EXPECT_EQ(log, (Log{"A began 0", "A moved 0", "A cancelled 0"}));
}

// The flags are steps, carried out in the order of their declaration around runScene; `registered`
// is the state expected after the last one.
struct LayerCase {
    const char* name;
    bool enableBeforeEntering, enterScene, enableWhileRunning, disableWhileRunning, removeFromScene;
    bool registered;
};

TEST_F(TouchDispatchTest, LayerHearsTouchesOnlyWhileEnabledAndInTheRunningScene) {
    const LayerCase cases[] = {
        {"enabled before entering", true, true, false, false, false, true},
        {"enabled while running", false, true, true, false, false, true},
        {"disabled while running", true, true, false, true, false, false},
        {"enabled but never entered", true, false, false, false, false, false},
        {"enabled then removed from the scene", true, true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        // The reference keeps the layer alive in the cases where no scene holds it, so its tap
        // count can still be read at the end.
        RefPtr<TapLayer> layer = createWith<TapLayer>();
        if (c.enableBeforeEntering) layer->setTouchEnabled(true);
        if (c.enterScene) scene->addChild(layer);
        runScene(scene);
        // A layer can be registered as either kind of delegate; the cast picks the set-based side,
        // which is the one a layer uses by default. Checked here before the later steps, when just
        // a layer both enabled and entered may be registered.
        EXPECT_EQ(dispatcher().hasDelegate(static_cast<StandardTouchDelegate*>(layer.get())),
                  c.enableBeforeEntering && c.enterScene);
        if (c.enableWhileRunning) layer->setTouchEnabled(true);
        if (c.disableWhileRunning) layer->setTouchEnabled(false);
        if (c.removeFromScene) layer->removeFromParent();
        tap({240, 160});
        EXPECT_EQ(dispatcher().hasDelegate(static_cast<StandardTouchDelegate*>(layer.get())), c.registered);
        EXPECT_EQ(layer->taps, c.registered ? 1 : 0);
        director().reset();  // the next case starts on an empty stage
    }
}

TEST_F(TouchDispatchTest, SetBasedHandlerGetsTheSetOfChangedTouches) {
    OneTouch& claimer = oneTouch("A", 0, true);
    // Claims and swallows touch 2 alone, so the set-based handler is left with 0 and 1, delivered
    // in a single call.
    claimer.claims = [](Touch* t) { return t->getID() == 2; };
    touchSet("S", 0);
    const int down[] = {0, 1, 2};
    const float xs[] = {10, 20, 30}, ys[] = {10, 20, 30};
    GLView::shared().handleTouchesBegin(3, down, xs, ys);
    const int moving[] = {1, 2};
    // The arrays are shifted by one so that positions match the ids: touch 1 is at (20, 20) and
    // touch 2 at (30, 30). Touch 0 is not part of this event and so is missing from the "moved"
    // line.
    GLView::shared().handleTouchesMove(2, moving, xs + 1, ys + 1);
    GLView::shared().handleTouchesEnd(3, down, xs, ys);
    EXPECT_EQ(log, (Log{"A began 0", "A began 1", "A began 2", "S began 0,1", "A moved 2", "S moved 1", "A ended 2",
                        "S ended 0,1"}));
}

// --- cancelled touches ---------------------------------------------------------------

// A layer that writes "<name> <phase> <ids>": set-based, or one-touch (it
// claims every touch) when `oneTouch`.
class FollowingLayer : public Layer {
public:
    FollowingLayer(Log* log, std::string name, bool oneTouch) : m_log(log), m_name(std::move(name)), m_oneTouch(oneTouch) {}
    void registerWithTouchDispatcher() override {
        // One-touch registration at priority 0 without swallowing, so the set-based layer beside
        // it hears the same touches.
        if (m_oneTouch) TouchDispatcher::instance().addTargetedDelegate(this, 0, false);
        else Layer::registerWithTouchDispatcher();
    }
    // The comma operator logs first and then returns true, claiming the touch. The braces make a
    // one-element list, so both kinds of callback share write.
    bool touchBegan(Touch* t, Event*) override { return write("began", {t}), true; }
    void touchMoved(Touch* t, Event*) override { write("moved", {t}); }
    void touchEnded(Touch* t, Event*) override { write("ended", {t}); }
    void touchCancelled(Touch* t, Event*) override { write("cancelled", {t}); }
    void touchesBegan(const TouchList& ts, Event*) override { write("began", ts); }
    void touchesMoved(const TouchList& ts, Event*) override { write("moved", ts); }
    void touchesEnded(const TouchList& ts, Event*) override { write("ended", ts); }
    void touchesCancelled(const TouchList& ts, Event*) override { write("cancelled", ts); }

private:
    void write(const char* phase, const TouchList& ts) { m_log->push_back(m_name + " " + phase + " " + ids(ts)); }
    Log* m_log;
    std::string m_name;
    bool m_oneTouch;
};

// A named way of interrupting touches that are down; `cancel` runs between two moves of the same
// fingers.
struct CancelCase {
    const char* name;
    std::function<void(testing_support::EngineFixture&, Layer* set, Layer* one)> cancel;
};

struct CancelledTouches : TouchDispatchTest {
    // A scene with a set-based and a one-touch layer, both following touches 0 and 1.
    void build() {
        Scene* scene = Scene::create();
        // Plain `new` leaves this code owning one reference and skips the setup a create function
        // would do, hence the explicit init. Once addChild has made the scene an owner, release
        // gives up that first reference.
        set = new FollowingLayer(&log, "S", false);
        one = new FollowingLayer(&log, "O", true);
        for (Layer* l : {static_cast<Layer*>(set), static_cast<Layer*>(one)}) {
            l->init();
            // Set before the scene runs; the layer registers with the dispatcher when the scene
            // enters.
            l->setTouchEnabled(true);
            scene->addChild(l);
            l->release();
        }
        runScene(scene);
    }
    Layer* set = nullptr;  // borrowed: children of the running scene
    Layer* one = nullptr;
};

TEST_F(CancelledTouches, EveryFollowerHearsACancelledTouchOnceAndNothingOfItAfter) {
    const CancelCase cases[] = {
        {"the platform cancels (the window is minimised)",
         [](testing_support::EngineFixture&, Layer*, Layer*) { GLView::shared().cancelAllTouches(); }},
        {"a scene is pushed over the layers, then popped while the fingers stay down",
         [](testing_support::EngineFixture&, Layer*, Layer*) {
             Director::instance().pushScene(Scene::create());
             Director::instance().runFrame(1.f / 60);
             Director::instance().popScene();
             Director::instance().runFrame(1.f / 60);
         }},
        {"the layers' touch is switched off, then on again",
         [](testing_support::EngineFixture&, Layer* s, Layer* o) {
             s->setTouchEnabled(false);
             o->setTouchEnabled(false);
             s->setTouchEnabled(true);
             o->setTouchEnabled(true);
         }},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case leaves its scene running, so log, director and view are put back before the next
        // build, which also points `set` and `one` at new layers. Multiple touch is switched on
        // after the view's reset because two fingers are followed.
        log.clear();
        director().reset();
        GLView::shared().reset();
        GLView::shared().setMultipleTouchEnabled(true);
        build();
        touchesBegin({{0, {100, 100}}, {1, {300, 100}}});
        touchesMove({{0, {110, 100}}, {1, {290, 100}}});
        c.cancel(*this, set, one);
        // Nothing may be logged from here to the end of both touches, even where the layers are
        // registered again by now. A cancelled follower stays cut off from those touches, unlike a
        // handler added for the first time, which can join a touch halfway.
        touchesMove({{0, {120, 100}}, {1, {280, 100}}});
        touchesEnd({{0, {120, 100}}, {1, {280, 100}}});
        // The two layers let go in the order they leave; each hears every phase once.
        Log heard = log;
        // The first six lines, three for the begans and three for the moves, have a fixed order
        // and are compared as they stand. Sorting the rest leaves the cancels free in order, while
        // a repeated cancel or a stray move would still make the lists differ.
        std::sort(heard.begin() + 6, heard.end());
        EXPECT_EQ(heard, (Log{"O began 0", "O began 1", "S began 0,1", "O moved 0", "O moved 1", "S moved 0,1",
                              "O cancelled 0", "O cancelled 1", "S cancelled 0,1"}));
        // A new touch reaches them again.
        log.clear();
        tap({200, 200}, 2);
        EXPECT_EQ(log, (Log{"O began 2", "S began 2", "O ended 2", "S ended 2"}));
    }
}

TEST_F(CancelledTouches, ALayerSwitchedOffInTheMiddleOfAPhaseIsCancelledOnceAndHearsNoEnd) {
    build();
    // The switch-off comes from a separate delegate within the same move phase, after the layer
    // has already written "moved 0".
    struct Switch : StandardTouchDelegate {
        Layer* layer = nullptr;
        void touchesMoved(const TouchList&, Event*) override { layer->setTouchEnabled(false); }
    };
    // The set-based layer turns itself off while it hears a move of touch 0.
    Switch off;
    off.layer = set;
    dispatcher().addStandardDelegate(&off, 10);  // after the layers
    touchBegin({100, 100});
    touchMove({110, 100});
    touchEnd({110, 100});
    // The delegate is a local variable, so the dispatcher has to forget it before the test
    // returns.
    dispatcher().removeDelegate(&off);
    // S gets one cancel and no end. O, still enabled, follows the touch through to its normal end.
    EXPECT_EQ(log, (Log{"O began 0", "S began 0", "O moved 0", "S moved 0", "S cancelled 0", "O ended 0"}));
}

TEST_F(CancelledTouches, ASetBasedLayerGoingAwayBetweenTouchesHearsNoCancel) {
    build();
    tap({100, 100});
    log.clear();
    // The tap has ended, so neither layer is following a touch, and going away gives no reason for
    // a cancel. `one` may be destroyed by its removal and is not used afterwards.
    set->setTouchEnabled(false);
    one->removeFromParent();
    EXPECT_TRUE(log.empty());
}

TEST_F(CancelledTouches, ATouchThatEndsDuringATransitionIsCancelledOnceForItsFollowers) {
    build();
    touchBegin({100, 100});
    director().replaceScene(TransitionScene::create(1, 0.5f, Scene::create()));
    // One frame lets the transition take over while the finger is still down.
    step(1);
    touchMove({110, 100});
    touchEnd({110, 100});  // no input reaches either scene now
    advance(1);
    // The order in which the two layers leave is not part of the check, so the lines after the two
    // begans are sorted. An "ended 0" or a second cancel would still show up as an extra line.
    std::sort(log.begin() + 2, log.end());
    EXPECT_EQ(log, (Log{"O began 0", "S began 0", "O cancelled 0", "S cancelled 0"}));
}

}  // namespace
