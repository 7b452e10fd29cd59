// The "+N seconds" feedback of a level: three labels and a particle burst.
//
// Every level builds one at set-up from its BonusValues (LevelConfig.h). All
// three labels stand hidden at the level's start point with the same text;
// only the first is ever raised (level 4 raises the third), the other two
// stay hidden. Each time the level grants extra time, play() restarts the
// burst and raises the first label from P to Q; a new bonus during the rise
// starts it again from P.
//
// Ownership: the labels and the particle system are children of the level
// layer and, besides, owned here, so they live as long as the level does.
#pragma once

#include <string>

#include "LevelConfig.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"

/// A particle system that only bursts when asked.
class BurstParticle {
public:
    /// Reads the system from file, scales it by scale, places it at (window
    /// points), stops it at once and adds it to parent at z.
    void build(engine::Node* parent, const char* file, engine::Vec2 at, float scale, int z);
    /// Stops the system and resets it, so it bursts again from the start
    /// where it stands. Harmless before build.
    void restart();
    engine::ParticleSystem* system() const { return m_system.get(); }

private:
    engine::RefPtr<engine::ParticleSystem> m_system;  // owned; also a child of the parent
};

class BonusLabel {
public:
    /// Builds the three labels at values.labelsAt, hidden, with the creation
    /// text and then the text of the device language, and the burst at
    /// values.particleAt; all children of level. Keeps a copy of values.
    void build(engine::Node* level, const BonusValues& values);

    /// Sets text on all three labels.
    void setText(const std::string& text);

    /// The bonus feedback: restarts the burst and raises the first label
    /// along the configured path (riseFrom to riseTo).
    void play();

    /// Raises label index along the configured path, without the burst.
    void riseAlongPath(int index = 0);

    /// Raises label index (0..2) from `from` to `to`, window points: hide,
    /// put it at from at half of s, show, grow to its own scale while moving
    /// to `to` in riseSeconds, hold for holdSeconds, then hide (unless the
    /// values keep it shown). Stops what the label was doing first, so a new
    /// rise restarts it. Does not touch the burst.
    void rise(int index, engine::Vec2 from, engine::Vec2 to);

    /// Label 0..2, or nullptr for another index or before build.
    engine::Label* label(int index) const;
    BurstParticle& burst() { return m_burst; }

private:
    BonusValues m_values;
    engine::RefPtr<engine::Label> m_labels[3];  // owned; also children of the level
    BurstParticle m_burst;
};
