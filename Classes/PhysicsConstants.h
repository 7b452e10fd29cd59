// The physics levels' units and step, in one place, and the values a level
// sets for its world (light enough for a level's values table to hold).
//
// Box2D works in metres, the levels in window points; a body at (x, y)
// metres is drawn at (32·x, 32·y) points of its level layer.
#pragma once

#include <box2d/b2_math.h>

#include "engine/base/Geometry.h"

namespace physics {

// Window points per Box2D metre, as both physics levels assume.
constexpr float kPointsPerMetre = 32.f;
constexpr float kMetresPerPoint = 1.f / kPointsPerMetre;

// Seconds of one world step. The world always steps by this, whatever the
// frame's dt, so a play is the same on a fast and a slow machine.
constexpr int kStepsPerSecond = 60;
constexpr float kStepSeconds = 1.f / kStepsPerSecond;
// Most steps one frame runs; time beyond them is dropped, so a long stall
// does not make the next frame spend longer still catching up.
constexpr int kMaxStepsPerFrame = 4;

// Solver iterations per step (both physics levels use 8 and 1).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;

// Degrees per radian; Box2D turns counter-clockwise, nodes clockwise.
constexpr float kDegreesPerRadian = 57.29578f;

/// A point in window points as metres, and back.
inline b2Vec2 toMetres(engine::Vec2 p) { return {p.x * kMetresPerPoint, p.y * kMetresPerPoint}; }
inline engine::Vec2 toPoints(const b2Vec2& m) { return {m.x * kPointsPerMetre, m.y * kPointsPerMetre}; }

}  // namespace physics

/// What a level sets for its world.
struct PhysicsValues {
    b2Vec2 gravity{0, 0};                                    // m/s²
    int velocityIterations = physics::kVelocityIterations;   // per step
    int positionIterations = physics::kPositionIterations;   // per step
    bool continuous = true;                                  // Box2D's continuous collision (its default)
};
