/*
 * Turns engine arrays into plain item lists and builds menus from them, with createWithItems as
 * the single way into kivmenu::make.
 */
#include "KIVBeganMenu2.h"

#include "engine/core/Array.h"
#include "engine/base/Log.h"

using namespace engine;

namespace kivmenu {

std::vector<MenuItem*> itemsOf(const Array* items) {
    std::vector<MenuItem*> out;
    if (!items) return out;
    for (Ref* r : items->items()) {
        // A null entry fails the cast just as a foreign object does, so both are logged and the
        // remaining items keep their order.
        if (auto* item = dynamic_cast<MenuItem*>(r)) out.push_back(item);
        else logAssert("MENU: an array object that is no menu item was skipped");
    }
    return out;
}

}  // namespace kivmenu

KIVBeganMenu2* KIVBeganMenu2::create() { return createWithItems({}); }

KIVBeganMenu2* KIVBeganMenu2::createWithArray(const Array* items) {
    return createWithItems(kivmenu::itemsOf(items));
}

KIVBeganMenu2* KIVBeganMenu2::createWithItems(const std::vector<MenuItem*>& items) {
    return kivmenu::make<KIVBeganMenu2>(items);
}

KIVBeganMenu2::~KIVBeganMenu2() = default;
