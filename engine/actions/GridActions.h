// Grid effects: timed distortions of a node's picture (waves, ripples,
// shuffled or fading tiles, split rows...).
//
// Headless there is no grid: each effect is an ActionInterval that takes its
// time and publishes what it is doing as a GridEffectState (kind, parameters
// and progress 0..1). A drawing backend may read GridAction::effectOn(node)
// to approximate it. The effect lasts while its action runs: when the action
// ends or is stopped, effectOn no longer reports it and the node draws
// plainly again.
//
// Every create() returns an autoreleased action; durations are seconds and
// grid sizes are tiles across and up.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class GridEffectKind {
    Shaky3D,
    Waves3D,
    FlipX3D,
    FlipY3D,
    Ripple3D,
    Liquid,
    Waves,
    Twirl,
    ShakyTiles3D,
    ShatteredTiles3D,
    ShuffleTiles,
    FadeOutTRTiles,
    FadeOutBLTiles,
    FadeOutUpTiles,
    FadeOutDownTiles,
    TurnOffTiles,
    WavesTiles3D,
    JumpTiles3D,
    SplitRows,
    SplitCols,
    Lens3D,
    PageTurn3D,
};

/// The class name of a kind ("Shaky3D"), for tree dumps and logs.
const char* gridEffectKindName(GridEffectKind kind);

/// What a running grid effect does. Only the fields its kind names are used.
struct GridEffectState {
    GridEffectKind kind = GridEffectKind::Shaky3D;
    Size gridSize{1, 1};   // tiles across and up
    float progress = 0;    // 0..1 of the effect's duration
    Vec2 position;         // centre of Ripple3D, Twirl, Lens3D (points)
    float radius = 0;      // Ripple3D, Lens3D (points)
    float amplitude = 0;   // Waves3D, Ripple3D, Liquid, Waves, Twirl, WavesTiles3D, JumpTiles3D
    int range = 0;         // Shaky3D, ShakyTiles3D, ShatteredTiles3D (points)
    bool zAxis = false;    // shakeZ / shatterZ
    unsigned count = 0;    // waves, twirls, jumps, rows or columns
    bool horizontal = false, vertical = false;  // Waves
    unsigned seed = 0;     // ShuffleTiles, TurnOffTiles
};

/// Base of every grid effect.
class GridAction : public ActionInterval {
public:
    /// The state of the grid effect started last among those running on
    /// node; nullptr when none runs.
    static const GridEffectState* effectOn(const Node* node);

    ~GridAction() override;
    bool initWithState(float duration, const GridEffectState& state);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    GridAction* clone() const override;
    const GridEffectState& state() const { return m_state; }

protected:
    GridEffectState m_state;
};

/// Each grid-effect class only names a kind and its create() parameters.
/// clone() makes a Derived (typed as GridAction: Derived is incomplete here).
template <class Derived>
class GridEffect : public GridAction {
public:
    GridAction* clone() const override {
        auto* a = new Derived();
        a->initWithState(m_duration, m_state);
        a->autorelease();
        return a;
    }

protected:
    static Derived* make(float duration, const GridEffectState& state) {
        auto* a = new Derived();
        a->initWithState(duration, state);
        a->autorelease();
        return a;
    }
};

class Shaky3D : public GridEffect<Shaky3D> {
public:
    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
};

class Waves3D : public GridEffect<Waves3D> {
public:
    static Waves3D* create(float duration, const Size& gridSize, unsigned waves, float amplitude);
};

class FlipX3D : public GridEffect<FlipX3D> {
public:
    static FlipX3D* create(float duration);
};

class FlipY3D : public GridEffect<FlipY3D> {
public:
    static FlipY3D* create(float duration);
};

class Ripple3D : public GridEffect<Ripple3D> {
public:
    static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius,
                            unsigned waves, float amplitude);
};

class Liquid : public GridEffect<Liquid> {
public:
    static Liquid* create(float duration, const Size& gridSize, unsigned waves, float amplitude);
};

class Waves : public GridEffect<Waves> {
public:
    static Waves* create(float duration, const Size& gridSize, unsigned waves, float amplitude,
                         bool horizontal, bool vertical);
};

class Twirl : public GridEffect<Twirl> {
public:
    static Twirl* create(float duration, const Size& gridSize, const Vec2& position, unsigned twirls,
                         float amplitude);
};

class ShakyTiles3D : public GridEffect<ShakyTiles3D> {
public:
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
};

class ShatteredTiles3D : public GridEffect<ShatteredTiles3D> {
public:
    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);
};

class ShuffleTiles : public GridEffect<ShuffleTiles> {
public:
    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned seed);
};

class FadeOutTRTiles : public GridEffect<FadeOutTRTiles> {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
};

class FadeOutBLTiles : public GridEffect<FadeOutBLTiles> {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
};

class FadeOutUpTiles : public GridEffect<FadeOutUpTiles> {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
};

class FadeOutDownTiles : public GridEffect<FadeOutDownTiles> {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
};

class TurnOffTiles : public GridEffect<TurnOffTiles> {
public:
    /// Seed 0 by default: the same tiles go dark in the same order every run.
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned seed = 0);
};

class WavesTiles3D : public GridEffect<WavesTiles3D> {
public:
    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned waves, float amplitude);
};

class JumpTiles3D : public GridEffect<JumpTiles3D> {
public:
    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned jumps, float amplitude);
};

class SplitRows : public GridEffect<SplitRows> {
public:
    static SplitRows* create(float duration, unsigned rows);
};

class SplitCols : public GridEffect<SplitCols> {
public:
    static SplitCols* create(float duration, unsigned cols);
};

class Lens3D : public GridEffect<Lens3D> {
public:
    static Lens3D* create(float duration, const Size& gridSize, const Vec2& position, float radius);
};

class PageTurn3D : public GridEffect<PageTurn3D> {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
};

}  // namespace engine
