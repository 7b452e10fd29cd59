/*
 * Builds button panels by one path: the factories end in createWithItems, which passes the items
 * to kivmenu::make, and create() is simply the empty list.
 */
#include "KIVMenuPanel.h"

#include "engine/services/TouchDispatcher.h"

using namespace engine;

namespace {
constexpr int kPanelTouchPriority = 0;
}

KIVMenuPanel* KIVMenuPanel::create() { return createWithItems({}); }

KIVMenuPanel* KIVMenuPanel::createWithArray(const Array* items) { return createWithItems(kivmenu::itemsOf(items)); }

KIVMenuPanel* KIVMenuPanel::createWithItems(const std::vector<MenuItem*>& items) {
    return kivmenu::make<KIVMenuPanel>(items);
}

void KIVMenuPanel::registerWithTouchDispatcher() {
    // The last argument is the swallow flag; with false, a touch claimed here still reaches the
    // delegates after this one.
    TouchDispatcher::instance().addTargetedDelegate(this, kPanelTouchPriority, false);
}

KIVMenuPanel::~KIVMenuPanel() = default;
