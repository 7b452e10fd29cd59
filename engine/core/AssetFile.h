// Reading the game's asset files (pictures, property lists).
//
// NOTE: a stand-in until the file service lands: the name is read as a path,
// as given (absolute, or relative to the working folder). Every asset read of
// the texture cache, the sprite-frame cache and the particle system goes
// through this one function, so switching to the file service's search paths
// is a change here only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The whole file's bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::vector<unsigned char>> readAssetFile(const std::string& name);

}  // namespace engine
