// Which pictures a screen or a level will use, so they are decoded before it
// is shown (off the render thread, see TextureCache::preload).
//
// The lists come from the asset list shipped with the pictures
// ("manifest.txt"): its sections are titled by screen ("Home screen", "Level
// map", ...) and by level ("Level 7 (tower)"); a section's particle lists
// bring their pictures too. A level also uses the shared
// parts, the mouse, the pause screen and the level-complete panel. Without
// the list (a picture folder of one's own) nothing is preloaded and pictures
// load when first used, as before.
#pragma once

#include <string>
#include <vector>

namespace Preload {

/// The pictures of the asset list's sections whose titles begin with one of
/// `sections` (a title "Level 1" matches "Level 1" and "Level 1 (x)", not
/// "Level 12").
std::vector<std::string> picturesOf(const std::vector<std::string>& sections);

/// The pictures level n uses.
std::vector<std::string> picturesOfLevel(int n);

/// Starts decoding the small screens' pictures (splash, home, map, pause, panel).
void screens();
/// Starts decoding level n's pictures.
void level(int n);

}  // namespace Preload
