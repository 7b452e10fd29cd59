// Hooks a drawing backend installs so that the headless core can use it.
//
// Headless (no hook installed) the texture cache only reads picture sizes
// from file headers and labels measure text with a simple metric.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

/// Decodes a picture file's bytes into straight-alpha RGBA8 pixels, row 0 at the top.
using ImageDecodeFn =
    std::function<bool(const std::vector<unsigned char>& bytes, int& width, int& height, std::vector<uint8_t>& rgba)>;
void setImageDecoder(ImageDecodeFn fn);
const ImageDecodeFn& imageDecoder();

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font;  // a font name as the game gives it ("Debussy") or a .ttf file
    float size = 12;   // points
    Size dimensions;   // 0x0: as large as the text needs
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Top;
};

struct RenderedText {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // white text with straight alpha, row 0 at the top
};

/// Renders text ("\n" breaks lines) in the style; false when it cannot.
using TextRenderFn = std::function<bool(const std::string& text, const TextStyle& style, RenderedText& out)>;
void setTextRenderer(TextRenderFn fn);
const TextRenderFn& textRenderer();

}  // namespace engine
