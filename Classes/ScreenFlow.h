// Where the screens lead, in one place, so a screen that is not built yet
// costs one line here instead of a broken call.
#pragma once

namespace ScreenFlow {
/// Splash → home screen, at once.
void openHomeFromSplash();
}  // namespace ScreenFlow
