/*
 * Turns the bytes of an XML property list into a tree of PlistValue and answers lookups on that
 * tree. parsePropertyList checks the size, lets pugixml build its document and hands the first
 * element inside <plist> to readValue, which recurses for array items and goes through readDict
 * for dictionaries. One ReadState is shared by the whole recursion, so the value count covers the
 * entire list, while the depth is passed down by value. The first failure writes its reason into
 * the caller's error string and each level above returns false at once.
 */
#include "engine/base/PropertyList.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace engine {

// A linear scan in file order, so the first of two equal keys wins. The pointer leads into dict
// and holds only until that vector changes.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [k, v] : dict)
        if (k == key) return &v;
    return nullptr;
}

double PlistValue::asNumber() const {
    switch (type) {
        case Type::Real:
        case Type::Integer:
        case Type::Bool: return number;
        // strtod reads the leading number and ignores what follows: "12px" gives 12, "abc" gives
        // 0.
        case Type::String: return std::strtod(text.c_str(), nullptr);
        default: return 0;
    }
}

// The fallback stands in for an absent key only; a key that holds an array or a date gives 0.
double PlistValue::numberAt(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asNumber() : fallback;
}

std::string PlistValue::textAt(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? v->text : std::string();
}

namespace {

// What one parse has read so far, for the bounds.
struct ReadState {
    std::size_t values = 0;
    std::string& error;
};

// Declared ahead because readDict and readValue call each other.
bool readValue(const pugi::xml_node& node, PlistValue& out, ReadState& state, int depth);

bool readDict(const pugi::xml_node& node, PlistValue& out, ReadState& state, int depth) {
    std::string& error = state.error;
    out.type = PlistValue::Type::Dict;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            key = child.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = std::string("value <") + child.name() + "> without a key";
            return false;
        }
        PlistValue v;
        if (!readValue(child, v, state, depth + 1)) return false;
        out.dict.emplace_back(key, std::move(v));
        // Each value uses up its key, so a second value in a row is refused above.
        haveKey = false;
    }
    return true;
}

bool readValue(const pugi::xml_node& node, PlistValue& out, ReadState& state, int depth) {
    std::string& error = state.error;
    // The top value has depth 1, so level 64 still passes and level 65 is refused before the
    // recursion goes on.
    if (depth > kPlistMaxDepth) {
        error = "nested deeper than " + std::to_string(kPlistMaxDepth) + " levels";
        return false;
    }
    // Containers count as well as leaves; value 200000 passes, the next one fails.
    if (++state.values > kPlistMaxValues) {
        error = "more than " + std::to_string(kPlistMaxValues) + " values";
        return false;
    }
    const std::string name = node.name();
    out.text = node.child_value();
    if (name == "dict") return readDict(node, out, state, depth);
    if (name == "array") {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue v;
            if (!readValue(child, v, state, depth + 1)) return false;
            out.array.push_back(std::move(v));
        }
        return true;
    }
    if (name == "string") out.type = PlistValue::Type::String;
    else if (name == "real") out.type = PlistValue::Type::Real;
    else if (name == "integer") out.type = PlistValue::Type::Integer;
    else if (name == "true" || name == "false") out.type = PlistValue::Type::Bool;
    else if (name == "data") out.type = PlistValue::Type::Data;
    else if (name == "date") out.type = PlistValue::Type::Date;
    else {
        error = "unknown element <" + name + ">";
        return false;
    }
    // A boolean's value is the element name itself, so the text plays no part.
    if (out.type == PlistValue::Type::Bool) out.number = name == "true" ? 1 : 0;
    else if (out.type == PlistValue::Type::Real || out.type == PlistValue::Type::Integer)
        out.number = std::strtod(out.text.c_str(), nullptr);
    return true;
}

}  // namespace

std::optional<PlistValue> parsePropertyList(const std::vector<unsigned char>& bytes, std::string& error) {
    // Checked before pugixml sees the bytes, so an oversized file costs no parsing memory.
    if (bytes.size() > kPlistMaxBytes) {
        error = "file of " + std::to_string(bytes.size()) + " bytes is larger than " + std::to_string(kPlistMaxBytes);
        return std::nullopt;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        error = std::string("XML error: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        error = "no <plist> element";
        return std::nullopt;
    }
    pugi::xml_node top = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!top) {
        error = "empty <plist>";
        return std::nullopt;
    }
    PlistValue value;
    ReadState state{0, error};
    if (!readValue(top, value, state, 1)) return std::nullopt;
    return value;
}

}  // namespace engine
