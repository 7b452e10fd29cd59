// The 1024x768 reference frame every layout is written in.
//
// A reference point (x, y) sits at (x·w/1024, y·h/768) of the w×h window
// (always 480x320). Backgrounds take the per-axis scale (sx, sy); buttons,
// panels, labels and mice the uniform scale s = (sx + sy)/2 times a factor.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/services/Director.h"

namespace ref {

inline engine::Size win() { return engine::Director::instance().getWinSize(); }
/// Per-axis factors: w/1024 and h/768.
inline float sx() { return win().width * (1.f / 1024.f); }
inline float sy() { return win().height / 768.f; }
/// Uniform factor (w/1024 + h/768)/2.
inline float s() { return (win().width / 1024.f + win().height / 768.f) / 2.f; }
/// Reference x and y, and a reference point, in window points.
inline float x(float rx) { return win().width * (1.f / 1024.f) * rx; }
inline float y(float ry) { return win().height / 768.f * ry; }
inline engine::Vec2 pt(float rx, float ry) { return {x(rx), y(ry)}; }

}  // namespace ref
