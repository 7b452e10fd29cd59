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
    auto it = m_timersOf.find(target);
    if (it == m_timersOf.end()) return nullptr;
    for (Entry* e : it->second)
        if (e->sel == sel) return e;
    return nullptr;
}

void Scheduler::unindex(Index& index, const Ref* key, const Entry* e) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& list = it->second;
    list.erase(std::find(list.begin(), list.end(), e));
    if (list.empty()) index.erase(it);
}

void Scheduler::removeTimer(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    ++m_deadTimers;
    unindex(m_timersOf, e->target, e);
    if (e->clock) unindex(m_timersOn, e->clock, e);
}

void Scheduler::removeUpdate(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    ++m_deadUpdates;
    m_updateOf.erase(e->target);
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
    m_timersOf[target].push_back(e.get());
    if (e->clock) m_timersOn[e->clock].push_back(e.get());
    m_timers.push_back(std::move(e));
}

void Scheduler::unschedule(Ref* target, SelSchedule sel) {
    if (Entry* e = findTimer(target, sel)) removeTimer(e);
    compact(false);
}

bool Scheduler::isScheduled(const Ref* target, SelSchedule sel) const { return findTimer(target, sel) != nullptr; }

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || m_updateOf.count(target)) return;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->node = target;
    m_updateOf[target] = e.get();
    m_updates.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = m_updateOf.find(target);
    if (it != m_updateOf.end()) removeUpdate(it->second);
    compact(false);
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    // Each list is taken out whole; only the other index needs a search.
    auto mark = [this](Entry* e) {
        e->removed = true;
        ++m_deadTimers;
    };
    auto own = m_timersOf.find(target);
    if (own != m_timersOf.end()) {
        const std::vector<Entry*> doomed = std::move(own->second);
        m_timersOf.erase(own);
        for (Entry* e : doomed) {
            mark(e);
            if (e->clock) unindex(m_timersOn, e->clock, e);
        }
    }
    auto kept = m_timersOn.find(target);
    if (kept != m_timersOn.end()) {
        const std::vector<Entry*> doomed = std::move(kept->second);
        m_timersOn.erase(kept);
        for (Entry* e : doomed) {
            if (e->removed) continue;
            mark(e);
            unindex(m_timersOf, e->target, e);
        }
    }
    auto it = m_updateOf.find(target);
    if (it != m_updateOf.end()) removeUpdate(it->second);
    compact(false);
}

void Scheduler::unscheduleAll() {
    for (auto& e : m_timers) removeTimer(e.get());
    for (auto& e : m_updates) removeUpdate(e.get());
    compact(true);
}

std::size_t Scheduler::timerCount() const { return m_timers.size() - m_deadTimers; }
std::size_t Scheduler::updateCount() const { return m_updates.size() - m_deadUpdates; }

bool Scheduler::paused(const Entry& e) const { return e.node && e.node->isSchedulerPaused(); }

void Scheduler::compact(bool always) {
    if (m_tickDepth > 0) return;  // entries are only marked while a tick walks them
    // Outside a tick, only once the dead outnumber the live: one clean-up
    // must not walk every entry of the scene.
    auto worth = [always](std::size_t dead, std::size_t size) { return dead > 0 && (always || dead * 2 > size + 64); };
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->removed; };
    if (worth(m_deadTimers, m_timers.size())) {
        m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), dead), m_timers.end());
        m_deadTimers = 0;
    }
    if (worth(m_deadUpdates, m_updates.size())) {
        m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), dead), m_updates.end());
        m_deadUpdates = 0;
    }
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
        if (e->repeat != kRepeatForever && e->executed++ >= e->repeat) removeTimer(e);
        Ref* target = e->target;
        SelSchedule sel = e->sel;
        target->retain();
        (target->*sel)(passed);
        target->release();
    }
    --m_tickDepth;
    compact(true);  // once a frame
}

}  // namespace engine
