/*
 * Walks a node tree recursively and writes it as JSON text. One string stream is passed down the
 * whole recursion, and each node appends its fields without a trailing line break, so the caller
 * places commas and newlines. The running scene is wrapped with the director's frame count and
 * time, and the finished text is written to disk in one call.
 */
#include "app/TreeDump.h"

#include "engine/services/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Label.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/services/Director.h"
#include "engine/services/Transition.h"

namespace host {
namespace {

// Up to three decimals, no trailing zeros: 240, 0.469, -12.5.
std::string num(double v) {
    // JSON has no notation for infinity or NaN, so such values become null.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // "%.3f" puts a point in every finite number, so stripping zeros stops there at the latest:
    // "240.000" becomes "240." and then "240", not "24".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 prints as "-0.000" and is trimmed to "-0"; it is written as
    // plain 0.
    if (s == "-0") s = "0";
    return s;
}

std::string pair(double a, double b) { return "[" + num(a) + ", " + num(b) + "]"; }

// The picture file a node shows, where it has one.
std::string pictureOf(const engine::Node* n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(n)) return s->textureFileName();
    // A menu item without a normal image, or with one that is not a sprite, falls through to the
    // empty result, and dump() then leaves the field out.
    if (auto* item = dynamic_cast<const engine::MenuItemSprite*>(n))
        if (auto* normal = dynamic_cast<const engine::Sprite*>(item->getNormalImage())) return normal->textureFileName();
    return {};
}

// The result tells a label with empty text from a node that is no label: the first still gets a
// "text" field, the second gets none.
bool textOf(const engine::Node* n, std::string& text) {
    if (auto* l = dynamic_cast<const engine::Label*>(n)) {
        text = l->getString();
        return true;
    }
    return false;
}

void dump(const engine::Node* n, int depth, std::ostringstream& out) {
    const std::string pad(std::size_t(depth) * 2, ' ');
    const engine::Vec2 world = n->convertToWorldSpace(n->getAnchorPointInPoints());
    out << pad << "{\"type\": " << jsonString(n->typeName()) << ", \"tag\": " << n->getTag()
        << ", \"z\": " << n->getZOrder() << ", \"position\": " << pair(n->getPositionX(), n->getPositionY())
        << ", \"world\": " << pair(world.x, world.y)
        << ", \"size\": " << pair(n->getContentSize().width, n->getContentSize().height)
        << ", \"scaleX\": " << num(n->getScaleX()) << ", \"scaleY\": " << num(n->getScaleY())
        << ", \"rotation\": " << num(n->getRotation()) << ", \"visible\": " << (n->isVisible() ? "true" : "false")
        << ", \"opacity\": " << int(n->getOpacity());
    const std::string picture = pictureOf(n);
    if (!picture.empty()) out << ", \"picture\": " << jsonString(picture);
    std::string text;
    if (textOf(n, text)) out << ", \"text\": " << jsonString(text);
    if (auto* t = dynamic_cast<const engine::TransitionScene*>(n)) {
        out << ", \"transition\": {\"kind\": " << int(t->kind()) << ", \"progress\": " << num(t->progress()) << "}";
        // Both scenes of a transition are dumped as full subtrees one level deeper, and a missing
        // one is written as null so that both keys are present.
        for (auto [key, scene] : {std::pair<const char*, engine::Scene*>{"inScene", t->inScene()},
                                  std::pair<const char*, engine::Scene*>{"outScene", t->outScene()}}) {
            out << ", \"" << key << "\":";
            if (!scene) {
                out << " null";
                continue;
            }
            out << "\n";
            dump(scene, depth + 1, out);
        }
    }
    out << ", \"children\": [";
    const auto& kids = n->getChildren();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // The separator goes before each child, so no comma follows the last one, and a node
        // without children closes as "[]" on the same line.
        out << (i ? ",\n" : "\n");
        dump(kids[i], depth + 1, out);
    }
    if (!kids.empty()) out << "\n" << pad;
    out << "]}";
}

}  // namespace

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    // Reading bytes as unsigned keeps those from 0x80 up out of the control character branch,
    // where a signed char would be negative and so below 0x20.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);  // UTF-8 passes through
                }
        }
    }
    return out + "\"";
}

std::string dumpNode(const engine::Node* node) {
    if (!node) return "null";
    std::ostringstream out;
    dump(node, 0, out);
    return out.str();
}

std::string dumpRunningScene() {
    const engine::Director& d = engine::Director::instance();
    std::ostringstream out;
    out << "{\"frame\": " << d.frameCount() << ", \"time\": " << num(d.totalTime()) << ", \"scene\":\n"
        << dumpNode(d.getRunningScene()) << "\n}\n";
    return out.str();
}

bool writeTreeDump(const std::string& path, std::string& error) {
    const std::string dump = dumpRunningScene();
    std::string why;
    // The reason goes into a local string first, so error is touched only on failure.
    if (!engine::FileUtils::writeFileAtomically(path, dump.data(), dump.size(), why)) {
        error = "cannot write tree dump '" + path + "' (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace host
