/*
 * Plays frame animations through the running-action system and checks which pictures a sprite is
 * shown, when, and when the action ends. SetUp hangs a recording sprite under the layer; each test
 * builds an Animate, runs it on a node, advances the clock with step and reads the recorded names.
 * Six steps make 0.1 s here, so one pass over the three 0.1 s frames takes 18.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace action_tests;

namespace {

class AnimateTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        sprite = FakeSprite::create();
        layer->addChild(sprite);
    }

    // Three whole-texture frames of 0.1 s each.
    AnimationFrames threeFrames() {
        AnimationFrames f;
        // Only this texture gets an explicit size, which lets the rectangle check tell 20 by 10
        // from whatever the others use.
        f.addFrame(makeTexture("a.png", 20, 10));
        f.addFrame(makeTexture("b.png"));
        f.addFrame(makeTexture("c.png"));
        f.delayPerUnit = 0.1f;
        return f;
    }

    FakeSprite* sprite = nullptr;  // borrowed: the layer's child
};

using Shown = std::vector<std::string>;

TEST_F(AnimateTest, EachFrameShowsFromItsStartTimeAndTheLastOneStays) {
    Animate* a = Animate::create(threeFrames());
    EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
    sprite->runAction(a);
    step(1);
    EXPECT_EQ(sprite->shown, Shown{"a.png"});
    EXPECT_EQ(sprite->rects[0], Rect(0, 0, 20, 10));  // a frame is the whole texture
    step(4);
    EXPECT_EQ(sprite->shown.size(), 1u);
    step(1);  // 0.1 s
    EXPECT_EQ(sprite->shown, (Shown{"a.png", "b.png"}));
    step(6);  // 0.2 s
    EXPECT_EQ(sprite->shown, (Shown{"a.png", "b.png", "c.png"}));
    step(5);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    step(1);  // 0.3 s
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->shown.back(), "c.png");
    EXPECT_EQ(sprite->shown.size(), 3u);
}

TEST_F(AnimateTest, LoopsReplayTheFramesAndTheOriginalFrameCanBeRestored) {
    sprite->original = makeTexture("rest.png");
    // The rectangle differs from the frames' own, so finding it last proves that the rectangle
    // comes back along with the texture.
    sprite->originalRect = Rect(1, 2, 3, 4);
    AnimationFrames f = threeFrames();
    f.loops = 2;
    f.restoreOriginalFrame = true;
    sprite->runAction(Animate::create(f));
    // Two loops of 0.3 s need 36 steps: six frames are shown, then the restored original makes
    // seven entries.
    step(36);
    EXPECT_EQ(sprite->shown, (Shown{"a.png", "b.png", "c.png", "a.png", "b.png", "c.png", "rest.png"}));
    EXPECT_EQ(sprite->rects.back(), Rect(1, 2, 3, 4));
}

TEST_F(AnimateTest, ANodeThatCannotShowFramesOnlyTakesTheTime) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line, bool) { lines.push_back(line); }, true);
    node->runAction(Animate::create(threeFrames()));
    step(17);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The sink captures the local vector by reference, so it is removed before an assertion can
    // leave the body.
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ANIMATE:"), std::string::npos);
}

TEST_F(AnimateTest, AnAnimationWithoutFramesCompletesAtOnce) {
    AnimationFrames none;
    none.delayPerUnit = 0.1f;
    sprite->runAction(Animate::create(none));
    step(1);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->shown.empty());
}

TEST_F(AnimateTest, AnAnimationRunsInsideASequenceAndItsCloneReplays) {
    Animate* a = Animate::create(threeFrames());
    sprite->runAction(Sequence::create(a, a->clone(), rec->mark("done"), nullptr));
    // The 36 steps cover the original's 18 and the clone's 18, giving six frames and one mark
    // after both.
    step(36);
    EXPECT_EQ(sprite->shown.size(), 6u);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"done"});
}

}  // namespace
