/*
 * Asks the texture cache to load pictures ahead of use, for the general screens or for one level.
 * What belongs together is read from manifest.txt, parsed once on first use into sections keyed by
 * title. A request is a list of title prefixes; the matching sections' pictures go to the cache by
 * name, and their particle lists go with a callback that gets the picture out of the list.
 */
#include "Preload.h"

#include <map>
#include <optional>
#include <sstream>

#include "engine/core/AssetFile.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/TextureCache.h"

namespace Preload {
namespace {

// Per section: its pictures and its particle lists.
struct Section {
    std::vector<std::string> pictures, particles;
};
using Sections = std::map<std::string, Section>;

// A title is the comment line between two rules of dashes.
Sections readSections() {
    Sections out;
    std::optional<std::vector<unsigned char>> bytes = engine::readAssetFile("manifest.txt");
    // Without a manifest there are no sections, so preloading does nothing; sections() keeps that
    // empty result and does not try again.
    if (!bytes) return out;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line, title, candidate;
    bool afterRule = false;
    while (std::getline(in, line)) {
        if (line.rfind("# ----", 0) == 0) {
            if (!candidate.empty()) title = candidate;
            candidate.clear();
            afterRule = true;
            continue;
        }
        // A comment right after a rule is only a candidate: it becomes the title if the very next
        // line is another rule, and is forgotten otherwise.
        candidate = afterRule && line.rfind("# ", 0) == 0 ? line.substr(2) : std::string();
        afterRule = false;
        if (title.empty()) continue;
        if (line.rfind("plist ", 0) == 0) {
            const std::size_t end = line.find_last_not_of(" \t\r");
            // For "plist a.plist", end is 12 and the name is the 7 characters from index 6. A line
            // with no name has end at 4 and is skipped.
            if (end > 5) out[title].particles.push_back(line.substr(6, end - 5));
            continue;
        }
        if (line.rfind("image ", 0) != 0) continue;
        // "image <name> <w> <h>": the name may hold spaces.
        std::string rest = line.substr(6);
        // Cuts height, then width, off the right: "big door.png 64 32" becomes "big door.png 64",
        // then "big door.png". With a field missing the rest ends up empty and the line is
        // skipped.
        for (int field = 0; field < 2; ++field) {
            const std::size_t end = rest.find_last_not_of(" \t");
            const std::size_t cut = end == std::string::npos ? std::string::npos : rest.find_last_of(" \t", end);
            rest = cut == std::string::npos ? std::string() : rest.substr(0, cut);
        }
        const std::size_t end = rest.find_last_not_of(" \t");
        if (end != std::string::npos) out[title].pictures.push_back(rest.substr(0, end + 1));
    }
    return out;
}

const Sections& sections() {
    static const Sections s = readSections();
    return s;
}

// The character after the prefix must end the word, so "Level 1" matches "Level 1: Start" but not
// "Level 12".
bool titled(const std::string& title, const std::string& prefix) {
    if (title.compare(0, prefix.size(), prefix) != 0) return false;
    return title.size() == prefix.size() || title[prefix.size()] == ' ' || title[prefix.size()] == ':';
}

std::vector<const Section*> sectionsOf(const std::vector<std::string>& wanted) {
    std::vector<const Section*> out;
    for (const auto& [title, section] : sections())
        for (const std::string& w : wanted)
            if (titled(title, w)) {
                // A section is taken once even if several prefixes match it, and the result
                // follows the map's title order, not the order of the request.
                out.push_back(&section);
                break;
            }
    return out;
}

std::vector<std::string> levelSections(int n) {
    return {"Level " + std::to_string(n), "Shared", "Mouse character", "Two-player", "Pause screen",
            "Level-complete panel"};
}

const std::vector<std::string> kScreens = {"Splash",       "Home screen",          "Level map",
                                           "Pause screen", "Level-complete panel", "Shared"};

void start(const std::vector<std::string>& wanted) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (const Section* s : sectionsOf(wanted)) {
        cache.preload(s->pictures);
        for (const std::string& plist : s->particles)
            cache.preloadFrom(plist, [plist](std::string& key, std::vector<unsigned char>& bytes) {
                return engine::particlePictureOf(plist, key, bytes);
            });
    }
}

}  // namespace

std::vector<std::string> picturesOf(const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const Section* s : sectionsOf(wanted)) out.insert(out.end(), s->pictures.begin(), s->pictures.end());
    return out;
}

std::vector<std::string> picturesOfLevel(int n) { return picturesOf(levelSections(n)); }

void screens() { start(kScreens); }

void level(int n) { start(levelSections(n)); }

}  // namespace Preload
