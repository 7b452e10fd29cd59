/*
 * Picks a font file for a string and turns the string into a box of white pixels whose alpha
 * channel is the text. renderText drives the work: fontFileFor settles the file, openFont supplies
 * it at the wanted pixel size, layoutLines cuts the text into lines, and SDL_ttf draws them one by
 * one for blitLine to merge into the box. Opened fonts stay in one shared map until closeFonts,
 * which has to run while SDL_ttf is still up.
 */
#include "engine/backend/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr const char* kDroidFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Matched exactly, case included, against what bareName leaves of a name, so two spellings of one
// font need two entries.
struct FontName {
    const char* name;
    const char* file;
};
// The game's fonts by the look they stand in for.
const FontName kFontMap[] = {
    {"Debussy", kDejaVuSerif},   {"debussy", kDejaVuSerif}, {"SFComicScript", kDejaVuSans},
    {"Cheeseburger", kDejaVuBold}, {"impact_3", kDejaVuBold}, {"CHUBBY", kDejaVuBold},
    {"cars", kDejaVuBold},
};

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Ignores letter case. The length test comes first because s.end() - n would lie before the start
// of a shorter string.
bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && std::equal(s.end() - long(n), s.end(), tail,
                                       [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// "fonts/Debussy.ttf" -> "Debussy".
std::string bareName(const std::string& name) {
    std::string s = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    if (endsWith(s, ".ttf") || endsWith(s, ".otf")) s.resize(s.size() - 4);
    return s;
}

// A font file the game ships, found through the asset folders.
std::string assetFontFor(const std::string& name) {
    std::vector<std::string> candidates;
    // The name as given is tried before the fonts/ folder, so a file found directly wins over one
    // of the same name in there.
    if (endsWith(name, ".ttf") || endsWith(name, ".otf")) candidates = {name, "fonts/" + name};
    else candidates = {name + ".ttf", "fonts/" + name + ".ttf"};
    for (const std::string& c : candidates)
        if (FileUtils::instance().isFileExist(c)) return FileUtils::instance().fullPathForFilename(c);
    return {};
}

// A missing system font is reported once per file.
bool usable(const std::string& file) {
    static std::set<std::string> reported;
    if (fileExists(file)) return true;
    if (reported.insert(file).second) log("FONT: font file '%s' is missing, using another one", file.c_str());
    return false;
}

// Decodes the UTF-8 sequence at s[i] and moves i past it; i must be below s.size(). The lead byte
// gives the number of bytes that follow: E4 B8 AD has two, and 4, 0x38 and 0x2D join to 0x4E2D. A
// sequence cut off by the end of the string yields what was read so far. At least one byte is
// consumed per call, which is what ends the callers' loops.
uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

bool isCjk(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// --- open fonts ---------------------------------------------------------------------

std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    return fonts;
}

// The map owns the font, so callers must not close it. Size is part of the key because a TTF_Font
// is opened at one size. A failed SDL_ttf start is not remembered and is tried again on the next
// call, unlike a font that would not open.
TTF_Font* openFont(const std::string& file, int pixels) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("FONT: cannot start SDL_ttf (%s)", TTF_GetError());
        return nullptr;
    }
    auto key = std::make_pair(file, pixels);
    auto it = openFonts().find(key);
    if (it != openFonts().end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixels);
    if (!f) log("FONT: cannot open '%s' (%s)", file.c_str(), TTF_GetError());
    openFonts()[key] = f;  // a failure is remembered too: one line per font
    return f;
}

// Only CJK characters are checked; another glyph the font lacks does not make this false.
bool fontHasAll(TTF_Font* font, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodePoint(text, i);
        if (isCjk(cp) && !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

}  // namespace

bool hasCjkCharacters(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();)
        if (isCjk(nextCodePoint(utf8, i))) return true;
    return false;
}

std::string systemFontFor(const std::string& name) {
    const std::string bare = bareName(name);
    std::string file = kDejaVuSans;
    for (const FontName& f : kFontMap)
        if (bare == f.name) file = f.file;
    // Only the mapped file goes through usable() and its log line; the substitutes below are
    // probed silently, in order.
    if (usable(file)) return file;
    for (const char* other : {kDejaVuSans, kDejaVuBold, kDejaVuSerif, kDroidFallback})
        if (fileExists(other)) return other;
    return {};
}

std::string fontFileFor(const std::string& name, const std::string& text) {
    std::string file = assetFontFor(name);
    if (file.empty()) file = systemFontFor(name);
    if (!hasCjkCharacters(text)) return file;
    // A DejaVu path skips the probe and goes straight to the fallback font. For other files the
    // size 12 is just for looking up glyphs, as coverage does not depend on size.
    if (!file.empty() && file.find("dejavu") == std::string::npos) {
        TTF_Font* f = openFont(file, 12);
        if (f && fontHasAll(f, text)) return file;
    }
    // Without the fallback font the first choice is kept, even though it may lack some of the
    // characters.
    return usable(kDroidFallback) ? std::string(kDroidFallback) : file;
}

// Pointers handed out by openFont dangle after this. Clearing the map also forgets remembered
// failures, so those files get another try.
void closeFonts() {
    for (auto& [key, font] : openFonts())
        if (font) TTF_CloseFont(font);
    openFonts().clear();
}

// --- layout -----------------------------------------------------------------------------

namespace {

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at "\n"; with a width, also wraps at spaces (a word wider than the
// box keeps a line of its own and is cropped).
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A width of 0 or less turns wrapping off. An empty paragraph passes here too, so blank
        // lines, and an empty text, still yield one line each.
        if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
            lines.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            // The last word sets sp to para.size(), so i becomes size + 1 and the loop ends; with
            // <= a trailing space still gives one last empty word.
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                const std::string tryLine = line.empty() ? word : line + " " + word;
                // Greedy fit: words join the line until the next one would pass maxWidth. With a
                // limit of 100, a line of 70 and a next word that makes it 120, the 70 is pushed
                // and the word starts a new line. The empty test keeps an overlong first word from
                // pushing an empty line.
                if (!line.empty() && textWidth(font, tryLine) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tryLine;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Copies one rendered line into the box, keeping the stronger alpha where
// lines touch.
void blitLine(SDL_Surface* line, RenderedText& out, int x0, int y0) {
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, so the alpha is at offset
    // 3 below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const int oy = y0 + y;
        if (oy < 0 || oy >= out.height) continue;
        // Rows are stepped by pitch, as SDL may pad them beyond w * 4 bytes.
        const auto* src = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const int ox = x0 + x;
            if (ox < 0 || ox >= out.width) continue;
            uint8_t* d = &out.rgba[(std::size_t(oy) * out.width + ox) * 4];
            d[3] = std::max(d[3], src[x * 4 + 3]);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

bool renderText(const std::string& text, const TextStyle& style, RenderedText& out) {
    // Cleared before anything can fail, so a false return leaves an empty result rather than the
    // previous text.
    out = RenderedText{};
    const std::string file = fontFileFor(style.font, text);
    TTF_Font* font = file.empty() ? nullptr : openFont(file, std::max(1, int(std::lround(style.size))));
    if (!font) return false;
    const std::vector<std::string> lines = layoutLines(font, text, int(std::floor(style.dimensions.width)));
    const int lineHeight = TTF_FontLineSkip(font);
    int textW = 0;
    for (const std::string& l : lines) textW = std::max(textW, textWidth(font, l));
    const int textH = lineHeight * int(lines.size());
    out.width = style.dimensions.width > 0 ? int(std::ceil(style.dimensions.width)) : textW;
    out.height = style.dimensions.height > 0 ? int(std::ceil(style.dimensions.height)) : textH;
    // Colour is white everywhere, even where alpha is 0, so smooth scaling does not pull dark
    // fringes into the glyph edges. blitLine relies on this and writes alpha only.
    out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 255);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0;
    // Text taller than the box gives a negative y: 40 pixels of text centred in 20 start at -10,
    // and blitLine crops both ends.
    int y = style.vAlign == TextVAlign::Top ? 0
            : style.vAlign == TextVAlign::Center ? (out.height - textH) / 2
                                                  : out.height - textH;
    for (const std::string& l : lines) {
        const int w = textWidth(font, l);
        // Empty lines are not drawn, but y still advances below, which keeps the gap.
        if (w > 0) {
            const int x = style.hAlign == TextHAlign::Left ? 0
                          : style.hAlign == TextHAlign::Center ? (out.width - w) / 2
                                                                : out.width - w;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.c_str(), SDL_Color{255, 255, 255, 255})) {
                blitLine(s, out, x, y);
                SDL_FreeSurface(s);
            }
        }
        y += lineHeight;
    }
    return true;
}

void installTextRenderer() { setTextRenderer(renderText); }

}  // namespace engine
