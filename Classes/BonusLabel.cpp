/*
 * Creates the bonus labels and burst of a level and animates them on demand. build must come
 * first: it copies the values, which every later rise reads for its path, scale and times. play
 * restarts the burst and goes through riseAlongPath to rise, which runs the whole show-and-hide
 * sequence on one label.
 */
#include "BonusLabel.h"

#include "KIVAction.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
// The rise starts at this share of s, whatever the label's own scale.
constexpr float kRiseStartScale = 0.5f;
}  // namespace

// --- BurstParticle ------------------------------------------------------------

void BurstParticle::build(Node* parent, const char* file, Vec2 at, float scale, int z) {
    m_system = ParticleSystem::create(file ? file : "");
    m_system->setScale(scale);
    m_system->setPosition(at);
    // Stopped before it joins the parent, so it does not burst until restart asks for it.
    m_system->stopSystem();
    if (parent) parent->addChild(m_system, z);
}

void BurstParticle::restart() {
    if (!m_system) return;
    m_system->stopSystem();
    m_system->resetSystem();
}

// --- BonusLabel ---------------------------------------------------------------

void BonusLabel::build(Node* level, const BonusValues& values) {
    m_values = values;
    const LocalText& created = values.text.creation;
    const char* text = created.text ? created.text : "";
    for (int i = 0; i < 3; ++i) {
        Label* label = Label::create(text, values.fonts[i] ? values.fonts[i] : "Debussy", values.fontSize);
        label->setScale(ref::s() * values.scales[i]);
        label->setPosition(ref::pt(values.labelsAt.x, values.labelsAt.y));
        label->setColor(values.colours[i]);
        label->setVisible(false);
        if (level) level->addChild(label, values.z[i]);
        m_labels[i] = label;
    }
    // The language's text replaces the creation text; if it is null, the labels keep the creation
    // text.
    const LocalText& local = values.text.forLanguage(currentLanguage());
    if (local.text) setText(local.text);

    m_burst.build(level, values.particleFile, ref::pt(values.particleAt.x, values.particleAt.y), ref::s(),
                  values.particleZ);
}

void BonusLabel::setText(const std::string& text) {
    for (auto& label : m_labels)
        if (label) label->setString(text);
}

void BonusLabel::play() {
    m_burst.restart();
    riseAlongPath(0);
}

void BonusLabel::riseAlongPath(int index) {
    rise(index, ref::pt(m_values.riseFrom.x, m_values.riseFrom.y), ref::pt(m_values.riseTo.x, m_values.riseTo.y));
}

void BonusLabel::rise(int index, Vec2 from, Vec2 to) {
    Label* label = this->label(index);
    if (!label) {
        logAssert("BONUS: no label %d to raise", index);
        return;
    }
    const float s = ref::s();
    // Growing and moving take the same time, so they end together. With a label scale of 0.8 the
    // size goes from 0.5 s to 0.8 s.
    FiniteTimeAction* grow = KIVSpawn::applySpawn(KIVScaleTo::applyScale(m_values.riseSeconds, s * m_values.scales[index]),
                                                  KIVMoveTo::applyMove(m_values.riseSeconds, to.x, to.y), nullptr);
    // The action list ends at the first null, so a null end closes it after the hold and the label
    // stays visible.
    FiniteTimeAction* end = m_values.hideAtEnd ? KIVHide::create() : nullptr;
    // Without this a rise still running would go on moving the label and could hide it in the
    // middle of the new one.
    label->stopAllActions();
    // The label is hidden while it returns to the start, so the jump back is not seen.
    label->runAction(KIVSequence::applySequence(KIVHide::create(), KIVMoveTo::applyMove(0, from.x, from.y),
                                                KIVScaleTo::applyScale(0, s * kRiseStartScale), KIVShow::create(),
                                                grow, KIVDelayTime::applyDelayTime(m_values.holdSeconds), end,
                                                nullptr));
}

Label* BonusLabel::label(int index) const {
    if (index < 0 || index >= 3) return nullptr;
    return m_labels[index].get();
}
