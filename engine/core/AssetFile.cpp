#include "engine/core/AssetFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::vector<unsigned char>> readAssetFile(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return std::nullopt;
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace engine
