/*
 * Runs timed grid effects that draw nothing themselves and only publish a GridEffectState for
 * others to read. A create() fills in the fields its kind uses and hands the state to make(),
 * which builds the action. Starting the action adds it to a list shared by the whole process,
 * update() moves its progress, and stopping or destroying it takes it off again. effectOn()
 * searches that list by target, so an effect can be found only between its start and its stop. The
 * list has no lock, so these calls belong on one thread.
 */
#include "engine/actions/GridActions.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/actions/ActionSupport.h"

namespace engine {

namespace {

// Grid effects that are running, oldest first. An effect is listed from its
// start until it stops or is destroyed, whichever comes first. Never freed,
// so effects destroyed during shutdown still find it.
std::vector<GridAction*>& running() {
    static auto* list = new std::vector<GridAction*>();
    return *list;
}

// Does nothing when the action is not listed, so stop() followed by the destructor, or a
// destructor without any start, is harmless.
void unlist(GridAction* a) {
    auto& list = running();
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
}

// Fields other than kind and grid size keep the defaults of GridEffectState; each create() then
// sets just those its effect needs.
GridEffectState stateOf(GridEffectKind kind, const Size& gridSize) {
    GridEffectState s;
    s.kind = kind;
    s.gridSize = gridSize;
    return s;
}

}  // namespace

const char* gridEffectKindName(GridEffectKind kind) {
    // Indexed by the enum's value, so the order must match GridEffectKind exactly; a kind added
    // there needs its name at the same place here.
    static const char* const kNames[] = {
        "Shaky3D",        "Waves3D",        "FlipX3D",          "FlipY3D",      "Ripple3D",
        "Liquid",         "Waves",          "Twirl",            "ShakyTiles3D", "ShatteredTiles3D",
        "ShuffleTiles",   "FadeOutTRTiles", "FadeOutBLTiles",   "FadeOutUpTiles",
        "FadeOutDownTiles", "TurnOffTiles", "WavesTiles3D",     "JumpTiles3D",  "SplitRows",
        "SplitCols",      "Lens3D",         "PageTurn3D",
    };
    const auto i = static_cast<std::size_t>(kind);
    // A value past the table, such as one cast from a bad integer, gives "?" instead of reading
    // out of bounds.
    return i < std::size(kNames) ? kNames[i] : "?";
}

// --- GridAction ----------------------------------------------------------------

const GridEffectState* GridAction::effectOn(const Node* node) {
    // Searches from the newest end, so with two effects on one node the one started later wins,
    // and the earlier one shows again once that stops. The pointer leads into the action itself:
    // its progress changes as the action runs, and it must not be kept beyond the action's life.
    const auto& list = running();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->getTarget() == node) return &(*it)->m_state;
    return nullptr;
}

// Covers an action destroyed without stop(), which would otherwise leave a dangling pointer in the
// list for effectOn() to follow.
GridAction::~GridAction() { unlist(this); }

bool GridAction::initWithState(float duration, const GridEffectState& state) {
    ActionInterval::initWithDuration(duration);
    m_state = state;
    // The state may come from an effect already under way, as in clone(), so the copied progress
    // is dropped and the new action begins at 0.
    m_state.progress = 0;
    return true;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_state.progress = 0;
    // Removing before adding keeps a restarted action from being listed twice and moves it to the
    // newest place, ahead of effects begun in between.
    unlist(this);
    running().push_back(this);
}

void GridAction::stop() {
    // Leaves the list before the base class stops, so effectOn() cannot report an effect that is
    // being torn down.
    unlist(this);
    ActionInterval::stop();
}

// Keeps the published progress within 0..1 even if t overshoots: 1.1 is stored as 1, and -0.1 as
// 0.
void GridAction::update(float t) { m_state.progress = std::clamp(t, 0.f, 1.f); }

GridAction* GridAction::clone() const {
    // Gives a plain GridAction carrying the same kind and parameters; the concrete effects get
    // their own type back through GridEffect's override.
    auto* a = new GridAction();
    a->initWithState(m_duration, m_state);
    return detail::autoreleased(a);
}

// --- kinds ---------------------------------------------------------------------

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    GridEffectState s = stateOf(GridEffectKind::Shaky3D, gridSize);
    s.range = range;
    s.zAxis = shakeZ;
    return make(duration, s);
}

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    GridEffectState s = stateOf(GridEffectKind::Waves3D, gridSize);
    s.count = waves;
    s.amplitude = amplitude;
    return make(duration, s);
}

// The flips take no grid size: the whole picture is a single 1×1 tile.
FlipX3D* FlipX3D::create(float duration) { return make(duration, stateOf(GridEffectKind::FlipX3D, {1, 1})); }
FlipY3D* FlipY3D::create(float duration) { return make(duration, stateOf(GridEffectKind::FlipY3D, {1, 1})); }

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius,
                           unsigned waves, float amplitude) {
    GridEffectState s = stateOf(GridEffectKind::Ripple3D, gridSize);
    s.position = position;
    s.radius = radius;
    s.count = waves;
    s.amplitude = amplitude;
    return make(duration, s);
}

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    GridEffectState s = stateOf(GridEffectKind::Liquid, gridSize);
    s.count = waves;
    s.amplitude = amplitude;
    return make(duration, s);
}

Waves* Waves::create(float duration, const Size& gridSize, unsigned waves, float amplitude, bool horizontal,
                     bool vertical) {
    GridEffectState s = stateOf(GridEffectKind::Waves, gridSize);
    s.count = waves;
    s.amplitude = amplitude;
    s.horizontal = horizontal;
    s.vertical = vertical;
    return make(duration, s);
}

Twirl* Twirl::create(float duration, const Size& gridSize, const Vec2& position, unsigned twirls,
                     float amplitude) {
    GridEffectState s = stateOf(GridEffectKind::Twirl, gridSize);
    s.position = position;
    s.count = twirls;
    s.amplitude = amplitude;
    return make(duration, s);
}

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    GridEffectState s = stateOf(GridEffectKind::ShakyTiles3D, gridSize);
    s.range = range;
    s.zAxis = shakeZ;
    return make(duration, s);
}

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    GridEffectState s = stateOf(GridEffectKind::ShatteredTiles3D, gridSize);
    s.range = range;
    s.zAxis = shatterZ;
    return make(duration, s);
}

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned seed) {
    GridEffectState s = stateOf(GridEffectKind::ShuffleTiles, gridSize);
    // The seed travels in the state, so a clone gets the same one as its original.
    s.seed = seed;
    return make(duration, s);
}

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    return make(duration, stateOf(GridEffectKind::FadeOutTRTiles, gridSize));
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    return make(duration, stateOf(GridEffectKind::FadeOutBLTiles, gridSize));
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    return make(duration, stateOf(GridEffectKind::FadeOutUpTiles, gridSize));
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    return make(duration, stateOf(GridEffectKind::FadeOutDownTiles, gridSize));
}

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned seed) {
    GridEffectState s = stateOf(GridEffectKind::TurnOffTiles, gridSize);
    s.seed = seed;
    return make(duration, s);
}

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    GridEffectState s = stateOf(GridEffectKind::WavesTiles3D, gridSize);
    s.count = waves;
    s.amplitude = amplitude;
    return make(duration, s);
}

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned jumps, float amplitude) {
    GridEffectState s = stateOf(GridEffectKind::JumpTiles3D, gridSize);
    s.count = jumps;
    s.amplitude = amplitude;
    return make(duration, s);
}

SplitRows* SplitRows::create(float duration, unsigned rows) {
    // The grid follows from the row count: 5 rows give a grid 1 tile across and 5 up, with count
    // also 5. The cast is there because Size holds floats and braces refuse a narrowing
    // conversion.
    GridEffectState s = stateOf(GridEffectKind::SplitRows, {1, static_cast<float>(rows)});
    s.count = rows;
    return make(duration, s);
}

SplitCols* SplitCols::create(float duration, unsigned cols) {
    // The mirror case of SplitRows: 4 columns give a grid 4 across and 1 up.
    GridEffectState s = stateOf(GridEffectKind::SplitCols, {static_cast<float>(cols), 1});
    s.count = cols;
    return make(duration, s);
}

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    GridEffectState s = stateOf(GridEffectKind::Lens3D, gridSize);
    s.position = position;
    s.radius = radius;
    return make(duration, s);
}

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    return make(duration, stateOf(GridEffectKind::PageTurn3D, gridSize));
}

}  // namespace engine
