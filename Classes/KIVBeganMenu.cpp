/*
 * Builds began-menus: the empty and array forms both end in createWithItems, which gives nullptr
 * when set-up fails.
 */
#include "KIVBeganMenu.h"

using namespace engine;

KIVBeganMenu* KIVBeganMenu::create() { return createWithItems({}); }

KIVBeganMenu* KIVBeganMenu::createWithArray(const Array* items) { return createWithItems(kivmenu::itemsOf(items)); }

KIVBeganMenu* KIVBeganMenu::createWithItems(const std::vector<MenuItem*>& items) {
    return kivmenu::make<KIVBeganMenu>(items);
}

KIVBeganMenu::~KIVBeganMenu() = default;
