// Bar progress indicators whose picture follows the percentage.
//
// A KIVProgressTimerMulti is the engine's progress timer with states: each
// state shows its own picture while the percentage lies in its range, and a
// percentage outside the current state's range switches to the state that
// holds it. Nothing in the game builds one; the toolkit carries it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ProgressTimer.h"

/// One state of a KIVProgressTimerMulti: the picture shown while the
/// percentage lies in [from, to].
struct ProgressStates {
    float from = 0;
    float to = 100;
    std::string picture;
    int tag = 0;
};

class KIVProgressTimerMulti : public engine::ProgressTimer {
public:
    /// A bar-type timer showing the first state's picture (nullptr without states).
    static KIVProgressTimerMulti* create(const std::vector<ProgressStates>& states);
    bool initWithStates(const std::vector<ProgressStates>& states);
    const char* typeName() const override { return "KIVProgressTimerMulti"; }

    /// Adds a state after the others.
    void addState(const ProgressStates& state) { m_states.push_back(state); }
    /// Sets the percentage (clamped to 0..100); outside the current state's
    /// range the picture becomes that of the first state holding it. No state
    /// holds it: the picture stays.
    void applyPercentage(float percentage);
    /// The state shown now.
    const ProgressStates& fetchState() const { return m_states[m_current]; }

private:
    static bool holds(const ProgressStates& s, float p) { return p >= s.from && p <= s.to; }

    std::vector<ProgressStates> m_states;
    std::size_t m_current = 0;
};

class KIVProgressBar {
public:
    /// A horizontal bar: one state of the picture over [from, to], bar type,
    /// midpoint (1, 0), change rate (1, 1), rotated 90°, at the percentage and
    /// position. Not added anywhere.
    static KIVProgressTimerMulti* addProgressBar(const std::string& picture, float from, float to,
                                                 float percentage, engine::Vec2 position);
};
