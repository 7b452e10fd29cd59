// A fixture that gives each test a fresh engine: view at 480x320 with the
// no-border design resolution, empty scene stack, fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layer.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"

namespace testing_support {

/// One finger of a several-touch event: its id and its point.
struct TouchAt {
    int id = 0;
    engine::Vec2 point;
};

constexpr float kFrameStep = 1.f / 60.f;

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::Director::instance(); }
    /// Runs n frames of 1/60 s.
    void step(int n = 1);
    /// Runs frames of 1/60 s until `seconds` have passed (rounded to frames).
    void advance(float seconds);
    /// Runs the scene as the only one and lets it enter.
    void runScene(engine::Scene* scene);

    // Touches in design points (y up).
    void touchBegin(engine::Vec2 p, int id = 0);
    void touchMove(engine::Vec2 p, int id = 0);
    void touchEnd(engine::Vec2 p, int id = 0);
    void touchCancel(engine::Vec2 p, int id = 0);
    void tap(engine::Vec2 p, int id = 0);
    /// Several touches in one event, design points (y up): touchesBegin({{0, a}, {1, b}}).
    void touchesBegin(const std::vector<TouchAt>& touches);
    void touchesMove(const std::vector<TouchAt>& touches);
    void touchesEnd(const std::vector<TouchAt>& touches);
    void touchesCancel(const std::vector<TouchAt>& touches);
    void backKey();
};

}  // namespace testing_support
