#include "engine/services/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

Scheduler& Scheduler::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static Scheduler* s = new Scheduler();
    return *s;
}

Scheduler::Entry* Scheduler::findTimer(const Ref* target, SelSchedule sel) const {
    for (const auto& e : m_timers)
        if (!e->removed && e->target == target && e->sel == sel) return e.get();
    return nullptr;
}

void Scheduler::schedule(Ref* target, SelSchedule sel, float interval, unsigned repeat, float delay) {
    schedule(target, sel, interval, repeat, delay, nullptr);
}

void Scheduler::schedule(Ref* target, SelSchedule sel, float interval, unsigned repeat, float delay, Node* clock) {
    if (!target || !sel) return;
    if (findTimer(target, sel)) return;  // the pending one keeps its elapsed time
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->node = clock ? clock : dynamic_cast<Node*>(target);
    if (clock && clock != target) e->clock = clock;
    e->sel = sel;
    e->interval = std::max(0.f, interval);
    e->delay = std::max(0.f, delay);
    e->repeat = repeat;
    m_timers.push_back(std::move(e));
}

void Scheduler::unschedule(Ref* target, SelSchedule sel) {
    for (auto& e : m_timers)
        if (e->target == target && e->sel == sel) e->removed = true;
    compact();
}

bool Scheduler::isScheduled(const Ref* target, SelSchedule sel) const { return findTimer(target, sel) != nullptr; }

void Scheduler::scheduleUpdate(Node* target) {
    for (const auto& e : m_updates)
        if (!e->removed && e->target == target) return;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->node = target;
    m_updates.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : m_updates)
        if (e->target == target) e->removed = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (auto& e : m_timers)
        if (e->target == target || e->clock == target) e->removed = true;
    for (auto& e : m_updates)
        if (e->target == target) e->removed = true;
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& e : m_timers) e->removed = true;
    for (auto& e : m_updates) e->removed = true;
    compact();
}

std::size_t Scheduler::timerCount() const {
    return std::count_if(m_timers.begin(), m_timers.end(), [](const auto& e) { return !e->removed; });
}

bool Scheduler::paused(const Entry& e) const { return e.node && e.node->isSchedulerPaused(); }

void Scheduler::compact() {
    if (m_tickDepth > 0) return;  // entries are only marked while a tick walks them
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->removed; };
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), dead), m_timers.end());
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), dead), m_updates.end());
}

void Scheduler::update(float dt) {
    ++m_tickDepth;
    // Both counts are taken before anything runs: a selector scheduled by an
    // update of this frame first runs next frame, one interval from now.
    // Entries are boxed, so adding during the walk is safe.
    const std::size_t updates = m_updates.size();
    const std::size_t timers = m_timers.size();
    // Phase 1: per-frame updates.
    for (std::size_t i = 0; i < updates; ++i) {
        Entry* e = m_updates[i].get();
        if (e->removed || paused(*e)) continue;
        Node* n = e->node;
        n->retain();  // a node removed by its own update stays alive until it returns
        n->update(dt);
        n->release();
    }
    // Phase 2: timed selectors.
    for (std::size_t i = 0; i < timers; ++i) {
        Entry* e = m_timers[i].get();
        if (e->removed || paused(*e)) continue;
        e->elapsed += dt;
        e->sinceLast += dt;
        const double due = e->useDelay ? e->delay : e->interval;
        if (e->elapsed + kTimeTolerance < due) continue;
        e->elapsed = std::max(0.0, e->elapsed - due);
        e->useDelay = false;
        const float passed = static_cast<float>(e->sinceLast);
        e->sinceLast = 0;
        if (e->repeat != kRepeatForever && e->executed++ >= e->repeat) e->removed = true;
        Ref* target = e->target;
        SelSchedule sel = e->sel;
        target->retain();
        (target->*sel)(passed);
        target->release();
    }
    --m_tickDepth;
    compact();
}

}  // namespace engine
