// Apple XML property lists (particle files, texture atlases), read with pugixml.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// One value of a property list. Numbers keep their text too, since
/// particle files write numbers as <real>, <integer> or <string> alike.
struct PlistValue {
    enum class Type { String, Real, Integer, Bool, Data, Date, Array, Dict };
    Type type = Type::String;
    std::string text;  // strings, dates, base64 data (as written), numbers
    double number = 0;  // reals, integers and booleans (1 / 0)
    std::vector<PlistValue> array;
    std::vector<std::pair<std::string, PlistValue>> dict;  // in file order

    /// The value under key in a dictionary; nullptr when absent.
    const PlistValue* find(const std::string& key) const;
    /// The value as a number: numbers and booleans as they are, strings parsed
    /// (0 when not a number).
    double asNumber() const;
    /// Number under key, or fallback when the key is absent.
    double numberAt(const std::string& key, double fallback = 0) const;
    /// Text under key, or "" when absent.
    std::string textAt(const std::string& key) const;
};

/// Bounds of what the reader takes: a deeper or larger list is refused, so a
/// damaged or hostile file can neither exhaust the stack nor the memory.
constexpr int kPlistMaxDepth = 64;            // nested dicts and arrays
constexpr std::size_t kPlistMaxValues = 200000;  // values in the whole list
constexpr std::size_t kPlistMaxBytes = 64u << 20;  // the file itself

/// Parses the bytes of an XML property list; nullopt with a one-line reason
/// in `error` when they are not one or when they pass the bounds above.
std::optional<PlistValue> parsePropertyList(const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace engine
