/*
 * Builds menus by one path: arrays are first turned into item vectors, then createWithItems hands
 * them to kivmenu::make.
 */
#include "KIVMoveMenu.h"

using namespace engine;

KIVMoveMenu* KIVMoveMenu::create() { return createWithItems({}); }

KIVMoveMenu* KIVMoveMenu::createWithArray(const Array* items) { return createWithItems(kivmenu::itemsOf(items)); }

KIVMoveMenu* KIVMoveMenu::createWithItems(const std::vector<MenuItem*>& items) {
    return kivmenu::make<KIVMoveMenu>(items);
}

KIVMoveMenu::~KIVMoveMenu() = default;
