// Reference-counted containers the game keeps picture names and items in.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// An engine object holding a text.
class String : public Ref {
public:
    explicit String(std::string text = {}) : m_text(std::move(text)) {}
    /// A new autoreleased string object.
    static String* create(const std::string& text);
    /// A new autoreleased string object of the printf-style formatting.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static String* createWithFormatV(const char* format, va_list args);
    const std::string& text() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    void setText(const std::string& text) { m_text = text; }

private:
    std::string m_text;
};

/// An ordered list of engine objects; it retains what it holds.
class Array : public Ref {
public:
    static Array* create();
    ~Array() override;
    void addObject(Ref* object);
    /// The object at index, or nullptr (and an assertion line) past the end.
    Ref* objectAtIndex(std::size_t index) const;
    std::size_t count() const { return m_items.size(); }
    void removeAllObjects();
    const std::vector<Ref*>& items() const { return m_items; }

private:
    std::vector<Ref*> m_items;
};

}  // namespace engine
