/*
 * Checks the reference-counting rules that the engine's objects live by: what the autorelease pool
 * holds, what a RefPtr holds and what a parent node holds. Test nodes set an outside flag in their
 * destructor, so a test can see the moment of death without touching the dead object. The second
 * half removes a node from inside each kind of callback it can receive and checks that it survives
 * until that callback has returned. There a single node class takes part in every case and acts
 * only on the callback the case has chosen.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Layer.h"
#include "engine/base/Ref.h"
#include "support/EngineFixture.h"

using namespace engine;

// A copied object would bring along a count that no holder of the copy had earned, so only handles
// may be copied.
static_assert(!std::is_copy_constructible_v<Ref>);
static_assert(std::is_copy_constructible_v<RefPtr<Node>>);
// Standard containers such as std::vector move elements when they grow only if the move cannot
// throw; otherwise they copy, which here would mean extra retains and releases.
static_assert(std::is_nothrow_move_constructible_v<RefPtr<Node>>);

namespace {

// A node that says when it is gone.
class Mortal : public Node {
public:
    Mortal() = default;
    // Used with plain new, which leaves the caller holding the one reference; make() hands out a
    // node the pool will release.
    explicit Mortal(bool* destroyed) : m_destroyed(destroyed) {}
    static Mortal* make(bool* destroyed) {
        auto* m = createWith<Mortal>();
        m->m_destroyed = destroyed;
        return m;
    }
    ~Mortal() override {
        // The flag is written during destruction, so it must outlive the node.
        if (m_destroyed) *m_destroyed = true;
    }

private:
    bool* m_destroyed = nullptr;
};

// An object that hands another one to the pool while the pool drains.
class Forwarder : public Ref {
public:
    explicit Forwarder(Ref* next) : m_next(next) {}
    // The pointer was stored without a retain. The creator's own reference to the object is what
    // passes to the pool here, so the creator must not release it too.
    ~Forwarder() override { m_next->autorelease(); }

private:
    Ref* m_next;
};

struct RefTest : testing_support::EngineFixture {
    // A deque keeps references to earlier elements valid when it grows at the end, and unlike
    // std::vector<bool> it holds real bools that a bool* can point to.
    std::deque<bool> flags;  // live on while the fixture tears the scenes down
};

TEST_F(RefTest, CreatedObjectsDieAtTheDrainUnlessRetained) {
    bool keptGone = false, droppedGone = false;
    RefPtr<Mortal> kept = Mortal::make(&keptGone);
    Mortal::make(&droppedGone);
    EXPECT_EQ(kept->referenceCount(), 2u);  // the pool's and the handle's
    AutoreleasePool::instance().drain();
    // The dropped node had only the pool's reference, so the drain took its count from 1 to 0.
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept = nullptr;
    EXPECT_TRUE(keptGone);
}

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    bool lateGone = false;
    auto* late = new Mortal(&lateGone);     // one reference, not in the pool
    (new Forwarder(late))->autorelease();  // hands `late` to the pool as it dies
    // The Forwarder dies in this drain and adds the other object while the pool is busy. That
    // object must be left for the next round, not released in this one.
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(lateGone);
    EXPECT_TRUE(AutoreleasePool::instance().contains(late));
    AutoreleasePool::instance().drain();
    EXPECT_TRUE(lateGone);
}

TEST_F(RefTest, RefPtrRetainsWhatItHoldsAndReleasesItWhenDone) {
    bool gone = false;
    Mortal* m = Mortal::make(&gone);
    AutoreleasePool::instance().drain();  // nothing holds it: it died
    ASSERT_TRUE(gone);

    gone = false;
    m = Mortal::make(&gone);
    RefPtr<Mortal> a = m;
    AutoreleasePool::instance().drain();
    // The pool's reference is gone and the handle's is left, which also keeps the raw pointer
    // usable from here on.
    EXPECT_EQ(m->referenceCount(), 1u);
    {
        RefPtr<Mortal> copy = a;
        EXPECT_EQ(m->referenceCount(), 2u);
        RefPtr<Mortal> moved = std::move(copy);
        EXPECT_EQ(m->referenceCount(), 2u) << "a move hands the reference over";
        EXPECT_FALSE(copy);
        RefPtr<Node> base = moved;  // converts to a handle of a base class
        // The three are a, moved and base; copy was emptied by the move. Leaving the block drops
        // two of them.
        EXPECT_EQ(m->referenceCount(), 3u);
    }
    EXPECT_EQ(m->referenceCount(), 1u);
    // The handle owns the last reference here, so releasing the old object before retaining the
    // new one would destroy it. Self-assignment below has the same trap.
    a.reset(m);  // holding the same object again keeps it
    EXPECT_FALSE(gone);
    EXPECT_EQ(m->referenceCount(), 1u);
    a = a;
    EXPECT_FALSE(gone);
    a.reset();
    EXPECT_TRUE(gone);
}

TEST_F(RefTest, ParentOwnsItsChildren) {
    bool parentGone = false, childGone = false;
    RefPtr<Mortal> parent = Mortal::make(&parentGone);
    // The child starts with the pool's reference and gains the parent's, so after the drain the
    // parent alone keeps it alive.
    parent->addChild(Mortal::make(&childGone));
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(childGone);
    parent = nullptr;
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

// --- a node removed by its own callback ---------------------------------------

enum class Callback { TimedSelector, Update, Action, OneTouch, TouchSet, BackKey };

class SelfRemover;

// Removes its target from its parent in its first step.
class RemoveTargetAction : public ActionInterval {
public:
    static RemoveTargetAction* make() {
        auto* a = new RemoveTargetAction();
        // One second is far longer than the single frame the test steps, so the target goes away
        // while the action is still unfinished.
        a->initWithDuration(1);
        a->autorelease();
        return a;
    }
    // Defined further down, because it needs the complete SelfRemover class.
    void update(float t) override;
    RemoveTargetAction* clone() const override { return make(); }
};

// Every callback below leads to removeMyself with its own tag, and only the tag matching m_when
// has an effect. The test can therefore switch on touch and key input in all cases without
// disturbing the others.
class SelfRemover : public Layer {
public:
    static SelfRemover* make(Callback when, bool* destroyed) {
        auto* r = createWith<SelfRemover>();
        r->m_when = when;
        r->m_destroyed = destroyed;
        return r;
    }
    ~SelfRemover() override { *m_destroyed = true; }

    void registerWithTouchDispatcher() override {
        // The one-touch and set-based handlers need different registrations, so only the one-touch
        // case replaces the layer's default.
        if (m_when == Callback::OneTouch) TouchDispatcher::instance().addTargetedDelegate(this, 0, true);
        else Layer::registerWithTouchDispatcher();
    }
    void tick(float) { removeMyself(Callback::TimedSelector); }
    void update(float) override { removeMyself(Callback::Update); }
    bool touchBegan(Touch*, Event*) override {
        removeMyself(Callback::OneTouch);
        return true;
    }
    void touchesBegan(const TouchList&, Event*) override { removeMyself(Callback::TouchSet); }
    void keyBackClicked() override { removeMyself(Callback::BackKey); }

    // Removes this node and then keeps using it, as a callback may.
    void removeMyself(Callback from) {
        // The counter goes up only when the tag matches, as the first condition skips the rest. A
        // second matching call then returns without removing the node again.
        if (from != m_when || m_calls++ > 0) return;
        removeFromParentAndCleanup(true);
        // A null parent shows that the removal has already happened, and a count above zero shows
        // that something still holds the node for the length of the callback.
        m_aliveAfterRemoval = !*m_destroyed && getParent() == nullptr && referenceCount() > 0;
        m_name = "still here";  // a write into the node, which must still exist
        seenAlive = m_aliveAfterRemoval;
    }

    // Static because the node is gone by the time the test looks at the result; each case sets it
    // back to false first.
    static bool seenAlive;

private:
    Callback m_when = Callback::TimedSelector;
    bool* m_destroyed = nullptr;
    int m_calls = 0;
    bool m_aliveAfterRemoval = false;
};
bool SelfRemover::seenAlive = false;

void RemoveTargetAction::update(float) {
    // The cast is valid only because the test runs this action on nothing but SelfRemover nodes.
    auto* r = static_cast<SelfRemover*>(getTarget());
    if (r) r->removeMyself(Callback::Action);
}

struct RemovalCase {
    const char* name;
    Callback when;
};

TEST_F(RefTest, NodeRemovedByItsOwnCallbackLivesUntilTheCallbackReturns) {
    const RemovalCase cases[] = {
        {"timed selector", Callback::TimedSelector}, {"per-frame update", Callback::Update},
        {"action step", Callback::Action},           {"one-touch handler", Callback::OneTouch},
        {"set-based touch handler", Callback::TouchSet}, {"back key", Callback::BackKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelfRemover::seenAlive = false;
        bool& destroyed = flags.emplace_back(false);
        Scene* scene = Scene::create();
        SelfRemover* r = SelfRemover::make(c.when, &destroyed);
        scene->addChild(r);
        r->setTouchEnabled(true);
        r->setKeypadEnabled(true);
        runScene(scene);
        EXPECT_FALSE(destroyed) << "the scene owns it";

        // Only the frame-driven callbacks need starting here; the touch and key cases are set off
        // by the input sent below.
        switch (c.when) {
            case Callback::TimedSelector: r->schedule(schedule_selector(SelfRemover::tick)); break;
            case Callback::Update: r->scheduleUpdate(); break;
            case Callback::Action: r->runAction(RemoveTargetAction::make()); break;
            default: break;
        }
        if (c.when == Callback::OneTouch || c.when == Callback::TouchSet) tap({100, 100});
        else if (c.when == Callback::BackKey) backKey();
        else step(1);

        EXPECT_TRUE(SelfRemover::seenAlive);
        EXPECT_TRUE(destroyed) << "released once the callback returned";
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        Director::instance().reset();  // before this case's flag goes
    }
}

}  // namespace
