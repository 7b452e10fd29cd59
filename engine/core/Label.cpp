/*
 * Lays out a text and draws it as one textured quad. Creation and the setters store their value
 * and call layout, which renders or measures the text and sets the content size; draw then only
 * uses the texture and size found there.
 */
#include "engine/core/Label.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/QuadDraw.h"
#include "engine/base/Log.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, {}, TextHAlign::Center, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlign hAlign, TextVAlign vAlign) {
    TextStyle style;
    style.font = fontName;
    style.size = fontSize;
    style.dimensions = dimensions;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    auto* l = new Label();
    if (!l->initWithString(text, style)) {
        // Not yet in the pool, so nothing else refers to the label and it can be deleted directly.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Label::initWithString(const std::string& text, const TextStyle& style) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_style = style;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again skips a costly render.
    if (text == m_text) return;
    m_text = text;
    layout();
}

void Label::setFontName(const std::string& fontName) {
    m_style.font = fontName;
    layout();
}

void Label::setFontSize(float size) {
    m_style.size = size;
    layout();
}

void Label::setDimensions(const Size& dimensions) {
    m_style.dimensions = dimensions;
    layout();
}

void Label::setHorizontalAlignment(TextHAlign align) {
    m_style.hAlign = align;
    layout();
}

void Label::setVerticalAlignment(TextVAlign align) {
    m_style.vAlign = align;
    layout();
}

// Counts code points of the longest line: "ab\ncde" at size 10 has 2 lines and a longest of 3, so
// 0.55 x 10 x 3 = 16.5 wide and 1.2 x 10 x 2 = 24 high.
Size Label::measureText(const std::string& text, float fontSize) {
    if (text.empty()) return {};
    std::size_t lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++current);  // skip UTF-8 continuation bytes
    }
    return {kLabelCharWidth * fontSize * float(longest), kLabelLineHeight * fontSize * float(lines)};
}

void Label::layout() {
    Size size = measureText(m_text, m_style.size);
    // Dropped first, so an empty text or a failed render leaves no picture of the old text behind.
    m_texture.reset();
    if (const TextRenderFn& render = textRenderer(); render && !m_text.empty()) {
        RenderedText out;
        if (render(m_text, m_style, out) && out.width > 0 && out.height > 0) {
            m_texture.reset(new Texture2D("", out.width, out.height));
            m_texture->release();  // the RefPtr holds the only reference
            m_texture->pixels() = std::move(out.rgba);
            size = {float(out.width), float(out.height)};
        } else {
            // One line per font, not per text change.
            static std::unordered_set<std::string> reported;
            if (reported.insert(m_style.font).second)
                engine::log("LABEL: cannot render text in font '%s' (measured instead)", m_style.font.c_str());
        }
    }
    // Applied last and per component, over measured and rendered sizes alike: a 80 x 20 text with
    // dimensions 100 x 0 becomes 100 x 20.
    if (m_style.dimensions.width > 0) size.width = m_style.dimensions.width;
    if (m_style.dimensions.height > 0) size.height = m_style.dimensions.height;
    setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& world) {
    // Without a texture the label draws nothing, yet keeps its content size for layout.
    if (!m_texture) return;
    const Size& s = getContentSize();
    Quad q;
    q.pos[0] = {0, 0};
    q.pos[1] = {s.width, 0};
    q.pos[2] = {0, s.height};
    q.pos[3] = {s.width, s.height};
    // Row 0 of the pixels is the top of the text, so the corners at y = 0 take v = 1 and those at
    // full height take v = 0.
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    drawQuad(renderer, world, m_texture.get(), q, {m_color.r, m_color.g, m_color.b, m_opacity}, m_blend);
}

}  // namespace engine
