// Reading the game's asset files (pictures, property lists) through the file
// service's search folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The whole file's bytes, found through FileUtils' search folders; nullopt
/// when no folder holds it. A missing file logs nothing here, so the caller's
/// own line ("TEXTURE: cannot load ...") is the only one.
std::optional<std::vector<unsigned char>> readAssetFile(const std::string& name);

}  // namespace engine
