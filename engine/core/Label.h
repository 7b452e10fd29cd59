// A line or block of text in a TrueType font ("\n" breaks lines).
//
// With a drawing backend's text renderer installed (engine/core/Backend.h)
// the label keeps a texture of its rendered text and its content size is that
// picture's size. Headless it measures with a simple metric instead:
// width = kLabelCharWidth·size per character (UTF-8 code point) of the
// longest line, height = kLabelLineHeight·size per line, and an empty text
// measures 0 x 0. A non-zero component of the dimensions replaces the
// measured one in both cases. The anchor is the centre (0.5, 0.5).
#pragma once

#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Node.h"
#include "engine/core/Texture2D.h"

namespace engine {

/// Headless metric: width of one character, in font sizes.
constexpr float kLabelCharWidth = 0.55f;
/// Headless metric: height of one line, in font sizes.
constexpr float kLabelLineHeight = 1.2f;

class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    /// A label laid out in a box of dimensions (0 x 0: as large as the text).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign = TextVAlign::Top);
    bool initWithString(const std::string& text, const TextStyle& style);
    const char* typeName() const override { return "Label"; }

    /// Replaces the text; the size is measured again.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_style.font; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.size; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_style.dimensions; }
    void setHorizontalAlignment(TextHAlign align);
    void setVerticalAlignment(TextVAlign align);
    const TextStyle& getStyle() const { return m_style; }

    /// The rendered text, or nullptr headless.
    Texture2D* getTexture() const { return m_texture.get(); }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    /// The headless metric's size of text at fontSize (dimensions not applied).
    static Size measureText(const std::string& text, float fontSize);

private:
    void layout();

    std::string m_text;
    TextStyle m_style;
    RefPtr<Texture2D> m_texture;
    BlendFunc m_blend;
};

}  // namespace engine
