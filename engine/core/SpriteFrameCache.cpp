/*
 * Keeps sprite frames by name and fills the table from texture-atlas property lists. Loading runs
 * in steps: readList() parses and checks the file, the texture is chosen, then addFramesFrom() has
 * frameOf() turn each entry into a frame and stores it through addSpriteFrame(). All the atlas
 * frames of one list share a single texture.
 */
#include "engine/core/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/core/AssetFile.h"
#include "engine/base/PropertyList.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

// The cache is built on the first call and lives until the program ends.
SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        logAssert("SpriteFrameCache: null frame for '%s'", name.c_str());
        return;
    }
    // The table holds a reference, which keeps an autoreleased frame alive after the pool drops
    // its own.
    m_frames[name] = frame;
}

// The pointer is borrowed: a caller that keeps it past a removal or replacement needs its own
// reference.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f) logAssert("Invalid spriteFrameName: %s", name.c_str());
    return f;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }
void SpriteFrameCache::removeSpriteFrames() { m_frames.clear(); }

// --- texture atlas lists ---------------------------------------------------------

namespace {

// The numbers of "{x,y}" or "{{x,y},{w,h}}", in order.
std::vector<float> numbersIn(const std::string& text) {
    // "{{2,3},{-4,.5}}" gives 2, 3, -4, 0.5; braces, commas and spaces are skipped.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            out.push_back(std::strtof(p, &end));
            // strtof leaves end at p when nothing parses, as for a lone "-". Stepping one
            // character then prevents an endless loop, and the 0 it returned stays in the list.
            p = end > p ? end : p + 1;
        } else {
            ++p;
        }
    }
    return out;
}

Vec2 pointOf(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    // Text with fewer than two numbers gives a zero point; as a source size, that makes
    // createWithTexture() fall back to the rectangle's size.
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Rect rectOf(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

// Format 0 stores each number under its own key and has no rotation. Format 3 uses its own key
// names, and every other value takes the "frame" keys, where rotation is honoured for format 2
// only.
SpriteFrame* frameOf(const PlistValue& f, int format, Texture2D* texture) {
    if (format == 0) {
        Rect r(float(f.numberAt("x")), float(f.numberAt("y")), float(f.numberAt("width")), float(f.numberAt("height")));
        Vec2 offset(float(f.numberAt("offsetX")), float(f.numberAt("offsetY")));
        Size original(float(f.numberAt("originalWidth")), float(f.numberAt("originalHeight")));
        // The sign of the original size is dropped, since a negative side would fail the
        // positive-size test in createWithTexture().
        return SpriteFrame::createWithTexture(texture, r, false, offset, {std::abs(original.width), std::abs(original.height)});
    }
    if (format == 3) {
        Rect r = rectOf(f.textAt("textureRect"));
        Vec2 source = pointOf(f.textAt("spriteSourceSize"));
        return SpriteFrame::createWithTexture(texture, r, f.numberAt("textureRotated") != 0,
                                              pointOf(f.textAt("spriteOffset")), {source.x, source.y});
    }
    Rect r = rectOf(f.textAt("frame"));
    Vec2 source = pointOf(f.textAt("sourceSize"));
    return SpriteFrame::createWithTexture(texture, r, format == 2 && f.numberAt("rotated") != 0,
                                          pointOf(f.textAt("offset")), {source.x, source.y});
}

// Keeps the slash, so "ui/menu.plist" gives "ui/" and a file name can be appended directly; a bare
// name gives an empty string.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<PlistValue> readList(const std::string& plist) {
    std::optional<std::vector<unsigned char>> bytes = readAssetFile(plist);
    if (!bytes) {
        engine::log("SPRITEFRAMES: cannot load '%s' (file not found)", plist.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<PlistValue> root = parsePropertyList(*bytes, error);
    // Callers rely on this check: addFramesFrom() dereferences the "frames" entry without testing
    // it.
    if (!root || !root->find("frames")) {
        engine::log("SPRITEFRAMES: cannot load '%s' (%s)", plist.c_str(), root ? "no frames" : error.c_str());
        return std::nullopt;
    }
    return root;
}

void addFramesFrom(SpriteFrameCache& cache, const PlistValue& root, Texture2D* texture) {
    // A list without metadata is read as format 0.
    int format = 0;
    if (const PlistValue* meta = root.find("metadata")) format = int(meta->numberAt("format"));
    for (const auto& [name, f] : root.find("frames")->dict) {
        SpriteFrame* frame = frameOf(f, format, texture);
        cache.addSpriteFrame(frame, name);
        // An alias stores the same frame object under another name, not a copy.
        if (const PlistValue* aliases = f.find("aliases"))
            for (const PlistValue& alias : aliases->array) cache.addSpriteFrame(frame, alias.text);
    }
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::optional<PlistValue> root = readList(plist);
    if (!root) return false;
    std::string textureName;
    if (const PlistValue* meta = root->find("metadata")) {
        textureName = meta->textAt("realTextureFileName");
        if (textureName.empty()) textureName = meta->textAt("textureFileName");
    }
    // For "ui/menu.plist", no name in the metadata gives "ui/menu.png", which already holds the
    // directory; a named "a.png" needs it added and becomes "ui/a.png".
    if (textureName.empty()) {
        const auto dot = plist.find_last_of('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    } else {
        textureName = directoryOf(plist) + textureName;
    }
    addFramesFrom(*this, *root, TextureCache::instance().addImage(textureName));
    return true;
}

// Here the metadata supplies only the format; any texture name in it is ignored.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::optional<PlistValue> root = readList(plist);
    if (!root) return false;
    addFramesFrom(*this, *root, texture);
    return true;
}

}  // namespace engine
