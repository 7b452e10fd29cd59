/*
 * Makes a new home scene and hands it to KIVNavigation to present.
 */
#include "ScreenFlow.h"

#include "HomeScreen.h"
#include "KIVNavigation.h"

namespace ScreenFlow {

void openHomeFromSplash() { KIVNavigation::presentView(HomeScreen::scene()); }

}  // namespace ScreenFlow
