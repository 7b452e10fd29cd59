// Grid-effect wrappers: one class per kind of the engine's grid effects,
// each with one static operation that creates that effect with its
// parameters and nothing else. The caller runs the action on a node; the
// effect lasts while the action runs (engine/actions/GridActions.h).
//
// Durations are seconds, grid sizes tiles across and up, positions and radii
// window points.
#pragma once

#include "engine/actions/GridActions.h"

/// 3D shake.
struct KIVShaky3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, int range, bool shakeZ);
};
/// 3D waves.
struct KIVWaves3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned waves,
                                          float amplitude);
};
/// 3D flip about the vertical axis.
struct KIVFlipX3D {
    static engine::ActionInterval* create(float duration);
};
/// 3D flip about the horizontal axis.
struct KIVFlipY3D {
    static engine::ActionInterval* create(float duration);
};
/// 3D ripple around a centre.
struct KIVRipple3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, const engine::Vec2& position,
                                          float radius, unsigned waves, float amplitude);
};
/// Liquid.
struct KIVLiquid {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned waves,
                                          float amplitude);
};
/// Waves, across and/or up.
struct KIVWaves {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned waves, float amplitude,
                                          bool horizontal, bool vertical);
};
/// Twirl around a centre.
struct KIVTwirl {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, const engine::Vec2& position,
                                          unsigned twirls, float amplitude);
};
/// Tiled 3D shake.
struct KIVShakyTiles3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, int range, bool shakeZ);
};
/// Shattered tiles.
struct KIVShatteredTiles3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, int range, bool shatterZ);
};
/// Shuffled tiles.
struct KIVShuffleTiles {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned seed);
};
/// Tiles fading out towards the top right.
struct KIVFadeOutTRTiles {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize);
};
/// Tiles fading out towards the bottom left.
struct KIVFadeOutBLTiles {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize);
};
/// Tiles fading out upwards.
struct KIVFadeOutUpTiles {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize);
};
/// Tiles fading out downwards.
struct KIVFadeOutDownTiles {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize);
};
/// Tiles turned off in a random order (seed 0: the same order every run).
struct KIVTurnOffTiles {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned seed = 0);
};
/// 3D tile waves.
struct KIVWavesTiles3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned waves,
                                          float amplitude);
};
/// Jumping tiles.
struct KIVJumpTiles3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, unsigned jumps,
                                          float amplitude);
};
/// Rows sliding apart.
struct KIVSplitRows {
    static engine::ActionInterval* create(float duration, unsigned rows);
};
/// Columns sliding apart.
struct KIVSplitCols {
    static engine::ActionInterval* create(float duration, unsigned cols);
};
/// 3D lens over a centre.
struct KIVLens3D {
    static engine::ActionInterval* create(float duration, const engine::Size& gridSize, const engine::Vec2& position,
                                          float radius);
};
