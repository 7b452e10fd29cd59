/*
 * Checks that a name is non-empty and found before reading it, so a miss returns nullopt quietly.
 */
#include "engine/core/AssetFile.h"

#include "engine/services/FileUtils.h"

namespace engine {

std::optional<std::vector<unsigned char>> readAssetFile(const std::string& name) {
    if (name.empty() || !FileUtils::instance().isFileExist(name)) return std::nullopt;
    return FileUtils::instance().getFileData(name);
}

}  // namespace engine
