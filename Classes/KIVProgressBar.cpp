/*
 * Runs a progress timer whose picture depends on which state's range holds the percentage.
 * Creation shows the first state, and applyPercentage then moves the fill and swaps the sprite
 * when needed.
 */
#include "KIVProgressBar.h"

#include "engine/base/Log.h"

using namespace engine;

KIVProgressTimerMulti* KIVProgressTimerMulti::create(const std::vector<ProgressStates>& states) {
    auto* timer = new KIVProgressTimerMulti();
    if (!timer->initWithStates(states)) {
        // Not yet in the autorelease pool, so a failed timer is deleted directly.
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool KIVProgressTimerMulti::initWithStates(const std::vector<ProgressStates>& states) {
    // Must come before states.front(), which is undefined on an empty vector; it also keeps
    // m_states[m_current] valid later.
    if (states.empty()) {
        logAssert("PROGRESS: a multi-state bar needs at least one state");
        return false;
    }
    if (!initWithSprite(Sprite::create(states.front().picture))) return false;
    m_states = states;
    m_current = 0;
    setType(ProgressTimerType::Bar);
    return true;
}

void KIVProgressTimerMulti::applyPercentage(float percentage) {
    setPercentage(percentage);
    // Reads the value back because the setter clamps it: 120 is matched against the ranges as 100.
    const float p = getPercentage();
    // The current state wins where ranges meet. With [0,50] and [50,100], rising to 50 keeps the
    // first picture and falling to 50 keeps the second.
    if (holds(m_states[m_current], p)) return;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (!holds(m_states[i], p)) continue;
        m_current = i;
        setSprite(Sprite::create(m_states[i].picture));
        return;
    }
}

KIVProgressTimerMulti* KIVProgressBar::addProgressBar(const std::string& picture, float from, float to,
                                                      float percentage, Vec2 position) {
    KIVProgressTimerMulti* bar = KIVProgressTimerMulti::create({ProgressStates{from, to, picture, 0}});
    if (!bar) return nullptr;
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({1, 1});
    bar->setRotation(90);
    bar->applyPercentage(percentage);
    bar->setPosition(position);
    return bar;
}
