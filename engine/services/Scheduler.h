// Selectors called every frame, at intervals, or once after a delay.
//
// Rules:
// - A timed selector first fires one interval (or its delay) after it was
//   scheduled; delay 0 means the next frame. Time is kept in double and
//   compared with a small tolerance, so 60 steps of 1/60 s reach 1 s.
// - The remainder carries over; a selector is called at most once a frame and
//   receives the time since its last call (or since it was scheduled).
// - Scheduling a selector that is already scheduled changes nothing.
// - A selector may unschedule itself, schedule others and remove nodes while
//   it runs; selectors scheduled during a tick first run in the next frame.
// - A node's selectors do not run while the node is not running or paused.
// - Per-frame updates run first, then timed selectors, each in the order
//   they were scheduled.
// - Entries are indexed by their target (and by the clock they keep), and
//   removed entries are only marked: the lists are compacted after each tick
//   or once the dead outnumber the live, so a node's clean-up costs the same
//   however many selectors the scene holds.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Selectors.h"

namespace engine {

class Node;

class Scheduler {
public:
    static Scheduler& instance();

    /// Tolerance of the elapsed-time comparison, seconds.
    static constexpr double kTimeTolerance = 1e-6;

    void schedule(Ref* target, SelSchedule sel, float interval, unsigned repeat, float delay);
    /// Like schedule(), but the selector keeps clock's time: it stands still
    /// while clock is paused or not running, and unscheduleAllForTarget(clock)
    /// removes it as well as unscheduleAllForTarget(target). A part of a
    /// bigger thing (a level's mouse) times its follow-ups on the thing's clock
    /// this way. A null clock is the target itself.
    void schedule(Ref* target, SelSchedule sel, float interval, unsigned repeat, float delay, Node* clock);
    void unschedule(Ref* target, SelSchedule sel);
    bool isScheduled(const Ref* target, SelSchedule sel) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void unscheduleAllForTarget(const Ref* target);
    /// Removes every selector of every target (tests, shutdown).
    void unscheduleAll();
    /// Advances every selector by dt seconds.
    void update(float dt);
    std::size_t timerCount() const;
    /// Per-frame updates scheduled and not removed.
    std::size_t updateCount() const;

private:
    struct Entry {
        Ref* target = nullptr;
        Node* node = nullptr;  // the target as a node, or its clock: for the paused test
        const Ref* clock = nullptr;  // set when the entry keeps another node's time
        SelSchedule sel = nullptr;
        double interval = 0, delay = 0;
        unsigned repeat = 0;
        unsigned executed = 0;
        double elapsed = 0, sinceLast = 0;
        bool useDelay = true;
        bool removed = false;
    };
    using Index = std::unordered_map<const Ref*, std::vector<Entry*>>;
    Entry* findTimer(const Ref* target, SelSchedule sel) const;
    void removeTimer(Entry* e);
    void removeUpdate(Entry* e);
    static void unindex(Index& index, const Ref* key, const Entry* e);
    void compact(bool always);
    bool paused(const Entry& e) const;

    std::vector<std::unique_ptr<Entry>> m_updates;
    std::vector<std::unique_ptr<Entry>> m_timers;
    Index m_timersOf;  // live timers by target
    Index m_timersOn;  // live timers by the other node whose time they keep
    std::unordered_map<const Ref*, Entry*> m_updateOf;  // live update by target
    std::size_t m_deadTimers = 0, m_deadUpdates = 0;
    int m_tickDepth = 0;
};

}  // namespace engine
