// Selectors on a node: members of the node taking the elapsed seconds.
#pragma once

#include "engine/core/Node.h"

class KIVTimer {
public:
    /// Every frame.
    static void KIVSchedule(engine::Node* n, engine::SelSchedule sel) { n->schedule(sel); }
    /// Every interval seconds without end, first one interval from now.
    static void KIVSchedule(engine::Node* n, engine::SelSchedule sel, float interval) { n->schedule(sel, interval); }
    static void KIVSchedule(engine::Node* n, engine::SelSchedule sel, float interval, unsigned repeat, float delay) {
        n->schedule(sel, interval, repeat, delay);
    }
    /// Once, delay seconds from now.
    static void KIVScheduleOnce(engine::Node* n, engine::SelSchedule sel, float delay) { n->scheduleOnce(sel, delay); }
    static void KIVUnschedule(engine::Node* n, engine::SelSchedule sel) { n->unschedule(sel); }
    static void KIVUnscheduleAllSelectors(engine::Node* n) { n->unscheduleAllSelectors(); }
    /// Freezes / resumes the node's own selectors and actions, not its children's.
    static void KIVPauseSchedulerAndActions(engine::Node* n) { n->pauseSchedulerAndActions(); }
    static void KIVResumeSchedulerAndActions(engine::Node* n) { n->resumeSchedulerAndActions(); }
    /// Calls the node's per-frame update once.
    static void KIVUpdate(engine::Node* n, float dt) { n->update(dt); }
    static void KIVScheduleUpdate(engine::Node* n) { n->scheduleUpdate(); }
    static void KIVUnscheduleUpdate(engine::Node* n) { n->unscheduleUpdate(); }
};
