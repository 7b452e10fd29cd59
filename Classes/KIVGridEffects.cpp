/*
 * Forwards each request for a grid effect to the engine class of the same name without the KIV
 * prefix, with the arguments unchanged and in the same order. The using directive is what lets
 * those short names resolve to the engine's classes. The functions share no state and may be
 * called in any order. Results come back as ActionInterval, so callers can combine them with other
 * interval actions but see nothing specific to the effect.
 */
#include "KIVGridEffects.h"

using namespace engine;

ActionInterval* KIVShaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return Shaky3D::create(duration, gridSize, range, shakeZ);
}

ActionInterval* KIVWaves3D::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return Waves3D::create(duration, gridSize, waves, amplitude);
}

ActionInterval* KIVFlipX3D::create(float duration) {
    return FlipX3D::create(duration);
}

ActionInterval* KIVFlipY3D::create(float duration) {
    return FlipY3D::create(duration);
}

// The last three parameters are all numbers that convert into one another, so swapped arguments
// still compile: a radius of 2.5 landing in the waves slot would be cut to 2.
ActionInterval* KIVRipple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius,
                                    unsigned waves, float amplitude) {
    return Ripple3D::create(duration, gridSize, position, radius, waves, amplitude);
}

ActionInterval* KIVLiquid::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return Liquid::create(duration, gridSize, waves, amplitude);
}

// The two flags switch the directions separately, horizontal first; both are plain bools, so the
// compiler does not notice a swap.
ActionInterval* KIVWaves::create(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                                 bool vertical) {
    return Waves::create(duration, gridSize, waves, amplitude, horizontal, vertical);
}

ActionInterval* KIVTwirl::create(float duration, const Size& gridSize, const Vec2& position, unsigned twirls,
                                 float amplitude) {
    return Twirl::create(duration, gridSize, position, twirls, amplitude);
}

// The parameter list equals that of KIVShaky3D, so exchanging one wrapper for the other compiles
// without a warning and changes the effect.
ActionInterval* KIVShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return ShakyTiles3D::create(duration, gridSize, range, shakeZ);
}

ActionInterval* KIVShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    return ShatteredTiles3D::create(duration, gridSize, range, shatterZ);
}

// Unlike KIVTurnOffTiles, this one has no default seed, so the caller has to choose one.
ActionInterval* KIVShuffleTiles::create(float duration, const Size& gridSize, unsigned seed) {
    return ShuffleTiles::create(duration, gridSize, seed);
}

ActionInterval* KIVFadeOutTRTiles::create(float duration, const Size& gridSize) {
    return FadeOutTRTiles::create(duration, gridSize);
}

ActionInterval* KIVFadeOutBLTiles::create(float duration, const Size& gridSize) {
    return FadeOutBLTiles::create(duration, gridSize);
}

ActionInterval* KIVFadeOutUpTiles::create(float duration, const Size& gridSize) {
    return FadeOutUpTiles::create(duration, gridSize);
}

ActionInterval* KIVFadeOutDownTiles::create(float duration, const Size& gridSize) {
    return FadeOutDownTiles::create(duration, gridSize);
}

// The default seed of 0 stands in the header alone, since C++ does not allow a default argument to
// be repeated in the definition.
ActionInterval* KIVTurnOffTiles::create(float duration, const Size& gridSize, unsigned seed) {
    return TurnOffTiles::create(duration, gridSize, seed);
}

ActionInterval* KIVWavesTiles3D::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    return WavesTiles3D::create(duration, gridSize, waves, amplitude);
}

ActionInterval* KIVJumpTiles3D::create(float duration, const Size& gridSize, unsigned jumps, float amplitude) {
    return JumpTiles3D::create(duration, gridSize, jumps, amplitude);
}

// This and KIVSplitCols take a count of strips in place of a grid size. The count is unsigned, so
// a negative number would wrap to a huge one.
ActionInterval* KIVSplitRows::create(float duration, unsigned rows) {
    return SplitRows::create(duration, rows);
}

ActionInterval* KIVSplitCols::create(float duration, unsigned cols) {
    return SplitCols::create(duration, cols);
}

ActionInterval* KIVLens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    return Lens3D::create(duration, gridSize, position, radius);
}
