/*
 * Runs scenes that count their touches, key presses, enters and exits through a TransitionScene
 * and checks when the new scene takes over and the old one goes. During a transition the
 * TransitionScene is itself the director's running scene, and neither of its two scenes gets
 * input. A replacement needs one frame to enter, after which the duration is counted in frames of
 * a sixtieth of a second, so the step counts in these tests are exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreProbes.h"
#include "engine/services/Director.h"
#include "engine/services/KeypadDispatcher.h"
#include "engine/base/Log.h"
#include "engine/services/TouchDispatcher.h"
#include "engine/services/Transition.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace probes;

namespace {

constexpr int kFade = 1;  // the fade through black

struct TransitionTest : testing_support::EngineFixture {
    void TearDown() override {
        // A failed ASSERT leaves the log test before it resets the sink itself, and that sink
        // refers to a local vector. It is dropped here before the base class takes the engine
        // down.
        setLogSink(nullptr);
        EngineFixture::TearDown();
    }
    // One touch and one key press, so a scene that receives input gains one on each counter and a
    // blocked one stays unchanged.
    void tapAndBack() {
        tap({240, 160});
        backKey();
    }
    bool transitionRunning() { return dynamic_cast<TransitionScene*>(director().getRunningScene()) != nullptr; }
    // The scenes write here through pointers, even when destroyed (sceneDestroyed), so the
    // counters must outlive them.
    CountsPool counts;
};

TEST_F(TransitionTest, ReplaceThroughAFadeShowsTheNewSceneAfterItsDurationWithNoInputMeanwhile) {
    Counts& before = counts.make();
    Counts& after = counts.make();
    runScene(watchedScene(&before));
    tapAndBack();
    Scene* next = watchedScene(&after);
    director().replaceScene(TransitionScene::create(kFade, 0.5f, next));
    step(1);
    ASSERT_TRUE(transitionRunning());

    // 29 frames after entering, 0.483 s of the 0.5 s fade. Input is tried before each one and must
    // reach nobody; the single count in `before` is from the tap made ahead of the transition.
    for (int frame = 1; frame < 30; ++frame) {
        tapAndBack();
        step(1);
    }
    EXPECT_TRUE(transitionRunning()) << "half a second is thirty frames";
    EXPECT_EQ(before.touches, 1);
    EXPECT_EQ(before.keys, 1);
    EXPECT_EQ(after.touches, 0);
    EXPECT_EQ(after.keys, 0);
    EXPECT_FALSE(before.sceneDestroyed) << "the transition still shows it";
    EXPECT_EQ(after.sceneEntersFinished, 0);

    // The thirtieth frame completes the half second and hands over.
    step(1);
    EXPECT_EQ(director().getRunningScene(), next);
    tapAndBack();
    EXPECT_EQ(after.touches, 1);
    EXPECT_EQ(after.keys, 1);
    EXPECT_EQ(before.touches, 1);
    EXPECT_TRUE(before.sceneDestroyed) << "cleaned up and released";
    EXPECT_EQ(before.sceneExits, 1);
    EXPECT_EQ(after.sceneEnters, 1);
    EXPECT_EQ(after.sceneEntersFinished, 1) << "told once that it has fully entered";
}

TEST_F(TransitionTest, EveryKindHandsOverToTheNewScene) {
    for (int kind = 0; kind < kTransitionKindCount; ++kind) {
        Counts& before = counts.make();
        Counts& after = counts.make();
        runScene(watchedScene(&before));
        Scene* next = watchedScene(&after);
        TransitionScene* t = TransitionScene::create(kind, 0.1f, next);
        if (!t) {
            // A non-fatal failure, so the remaining kinds are still tried.
            ADD_FAILURE() << "no transition of kind " << kind;
            director().reset();
            continue;
        }
        EXPECT_EQ(static_cast<int>(t->kind()), kind);
        director().replaceScene(t);
        // One frame to enter and six for the 0.1 s duration.
        step(1 + 6);
        EXPECT_EQ(director().getRunningScene(), next) << "kind " << kind;
        EXPECT_TRUE(before.sceneDestroyed) << "kind " << kind;
        director().reset();  // before this case's counters go
    }
}

TEST_F(TransitionTest, UnknownKindOrMissingSceneGivesNoTransitionAndOneLogLine) {
    struct Case {
        int kind;
        bool withScene;
    };
    // One past the last kind, a negative one, one far out of range, and a valid kind without a
    // scene.
    const Case cases[] = {{kTransitionKindCount, true}, {-1, true}, {1000, true}, {kFade, false}};
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        setLogSink([&lines](const std::string& line, bool) { lines.push_back(line); }, true);
        RefPtr<Scene> s = Scene::create();
        EXPECT_EQ(TransitionScene::create(c.kind, 0.5f, c.withScene ? s.get() : nullptr), nullptr);
        ASSERT_EQ(lines.size(), 1u) << "kind " << c.kind;
        EXPECT_EQ(lines[0].rfind("TRANSITION: ", 0), 0u) << lines[0];
        setLogSink(nullptr);
    }
}

TEST_F(TransitionTest, ZeroOrNegativeDurationCompletesInTheFirstFrameAfterEntering) {
    for (float duration : {0.f, -1.f}) {
        Counts& before = counts.make();
        Counts& after = counts.make();
        runScene(watchedScene(&before));
        Scene* next = watchedScene(&after);
        director().replaceScene(TransitionScene::create(kFade, duration, next));
        // The first frame enters the transition and the second completes it, for a negative
        // duration just as for zero.
        step(2);
        EXPECT_EQ(director().getRunningScene(), next) << "duration " << duration;
        EXPECT_TRUE(before.sceneDestroyed);
        tapAndBack();
        EXPECT_EQ(after.touches, 1);
        director().reset();  // before this case's counters go
    }
}

TEST_F(TransitionTest, TransitionCutShortDropsItsSceneAndTheNextOneStillBlocksInput) {
    for (bool throughTransition : {true, false}) {
        SCOPED_TRACE(throughTransition ? "cut short by another fade" : "cut short by a plain replace");
        Counts& first = counts.make();
        Counts& dropped = counts.make();
        Counts& last = counts.make();
        runScene(watchedScene(&first));
        director().replaceScene(TransitionScene::create(kFade, 0.5f, watchedScene(&dropped)));
        // One frame to enter and ten of the thirty, so the fade is a third of the way through when
        // it is replaced.
        step(11);
        Scene* finalScene = watchedScene(&last);
        director().replaceScene(throughTransition ? TransitionScene::create(kFade, 0.5f, finalScene) : finalScene);
        step(1);
        EXPECT_EQ(dropped.sceneExits, 1) << "the scene of the cut-short transition leaves";
        // A plain replacement has its scene running and open to input after that one frame; a
        // second fade must block input and then run its full thirty frames.
        if (throughTransition) {
            tapAndBack();
            EXPECT_EQ(last.touches + last.keys + dropped.touches + dropped.keys, 0);
            step(30);
        }
        EXPECT_EQ(director().getRunningScene(), finalScene);
        EXPECT_TRUE(first.sceneDestroyed);
        EXPECT_TRUE(dropped.sceneDestroyed);
        // A layer of `first` or `dropped` still registered would raise these counts, even with its
        // scene off the screen.
        EXPECT_EQ(TouchDispatcher::instance().delegateCount(), 1u) << "only the last scene's layer";
        EXPECT_EQ(KeypadDispatcher::instance().delegateCount(), 1u);
        tapAndBack();
        EXPECT_EQ(last.touches, 1);
        EXPECT_EQ(last.keys, 1);
        EXPECT_EQ(dropped.touches + dropped.keys, 0);
        director().reset();  // before this case's counters go
    }
}

}  // namespace
