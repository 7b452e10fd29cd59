//----------------------------------------------------------------------------
// assetgen: turns assets/manifest into placeholder assets.
//
// Usage: assetgen <manifest> <output folder>
//
// For every manifest line it writes one file named exactly as the asset:
//   image  an RGBA PNG of the listed size: a coloured shape (colour and shape
//          from a hash of the name) with a darker 2 px border and the name
//          written on it, so a screenshot tells which picture is where;
//   sound  a short tone (0.15 to 0.4 s, pitch from the name) as a 16-bit mono
//          22050 Hz RIFF WAV file, whatever the name's ending;
//   plist  an XML property list of a short particle burst in the common
//          Particle Designer keys, with its texture embedded (gzip + base64);
//   font   nothing (fonts map to installed system fonts); the line is checked.
// It also copies the manifest to <output>/manifest.txt, so consumers can tell
// whether a name is known.
//
// NOTE: names ending in .jpg get PNG data too, and sounds named .mp3 or .m4a
// hold WAV data. Readers must detect the format by content: SDL_image's
// IMG_Load and SDL_mixer's Mix_LoadWAV do; for music use Mix_LoadMUS_RW,
// because Mix_LoadMUS(file) trusts the extension and fails on "BGM.mp3".
//
// A bad manifest line is logged in one line and skipped. The exit code is
// non-zero only when the manifest cannot be read or output cannot be written.
//----------------------------------------------------------------------------

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

//----------------------------------------------------------------------------
// Log
//----------------------------------------------------------------------------

// One line per event on stderr, in the engine's "AREA: what (values)" shape.
template <typename... Args>
void logLine(const char* format, Args... args)
{
    // Arguments go straight to fprintf, so callers pass strings as c_str() and match the format by
    // hand. The line break is added here, so formats carry none.
    std::fprintf(stderr, "ASSETGEN: ");
    std::fprintf(stderr, format, args...);
    std::fprintf(stderr, "\n");
}

//----------------------------------------------------------------------------
// Manifest
//----------------------------------------------------------------------------

enum class Kind { Image, Sound, Plist, Font };

// One good manifest line. The name serves as the output file name, as the seed for colours and
// sounds, and as the text drawn on a picture.
struct Entry {
    Kind kind = Kind::Image;
    std::string name;
    int width = 0;   // images only, pixels
    int height = 0;  // images only, pixels
};

// The cap also bounds memory: an 8192 x 8192 picture takes 8192 * 8192 * 4 bytes, about 268 MB,
// which still fits the 32-bit sizes used for zlib and PNG chunks. The error text in parseImage()
// repeats this number and has to change with it.
constexpr int kMaxImageSide = 8192;        // pixels; larger is surely a typo
// This name is reserved: isSafeName() refuses it, so no asset can collide with the manifest copy
// that main() writes last.
const char* const kManifestCopy = "manifest.txt";

// Strips blanks from both ends; text made only of blanks gives an empty string. '\r' is in the set
// so that manifests with Windows line ends parse the same, since getline() leaves it on the line.
std::string trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::optional<int> parseSide(const std::string& text)
{
    // Allowing digits only rejects signs, decimals and trailing letters, and at most five of them
    // keeps the value within 99999, so stoi cannot throw. Leading zeros pass: "00064" is 64.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    if (value < 1 || value > kMaxImageSide)
        return std::nullopt;
    return value;
}

// A name becomes a file name in the output folder: no folders, no escapes.
bool isSafeName(const std::string& name)
{
    // An empty name would address the output folder itself. parseLine() relies on this check to
    // refuse lines that give a kind but no name.
    if (name.empty() || name == "." || name == ".." || name == kManifestCopy)
        return false;
    // The cast matters for UTF-8 names: where char is signed, bytes from 0x80 up are negative and
    // would count as control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

// Takes the last blank-separated token off `text` and returns it.
std::string popLastToken(std::string& text)
{
    // Trimming first means trailing blanks do not yield an empty token. Once the text is used up,
    // both the token and the remaining text are empty, which parseSide() then refuses.
    text = trim(text);
    const auto space = text.find_last_of(" \t");
    std::string token = space == std::string::npos ? text : text.substr(space + 1);
    text = space == std::string::npos ? std::string() : trim(text.substr(0, space));
    return token;
}

// Splits "image <name> <w> <h>": the name is everything between the kind and
// the two size fields, so names with spaces stay whole.
std::optional<Entry> parseImage(std::string rest, std::string& error)
{
    // Tokens come off the end, so the height is read before the width. "My Pic.png 64 32" gives
    // height 32, then width 64, and leaves "My Pic.png" in rest.
    const auto height = parseSide(popLastToken(rest));
    const auto width = parseSide(popLastToken(rest));
    if (!width || !height) {
        error = "image needs a name, then width and height in whole pixels from 1 to 8192";
        return std::nullopt;
    }
    Entry entry;
    // With only two numbers on the line the name is empty here; isSafeName() in parseLine()
    // catches that.
    entry.name = rest;
    entry.width = *width;
    entry.height = *height;
    return entry;
}

// Splits off the first word as the kind and hands the remainder to the rule for that kind. Each
// path that returns nothing also sets error, and readManifest() depends on that because it tests
// the error text and not the entry.
std::optional<Entry> parseLine(const std::string& line, std::string& error)
{
    const std::string text = trim(line);
    // For a line with a kind alone, space is npos: substr(0, npos) takes the whole text as the
    // kind and rest stays empty.
    const auto space = text.find_first_of(" \t");
    const std::string kindText = text.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : trim(text.substr(space));
    static const std::map<std::string, Kind> kKinds = {
        {"image", Kind::Image}, {"sound", Kind::Sound}, {"plist", Kind::Plist}, {"font", Kind::Font}};
    const auto kind = kKinds.find(kindText);
    if (kind == kKinds.end()) {
        error = "unknown kind '" + kindText + "'";
        return std::nullopt;
    }
    // Only images have size fields. For the other kinds the entire remainder is the name, so
    // "sound a b.wav" names the file "a b.wav".
    std::optional<Entry> entry = kind->second == Kind::Image ? parseImage(rest, error) : Entry{kind->second, rest};
    if (!entry)
        return std::nullopt;
    entry->kind = kind->second;
    if (!isSafeName(entry->name)) {
        error = "name '" + entry->name + "' cannot be a file name";
        return std::nullopt;
    }
    return entry;
}

// The text is kept byte for byte next to the parsed entries, so the copy in the output folder also
// holds comments and skipped lines.
struct Manifest {
    std::string text;              // the file as read, copied to the output
    std::vector<Entry> entries;    // good lines, first occurrence of each name
    int badLines = 0;
};

// Reads the manifest, logging and skipping each bad or repeated line.
std::optional<Manifest> readManifest(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        logLine("cannot read manifest (%s)", path.c_str());
        return std::nullopt;
    }
    Manifest manifest;
    manifest.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::istringstream lines(manifest.text);
    // Names are unique across all kinds, because the files share one folder: a sound and an image
    // called "a" would overwrite each other. Font names take part too, although no file is written
    // for them.
    std::set<std::string> seen;
    std::string line;
    // The counter moves on in the loop header, so blank lines and comments are counted as well and
    // the logged number matches an editor's.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        std::string error;
        auto entry = parseLine(text, error);
        // The insert runs only for a line that parsed, so a bad line does not claim its name and a
        // later correct line for it still counts.
        if (entry && !seen.insert(entry->name).second)
            error = "'" + entry->name + "' is listed twice; the first line counts";
        if (!error.empty()) {
            logLine("manifest line %d skipped: %s (%s)", number, error.c_str(), text.c_str());
            ++manifest.badLines;
            continue;
        }
        manifest.entries.push_back(*entry);
    }
    return manifest;
}

//----------------------------------------------------------------------------
// Small helpers: hash, colour, byte writing
//----------------------------------------------------------------------------

// FNV-1a: stable across platforms, so a name always gets the same colour.
std::uint32_t hashName(const std::string& name)
{
    // The multiplication wraps modulo 2^32, which is well defined for unsigned numbers. Reading
    // the name as unsigned char gives bytes from 0x80 up the same value whether or not plain char
    // is signed. Callers take different bit ranges of the result for different traits, so changing
    // this function changes the look and sound of every asset.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

struct Rgb {
    float r, g, b;  // 0..1
};

// Takes the hue in degrees, not negative, and saturation and value from 0 to 1. The hue circle is
// cut into six sectors of 60 degrees; c is the strongest channel, x the middle one and m the base
// added to all three.
Rgb hsvToRgb(float hue, float saturation, float value)
{
    const float h = std::fmod(hue, 360.f) / 60.f;
    const float c = value * saturation;
    const float x = c * (1.f - std::fabs(std::fmod(h, 2.f) - 1.f));
    const float m = value - c;
    const int sector = static_cast<int>(h) % 6;
    // Each row says which of {c, x, 0} goes to red, green and blue. Hue 120 gives h = 2 and sector
    // 2, whose row {2, 0, 1} yields red 0, green c and blue x; x is 0 there, so the result is pure
    // green at full saturation.
    static const int kOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    const float parts[3] = {c, x, 0.f};
    return {parts[kOrder[sector][0]] + m, parts[kOrder[sector][1]] + m, parts[kOrder[sector][2]] + m};
}

// Low byte first, as RIFF files need: 0x1234 is stored as 34 12. Bits above the lowest 16 are
// dropped, which putU32() uses to send its two halves.
void putU16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void putU32(Bytes& out, std::uint32_t v)
{
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}

// High byte first, the order PNG uses for lengths, sizes and checksums. Mixing it up with putU32()
// gives files that readers reject.
void putU32BigEndian(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

// Appends the characters without the terminating zero, since chunk names in PNG and RIFF are
// exactly four bytes.
void putText(Bytes& out, const char* text)
{
    for (; *text; ++text)
        out.push_back(static_cast<std::uint8_t>(*text));
}

bool writeFile(const fs::path& path, const Bytes& bytes)
{
    // Binary mode keeps newline bytes inside PNG and WAV data from being translated on Windows. An
    // existing file is replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open needs no test of its own: the stream is then already in a failed state, the
    // write does nothing, and this test reports it.
    if (!file) {
        logLine("cannot write '%s'", path.string().c_str());
        return false;
    }
    return true;
}

//----------------------------------------------------------------------------
// Canvas and bitmap font
//----------------------------------------------------------------------------

struct Canvas {
    int width = 0;
    int height = 0;
    Bytes rgba;  // straight (not premultiplied) alpha, rows top to bottom

    // Zeroed bytes make the canvas start fully transparent, so pixels that drawShape() skips
    // outside the shape stay invisible. The cast to size_t comes first so that the product is not
    // computed in int.
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    // Replaces the pixel, alpha included, with no blending against what was there. Points outside
    // the canvas are ignored, which lets drawText() run over the edges of small pictures without
    // clipping on its own.
    void set(int x, int y, Rgb c, float alpha)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        // Clamping before the conversion keeps values slightly outside 0 to 1 from wrapping around
        // in a byte; rounding maps 0.5 to 128.
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        p[0] = byte(c.r);
        p[1] = byte(c.g);
        p[2] = byte(c.b);
        p[3] = byte(alpha);
    }

    void fillRect(int x, int y, int w, int h, Rgb c)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                set(xx, yy, c, 1.f);
    }
};

constexpr int kGlyphWidth = 5;   // font cell pixels, before scaling
constexpr int kGlyphHeight = 7;
// layoutText() and drawText() both subtract 1 after multiplying by the cell size, because the last
// glyph of a line and the last line need no spacing after them.
constexpr int kCellWidth = 6;    // glyph plus one column of spacing
constexpr int kCellHeight = 8;   // glyph plus one row of line spacing

// Hand-drawn 5x7 glyphs, '#' set. Characters not listed draw as a hollow box.
const std::map<char, std::vector<const char*>>& glyphs()
{
    // Each entry needs exactly seven strings of five characters, because glyphPixel() indexes them
    // without a check. The table is built on first use and then shared.
    static const std::map<char, std::vector<const char*>> kGlyphs = {
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
        {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
        {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
        {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
        {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
        {'g', {".....", ".....", ".####", "#...#", ".####", "....#", ".###."}},
        {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
        {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."}},
        {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
        {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
        {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
        {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
        {'q', {".....", ".....", ".####", "#...#", ".####", "....#", "....#"}},
        {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
        {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
        {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
        {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
        {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
        {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
        {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
        {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
        {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
        {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
        {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
        {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    };
    return kGlyphs;
}

// Looks glyphs up by single byte, so a character that takes two bytes in UTF-8 draws as two hollow
// boxes. x must be 0 to 4 and y 0 to 6.
bool glyphPixel(char c, int x, int y)
{
    const auto& table = glyphs();
    const auto glyph = table.find(c);
    if (glyph == table.end())  // hollow box for anything unknown
        return x == 0 || y == 0 || x == kGlyphWidth - 1 || y == kGlyphHeight - 1;
    return glyph->second[y][x] == '#';
}

// Pieces of a name that a line break should not cut: each ends after a
// '_', ' ' or '-', and a '.' starts a new piece (so ".png" stays whole).
std::vector<std::string> namePieces(const std::string& name)
{
    // The list starts with one empty piece so that back() is valid from the first character.
    // "a_b.png" becomes "a_", "b" and ".png".
    std::vector<std::string> pieces(1);
    for (char c : name) {
        // The test for an empty piece avoids a blank entry when the '.' is the first character or
        // directly follows a separator.
        if (c == '.' && !pieces.back().empty())
            pieces.emplace_back();
        pieces.back() += c;
        if (c == '_' || c == ' ' || c == '-')
            pieces.emplace_back();
    }
    // A name ending in a separator has just opened a piece that received nothing; it is dropped.
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// Packs the pieces into lines of at most `columns` characters, cutting only
// pieces that are longer than a line.
std::vector<std::string> packLines(const std::vector<std::string>& pieces, std::size_t columns)
{
    std::vector<std::string> lines(1);
    for (std::string piece : pieces) {
        while (!piece.empty()) {
            // The break happens only when the current line already holds something. A piece that
            // is too long for any line therefore starts on a fresh line and is cut there.
            if (!lines.back().empty() && lines.back().size() + piece.size() > columns)
                lines.emplace_back();
            // This cannot wrap below zero: either the line is empty, or the whole piece still fits
            // after it. columns must be at least 1, or an empty line would have no room and the
            // loop would not end.
            const std::size_t room = columns - lines.back().size();
            lines.back() += piece.substr(0, room);
            piece.erase(0, room);
            if (!piece.empty())
                lines.emplace_back();
        }
    }
    return lines;
}

// The lines to draw, top to bottom, together with the whole-number magnification that layoutText()
// picked for them.
struct TextLayout {
    std::vector<std::string> lines;
    int scale = 1;  // font pixels per glyph pixel
};

// Tries every line width and keeps the one that writes the name largest
// inside the box, at most `maxScale`; ties go to fewer lines.
TextLayout layoutText(const std::string& name, int boxWidth, int boxHeight, int maxScale)
{
    const auto pieces = namePieces(name);
    // Starting from scale 0 with the name on one line means that any layout that fits replaces it,
    // while for a hopelessly small box the whole name remains as a single line.
    TextLayout best{{name}, 0};
    for (std::size_t columns = 1; columns <= name.size(); ++columns) {
        auto lines = packLines(pieces, columns);
        std::size_t widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, line.size());
        // For "a_b.png" in a 100 x 60 box, one line of 7 characters is 41 x 7 glyph pixels and
        // allows scale min(2, 8) = 2. Split as "a_b" and ".png" it is 23 x 15 and allows min(4, 4)
        // = 4, so two lines win.
        const int textWidth = static_cast<int>(widest) * kCellWidth - 1;
        const int textHeight = static_cast<int>(lines.size()) * kCellHeight - 1;
        // Integer division rounds down, so the scaled text does not exceed the box. A box with a
        // negative side gives a scale of 0 or less, which cannot beat the starting layout.
        const int scale = std::min({boxWidth / textWidth, boxHeight / textHeight, maxScale});
        if (scale > best.scale || (scale == best.scale && lines.size() < best.lines.size()))
            best = {std::move(lines), scale};
    }
    best.scale = std::max(best.scale, 1);  // too small a picture: write it clipped
    return best;
}

// Writes the name centred, each glyph pixel over a halo of the outline colour.
void drawText(Canvas& canvas, const std::string& name, Rgb ink, Rgb outline, int maxScale)
{
    // The margin is a twelfth of the shorter side but at least 3 pixels, which keeps fitted text
    // clear of the 2 pixel border.
    const int margin = std::max(3, std::min(canvas.width, canvas.height) / 12);
    const TextLayout layout = layoutText(name, canvas.width - 2 * margin, canvas.height - 2 * margin, maxScale);
    const int s = layout.scale;
    const int halo = std::max(1, s / 3);
    // The unused spacing row under the last line is left out of the height, so the block is
    // centred by its visible pixels. For text that does not fit, this can be negative and the
    // overflow is cut on both sides.
    const int top = (canvas.height - (static_cast<int>(layout.lines.size()) * kCellHeight - 1) * s) / 2;
    // All halos are drawn before any ink. In a single pass the halo of one glyph pixel would paint
    // over the ink of the neighbour drawn just before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t row = 0; row < layout.lines.size(); ++row) {
            const std::string& line = layout.lines[row];
            // Each line is centred by its own length, so short lines sit in the middle of longer
            // ones.
            const int left = (canvas.width - (static_cast<int>(line.size()) * kCellWidth - 1) * s) / 2;
            for (std::size_t i = 0; i < line.size(); ++i)
                for (int gy = 0; gy < kGlyphHeight; ++gy)
                    for (int gx = 0; gx < kGlyphWidth; ++gx) {
                        if (!glyphPixel(line[i], gx, gy))
                            continue;
                        const int x = left + (static_cast<int>(i) * kCellWidth + gx) * s;
                        const int y = top + (static_cast<int>(row) * kCellHeight + gy) * s;
                        // The halo square grows by halo pixels on each side: at scale 6 the halo
                        // is 2 and the square 10 x 10 around a 6 x 6 glyph pixel.
                        if (pass == 0)
                            canvas.fillRect(x - halo, y - halo, s + 2 * halo, s + 2 * halo, outline);
                        else
                            canvas.fillRect(x, y, s, s, ink);
                    }
        }
    }
}

//----------------------------------------------------------------------------
// Pictures
//----------------------------------------------------------------------------

enum class Shape { Rect, RoundedRect, Ellipse };

constexpr float kBorderWidth = 2.f;     // pixels, darker outline
constexpr float kFillAlpha = 0.85f;     // see-through so layered pieces stay visible
constexpr int kBackgroundTextScale = 4;  // font pixels per glyph pixel on backgrounds

// Signed distance (pixels, negative inside) from a point to the shape that
// fills the whole picture.
float shapeDistance(Shape shape, float x, float y, float w, float h)
{
    const float cx = x - w / 2.f;
    const float cy = y - h / 2.f;
    if (shape == Shape::Ellipse) {
        const float a = w / 2.f;
        const float b = h / 2.f;
        // r is 0 at the centre and 1 on the outline. Scaling r - 1 by the shorter half axis is
        // exact for a circle; on a stretched ellipse it is an approximation that makes the border
        // wider towards the long ends.
        const float r = std::sqrt((cx * cx) / (a * a) + (cy * cy) / (b * b));
        return (r - 1.f) * std::min(a, b);
    }
    // A plain rectangle is the rounded one with radius 0, so both share the formula below.
    const float radius = shape == Shape::RoundedRect ? std::min(w, h) * 0.2f : 0.f;
    // qx and qy measure how far the point lies beyond the inner box, which is the shape shrunk by
    // the corner radius. Folding with fabs lets one quadrant stand for all four.
    const float qx = std::fabs(cx) - (w / 2.f - radius);
    const float qy = std::fabs(cy) - (h / 2.f - radius);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    // Outside the inner box the first term is the distance to it, and inside the second term gives
    // the negative depth. Taking off the radius at the end moves the zero line out to the real
    // edge and rounds the corners.
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Full-frame pictures and .jpg backgrounds are opaque rectangles that cover
// the frame; everything else is a translucent rounded rectangle or ellipse.
bool isBackground(const Entry& entry)
{
    // The comparison is case-sensitive, so ".JPG" does not match, and a file called just ".jpg" is
    // not counted either because something must precede the ending.
    const bool jpg = entry.name.size() > 4 && entry.name.compare(entry.name.size() - 4, 4, ".jpg") == 0;
    // Both sides must reach the frame size: 1024 x 768 counts as a background, 2048 x 600 does
    // not.
    return jpg || (entry.width >= 1024 && entry.height >= 768);
}

void drawShape(Canvas& canvas, Shape shape, Rgb fill, Rgb border, float fillAlpha, bool grid)
{
    const auto w = static_cast<float>(canvas.width);
    const auto h = static_cast<float>(canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // Distances are taken at pixel centres. For a plain rectangle column 0 lies at -0.5
            // and column 1 at -1.5, both within the 2 pixel border, while column 2 at -2.5 is
            // already fill.
            const float d = shapeDistance(shape, x + 0.5f, y + 0.5f, w, h);
            // Turns the distance into a soft edge one pixel wide: -0.5 or less is fully covered, 0
            // is half covered, and 0.5 or more is outside.
            const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage <= 0.f)
                continue;
            const bool edge = d > -kBorderWidth;
            // A faint 64 px grid on backgrounds shows scrolling and scaling.
            const bool line = grid && (x % 64 == 0 || y % 64 == 0);
            // Moves the fill a tenth of the way to white, so 0.5 becomes 0.55.
            const Rgb lineColour{fill.r * 0.9f + 0.1f, fill.g * 0.9f + 0.1f, fill.b * 0.9f + 0.1f};
            // The border takes precedence over the grid and stays opaque even where the fill is
            // see-through. Coverage scales only the alpha; the colour is stored unchanged, as
            // straight alpha requires.
            canvas.set(x, y, edge ? border : (line ? lineColour : fill), (edge ? 1.f : fillAlpha) * coverage);
        }
}

// Derives the whole look from the entry alone, so repeated runs give the same picture. The shape
// is painted first and the name second, because Canvas::set() overwrites.
Canvas renderPicture(const Entry& entry)
{
    const std::uint32_t hash = hashName(entry.name);
    const bool background = isBackground(entry);
    // The hue takes the hash modulo 360, saturation runs from 0.45 to 0.74 and value from 0.72 to
    // 0.91. The narrow ranges keep the fill coloured and fairly bright, while the shifts draw each
    // trait from a different part of the hash.
    const Rgb fill = hsvToRgb(static_cast<float>(hash % 360), 0.45f + (hash >> 9) % 30 / 100.f,
                              0.72f + (hash >> 14) % 20 / 100.f);
    const Rgb border{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f};
    const Shape shape = background ? Shape::Rect : ((hash >> 20) & 1 ? Shape::Ellipse : Shape::RoundedRect);
    Canvas canvas(entry.width, entry.height);
    drawShape(canvas, shape, fill, border, background ? 1.f : kFillAlpha, background);
    // Weights the channels by how bright the eye sees them. Above 0.6 the ink is black with a
    // white halo, otherwise the other way round, so the name stays readable on each fill.
    const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    const Rgb black{0.f, 0.f, 0.f};
    const Rgb white{1.f, 1.f, 1.f};
    // Backgrounds keep their name small, so it does not drown what stands on them.
    const int maxScale = background ? kBackgroundTextScale : std::numeric_limits<int>::max();
    drawText(canvas, entry.name, luminance > 0.6f ? black : white, luminance > 0.6f ? white : black, maxScale);
    return canvas;
}

// Appends length, type, data and checksum in that order. The length covers the data alone, whereas
// the checksum covers type and data but not the length.
void putPngChunk(Bytes& png, const char* type, const Bytes& data)
{
    putU32BigEndian(png, static_cast<std::uint32_t>(data.size()));
    // An index is kept and not a pointer, because the insert below may move the vector's storage.
    const std::size_t typeAt = png.size();
    putText(png, type);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt));
    putU32BigEndian(png, static_cast<std::uint32_t>(crc));
}

// 8-bit RGBA PNG, filter 0 on every row, one IDAT chunk.
std::optional<Bytes> encodePng(const Canvas& canvas)
{
    Bytes raw;
    const std::size_t stride = static_cast<std::size_t>(canvas.width) * 4;
    raw.reserve((stride + 1) * canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        // Each row starts with its filter byte, 0 for unfiltered, so a row takes stride + 1 bytes
        // in the compressed stream.
        raw.push_back(0);
        const auto row = canvas.rgba.begin() + static_cast<std::ptrdiff_t>(y * stride);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    // packedSize goes in as the capacity of the buffer and comes back as the bytes used; hence the
    // resize afterwards, without which unused bytes would end up in the chunk.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return std::nullopt;
    packed.resize(packedSize);

    Bytes header;
    putU32BigEndian(header, static_cast<std::uint32_t>(canvas.width));
    putU32BigEndian(header, static_cast<std::uint32_t>(canvas.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, filter 0, no interlace
    // The fixed PNG signature, which has to come before the first chunk. It is also what lets
    // readers recognise the format whatever the file's ending.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "IDAT", packed);
    putPngChunk(png, "IEND", {});
    return png;
}

//----------------------------------------------------------------------------
// Sounds
//----------------------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;
constexpr int kSampleRate = 22050;  // Hz, mono, 16-bit
constexpr float kAttack = 0.005f;   // seconds
constexpr float kRelease = 0.04f;   // seconds

// A short tone whose pitch, length, glide and colour come from the name.
Bytes renderTone(const std::string& name)
{
    const std::uint32_t hash = hashName(name);
    // The start pitch lies between 300 and 1199 Hz, and the end pitch is 0.75 to 1.24 times that,
    // so the tone may glide down or up.
    const float startHz = 300.f + hash % 900;
    const float endHz = startHz * (0.75f + (hash >> 20) % 50 / 100.f);
    // The remainder runs from 0 to 250 milliseconds, giving 0.15 to 0.4 s. The shortest tone has
    // 3307 samples, or 6614 bytes.
    const float seconds = 0.15f + (hash >> 10) % 251 / 1000.f;
    const float overtone = (hash >> 28) & 1 ? 0.3f : 0.f;
    const int count = static_cast<int>(seconds * kSampleRate);
    Bytes samples;
    samples.reserve(static_cast<std::size_t>(count) * 2);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float hz = startHz + (endHz - startHz) * t / seconds;
        // The phase is summed step by step because the pitch changes during the tone. Computing
        // sin(2 * pi * hz * t) directly would give a wrong pitch while it glides.
        phase += 2.0 * kPi * hz / kSampleRate;
        // The lowest of three terms wins: a rise over the first 5 ms, full level, and a fall over
        // the last 40 ms. This avoids clicks at both ends. The second factor lowers the level
        // steadily towards half by the end.
        const float envelope = std::min({1.f, t / kAttack, (seconds - t) / kRelease}) * (1.f - 0.5f * t / seconds);
        // Dividing by 1 + overtone keeps the sum of both waves within -1 to 1, so the peak after
        // the 0.45 factor is about 14745 and fits a 16-bit sample.
        const float value = static_cast<float>(std::sin(phase) + overtone * std::sin(2.0 * phase)) / (1.f + overtone);
        putU16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * envelope * 0.45f * 32767.f))));
    }
    Bytes wav;
    putText(wav, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count together with the samples.
    putU32(wav, static_cast<std::uint32_t>(36 + samples.size()));
    putText(wav, "WAVEfmt ");
    // The length of the format block, which is the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2
    // bytes.
    putU32(wav, 16);
    putU16(wav, 1);                // PCM
    putU16(wav, 1);                // mono
    putU32(wav, kSampleRate);
    putU32(wav, kSampleRate * 2);  // bytes per second
    putU16(wav, 2);                // block align
    putU16(wav, 16);               // bits per sample
    putText(wav, "data");
    putU32(wav, static_cast<std::uint32_t>(samples.size()));
    wav.insert(wav.end(), samples.begin(), samples.end());
    return wav;
}

//----------------------------------------------------------------------------
// Particle property lists
//----------------------------------------------------------------------------

std::string base64(const Bytes& data)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes become four characters of 6 bits each. At the end, missing bytes count as 0 and
    // their characters are replaced by '=', so the single byte 0x4D gives "TQ==" and empty data
    // gives an empty string.
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t a = data[i];
        const std::uint32_t b = i + 1 < data.size() ? data[i + 1] : 0;
        const std::uint32_t c = i + 2 < data.size() ? data[i + 2] : 0;
        const std::uint32_t triple = (a << 16) | (b << 8) | c;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

// gzip container (windowBits 31), as particle loaders expect for embedded textures.
std::optional<Bytes> gzip(const Bytes& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The buffer is sized for the worst case up front, so one deflate() call can finish the stream
    // and no loop is needed.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // Anything but Z_STREAM_END means the output is incomplete. The result is checked only after
    // deflateEnd(), so that zlib's memory is released on failure too.
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// 16x16 white dot with a soft edge: the particle's texture.
std::optional<Bytes> particleTexture()
{
    constexpr int kSide = 16;
    Canvas dot(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Distance from the centre as a share of the radius, measured at pixel centres. The
            // four middle pixels have r of about 0.09 and an alpha of about 0.87; in the corners r
            // is about 1.33.
            const float r = std::hypot(x + 0.5f - kSide / 2.f, y + 0.5f - kSide / 2.f) / (kSide / 2.f);
            // The clamp is needed as well as useful: beyond the radius 1 - r is negative, and
            // raising that to the power 1.5 would give NaN.
            dot.set(x, y, {1.f, 1.f, 1.f}, std::pow(std::clamp(1.f - r, 0.f, 1.f), 1.5f));
        }
    auto png = encodePng(dot);
    // The PNG is wrapped in gzip a second time, because the property list stores the texture in
    // that form before base64.
    return png ? gzip(*png) : std::nullopt;
}

// One numeric key of the property list. The integer flag only selects the XML tag, so a value
// marked with it has to be whole.
struct PlistValue {
    const char* key;
    double value;
    bool integer;
};

std::string formatNumber(double value)
{
    char buffer[32];
    // Six significant digits without trailing zeros: 0.3 prints as "0.3" and 770 as "770". Whole
    // numbers from a million up would switch to exponent form, which does not suit an <integer>
    // tag.
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::vector<PlistValue> burstValues(std::uint32_t hash)
{
    // Particles start in a strong colour picked by the name and fade to a paler one 40 degrees
    // further round the hue circle, while their alpha goes from 1 to 0.
    const Rgb start = hsvToRgb(static_cast<float>(hash % 360), 0.6f, 1.f);
    const Rgb finish = hsvToRgb(static_cast<float>((hash + 40) % 360), 0.3f, 1.f);
    // The speed varies by name from 140 to 219; the other numbers, apart from the colours, are the
    // same for each list.
    const double speed = 140 + (hash >> 8) % 80;
    return {
        {"maxParticles", 60, true}, {"duration", 0.3, false},
        {"particleLifespan", 0.6, false}, {"particleLifespanVariance", 0.25, false},
        {"angle", 90, false}, {"angleVariance", 180, false},
        {"speed", speed, false}, {"speedVariance", 60, false},
        {"gravityx", 0, false}, {"gravityy", -120, false},
        {"radialAcceleration", 0, false}, {"radialAccelVariance", 0, false},
        {"tangentialAcceleration", 0, false}, {"tangentialAccelVariance", 0, false},
        {"startParticleSize", 28, false}, {"startParticleSizeVariance", 10, false},
        {"finishParticleSize", 6, false}, {"finishParticleSizeVariance", 4, false},
        {"startColorRed", start.r, false}, {"startColorGreen", start.g, false},
        {"startColorBlue", start.b, false}, {"startColorAlpha", 1, false},
        {"startColorVarianceRed", 0.1, false}, {"startColorVarianceGreen", 0.1, false},
        {"startColorVarianceBlue", 0.1, false}, {"startColorVarianceAlpha", 0, false},
        {"finishColorRed", finish.r, false}, {"finishColorGreen", finish.g, false},
        {"finishColorBlue", finish.b, false}, {"finishColorAlpha", 0, false},
        {"finishColorVarianceRed", 0, false}, {"finishColorVarianceGreen", 0, false},
        {"finishColorVarianceBlue", 0, false}, {"finishColorVarianceAlpha", 0, false},
        {"sourcePositionx", 0, false}, {"sourcePositiony", 0, false},
        {"sourcePositionVariancex", 10, false}, {"sourcePositionVariancey", 10, false},
        {"emitterType", 0, true},  // gravity mode
        {"blendFuncSource", 770, true}, {"blendFuncDestination", 1, true},  // additive glow
        {"rotationStart", 0, false}, {"rotationStartVariance", 0, false},
        {"rotationEnd", 180, false}, {"rotationEndVariance", 90, false},
        {"rotatePerSecond", 0, false}, {"rotatePerSecondVariance", 0, false},
        {"maxRadius", 100, false}, {"maxRadiusVariance", 0, false}, {"minRadius", 0, false},
    };
}

std::optional<Bytes> renderParticleList(const std::string& name)
{
    // The texture does not depend on the name, so it is built once, on the first call. A failure
    // is remembered as well: each later particle list then fails too.
    static const std::optional<Bytes> kTexture = particleTexture();
    if (!kTexture)
        return std::nullopt;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The name only feeds the hash and is not written into the XML, so it needs no escaping here.
    for (const PlistValue& v : burstValues(hashName(name))) {
        const char* tag = v.integer ? "integer" : "real";
        xml += std::string("\t<key>") + v.key + "</key>\n\t<" + tag + ">" + formatNumber(v.value) + "</" + tag + ">\n";
    }
    xml += "\t<key>configName</key>\n\t<string>placeholder burst</string>\n";
    xml += "\t<key>textureFileName</key>\n\t<string>particle_placeholder.png</string>\n";
    xml += "\t<key>textureImageData</key>\n\t<string>" + base64(*kTexture) + "</string>\n";
    xml += "</dict>\n</plist>\n";
    return Bytes(xml.begin(), xml.end());
}

//----------------------------------------------------------------------------
// Driver
//----------------------------------------------------------------------------

struct Counts {
    int images = 0, sounds = 0, plists = 0, fonts = 0, failures = 0;
};

void generate(const Entry& entry, const fs::path& folder, Counts& counts)
{
    // Stays empty if an encoder fails, which is how the test after the switch tells that case from
    // a failed write. Each kind is counted when it is attempted, whatever the outcome.
    std::optional<Bytes> bytes;
    switch (entry.kind) {
    case Kind::Image: bytes = encodePng(renderPicture(entry)); ++counts.images; break;
    case Kind::Sound: bytes = renderTone(entry.name); ++counts.sounds; break;
    case Kind::Plist: bytes = renderParticleList(entry.name); ++counts.plists; break;
    case Kind::Font: ++counts.fonts; return;  // fonts map to system fonts elsewhere
    }
    if (!bytes) {
        logLine("cannot encode '%s'", entry.name.c_str());
        ++counts.failures;
    } else if (!writeFile(folder / entry.name, *bytes)) {
        // A failure is counted and the run goes on with the next entry, so one bad file does not
        // cost the others.
        ++counts.failures;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen <manifest> <output folder>\n");
        // Exit code 2 marks wrong usage; 1 is for problems with reading or writing.
        return 2;
    }
    const auto manifest = readManifest(argv[1]);
    if (!manifest)
        return 1;
    const fs::path folder = argv[2];
    std::error_code error;
    // With an error code passed in, this does not throw, and a folder that already exists is not
    // an error.
    fs::create_directories(folder, error);
    if (error) {
        logLine("cannot create output folder (%s: %s)", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    Counts counts;
    for (const Entry& entry : manifest->entries)
        generate(entry, folder, counts);
    // The copy is written after the assets and even if some of them failed, from the bytes as they
    // were read.
    if (!writeFile(folder / kManifestCopy, Bytes(manifest->text.begin(), manifest->text.end())))
        ++counts.failures;
    logLine("wrote %d pictures, %d sounds, %d particle lists; %d fonts listed; %d bad lines; %d failures (%s)",
            counts.images, counts.sounds, counts.plists, counts.fonts, manifest->badLines, counts.failures,
            folder.string().c_str());
    // Bad manifest lines appear in the log line above but leave the exit code at 0.
    return counts.failures == 0 ? 0 : 1;
}
