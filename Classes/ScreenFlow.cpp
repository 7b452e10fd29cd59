#include "ScreenFlow.h"

#include "engine/services/Log.h"

namespace ScreenFlow {

void openHomeFromSplash() { engine::log("SPLASH: the home screen is not built yet"); }

}  // namespace ScreenFlow
