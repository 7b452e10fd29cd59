// Where the splash leads.
#pragma once

namespace ScreenFlow {
/// Splash → home screen, at once, no transition.
void openHomeFromSplash();
}  // namespace ScreenFlow
