// Text through SDL_ttf, and the mapping from the game's font names to fonts
// that are installed.
//
// Font choice for a string in font `name`:
//   1. a real font file in the asset folders wins: `name` itself when it ends
//      in .ttf/.otf, else `name`.ttf (also under fonts/);
//   2. else the game's names map to DejaVu (fonts-dejavu-core): "Debussy" and
//      "debussy" to DejaVu Serif, "SFComicScript" to DejaVu Sans,
//      "Cheeseburger", "impact_3", "CHUBBY" and "cars" to DejaVu Sans Bold,
//      any other name to DejaVu Sans (which covers Latin and Cyrillic);
//   3. a string with CJK characters the chosen font lacks uses Droid Sans
//      Fallback (fonts-droid-fallback);
//   4. a font file that is missing is logged once and any available one of
//      the above is used instead.
#pragma once

#include <string>

#include "engine/core/Backend.h"

namespace engine {

/// True when the UTF-8 text holds CJK characters (kana, ideographs, Hangul,
/// full-width forms).
bool hasCjkCharacters(const std::string& utf8);

/// The installed font the game's font name maps to (rule 2 above, with
/// rule 4 when that file is missing); empty when no font is installed.
std::string systemFontFor(const std::string& name);

/// The font file that draws text in font name (all four rules).
std::string fontFileFor(const std::string& name, const std::string& text);

/// Renders text as white with straight alpha: "\n" breaks lines; with a
/// dimensions width lines are also wrapped at spaces to fit; the box is the
/// dimensions (or the text's own size) with the text aligned in it.
bool renderText(const std::string& text, const TextStyle& style, RenderedText& out);

/// Makes renderText the engine's text renderer (engine::setTextRenderer).
void installTextRenderer();

/// Closes every open font (before TTF_Quit).
void closeFonts();

}  // namespace engine
