/*
 * Puts a panel, a turning cheese and a label on a layer, then fills the label in a separate step.
 * The sum is read from Settings at each showTotal call, so a count stored just before that call is
 * included.
 */
#include "CheeseCounter.h"

#include <cstdio>

#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "ReferenceFrame.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
constexpr float kFactor = 0.7f;          // of the per-axis scale
constexpr float kTurnDegrees = 80.f;     // one turn of the cheese
constexpr float kTurnSeconds = 0.2f;
constexpr float kTurnPause = 2.f;        // seconds between turns
}  // namespace

int CheeseCounter::totalCheeses() {
    Settings& settings = Settings::instance();
    int sum = 0;
    for (int level : kScoredLevels) sum += settings.getIntegerForKey(cheeseKey(level));
    return sum;
}

CheeseCounter CheeseCounter::add(Node* layer, int panelZ, int labelZ) {
    CheeseCounter c;
    const float sx = ref::sx(), sy = ref::sy();

    c.panel = KIVImage::imageAdd("Lc_Star_panel.png");
    c.panel->setPosition(ref::pt(923, 619));
    c.panel->setScale(kFactor * sx, kFactor * sy);
    layer->addChild(c.panel, panelZ);

    c.cheese = KIVImage::imageAdd("Main_Chees.png");
    c.cheese->setPosition(ref::pt(917, 656));
    c.cheese->setScale(kFactor * sx, kFactor * sy);
    layer->addChild(c.cheese, panelZ);
    // The pause comes first, so a cycle lasts 2 + 0.2 s. Each turn is relative and the angle
    // builds up: 80, 160, 240 degrees.
    c.cheese->runAction(KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVDelayTime::applyDelayTime(kTurnPause), KIVRotateBy::applyRotate(kTurnSeconds, kTurnDegrees), nullptr)));

    c.total = Label::create("", "Debussy", 40);
    c.total->setColor({255, 255, 255});
    c.total->setPosition(ref::pt(923, 606));
    // Set on both axes first, then the horizontal one again: the label ends
    // up 0.7·sy wide and 0.7·sx tall.
    c.total->setScale(kFactor * sx);
    // Must follow setScale, which writes both axes and would overwrite this value.
    c.total->setScaleX(kFactor * sy);
    layer->addChild(c.total, labelZ);
    return c;
}

void CheeseCounter::showTotal() const {
    // A default-constructed counter has no label until add() supplies one.
    if (!total) return;
    // Room for a 32-bit int: at most 11 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", totalCheeses());
    total->setString(text);
}
