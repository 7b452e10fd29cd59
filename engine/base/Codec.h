// Byte-level helpers for pictures and property lists: base64, zlib/gzip
// inflate, PNG writing and reading a picture's size from its header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<unsigned char>;

/// Decodes base64 text; whitespace is skipped. nullopt on any other stray
/// character or a broken tail.
std::optional<Bytes> base64Decode(const std::string& text);
/// Encodes bytes as base64 without line breaks.
std::string base64Encode(const Bytes& bytes);

/// Largest output inflateData gives by default: an embedded picture is far
/// smaller, a gzip bomb far larger.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;

/// Inflates gzip or zlib data (told apart by its header). nullopt when the
/// data is neither, is damaged, or would inflate past maxBytes.
std::optional<Bytes> inflateData(const Bytes& compressed, std::size_t maxBytes = kMaxInflatedBytes);
/// Compresses bytes in the gzip format (tests and tools).
Bytes gzipData(const Bytes& raw);

enum class ImageFormat { Unknown, Png, Jpeg };

/// Picture format by content (never by file name).
ImageFormat sniffImageFormat(const Bytes& bytes);
/// Reads the pixel size from a PNG (IHDR) or JPEG (SOFn) header without
/// decoding; false when the bytes are neither or the header is cut short.
bool readImageSize(const Bytes& bytes, int& width, int& height);

/// Bounds of a picture the game decodes: each side, and all its pixels
/// (16 M pixels are 64 MiB of RGBA).
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 16ll << 20;
/// True when a picture of w x h pixels is within those bounds.
inline bool imageSizeAllowed(long long w, long long h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

/// Writes straight-alpha RGBA8 pixels (row 0 at the top) as a PNG file image.
Bytes encodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
