/*
 * Converts byte buffers to and from base64 text and zlib or gzip streams, writes PNG files, and
 * finds a picture's size in its header. The functions work on their arguments alone and keep no
 * state between calls. Both decoders return either the complete result or nullopt, so a caller
 * never gets half the data. For sizes, the leading bytes choose the PNG or JPEG reader, and those
 * readers rely on that check having passed. PNG writing builds each chunk's data first, then
 * appends it framed with length and checksum.
 */
#include "engine/base/Codec.h"

#include <zlib.h>

#include <cstring>

namespace engine {

// --- base64 --------------------------------------------------------------------

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a base64 digit to its 6-bit value, the reverse of indexing kBase64; -1 marks a character
// outside the alphabet.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::optional<Bytes> base64Decode(const std::string& text) {
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    // Only the low `bits` bits of buffer are still wanted; older ones drift up and fall off the
    // top, which is harmless for an unsigned. For "TWFu", T=19 and W=22 give 1238 with 12 bits
    // held; shifting right by 4 yields 77, 'M', and 4 bits wait for the next digit.
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // Once a '=' was seen, only more '=' or whitespace may follow. The number of '=' is not
        // checked, so "TQ" decodes to 'M' just as "TQ==" does.
        if (v < 0 || padding) return std::nullopt;
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // A lone sextet cannot carry a byte: the text was cut.
    if (bits >= 6) return std::nullopt;
    return out;
}

std::string base64Encode(const Bytes& bytes) {
    std::string out;
    // Every started group of three bytes gives four characters: 1 byte reserves 4, 4 bytes reserve
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits, with missing ones left as zero, then cuts them
        // into four sextets. The single byte 'M' (77) gives sextets 19 and 16, then two pads:
        // "TQ==".
        unsigned n = unsigned(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= unsigned(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out.push_back(kBase64[(n >> 18) & 63]);
        out.push_back(kBase64[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kBase64[n & 63] : '=');
    }
    return out;
}

// --- zlib ----------------------------------------------------------------------

std::optional<Bytes> inflateData(const Bytes& compressed, std::size_t maxBytes) {
    if (compressed.empty()) return std::nullopt;
    z_stream zs{};
    // 15 + 32: largest window, and let zlib tell gzip from zlib headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    // The cast only satisfies zlib's non-const field; inflate reads the input and does not write
    // to it.
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    Bytes out;
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        // Z_OK means there may be more, so the loop goes round with an empty chunk. Input that
        // stops early makes inflate report Z_BUF_ERROR once it can no longer advance, which ends
        // the loop as a failure.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t got = sizeof chunk - zs.avail_out;
        // Tested before the append, so out never grows past maxBytes; output of exactly maxBytes
        // is still accepted.
        if (out.size() + got > maxBytes) {
            rc = Z_BUF_ERROR;  // stop reading: the rest is never inflated
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    // The loop's exits all lead here, so zlib's internal state is released on failure as well as
    // success.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

Bytes gzipData(const Bytes& raw) {
    z_stream zs{};
    // 15 + 16: gzip wrapper.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound depends on the settings given to deflateInit2, so it must come after it. The
    // buffer is sized for the worst case so that one deflate call with Z_FINISH can write the
    // whole stream; it is trimmed to total_out afterwards.
    Bytes out(deflateBound(&zs, static_cast<uLong>(raw.size())) + 32);
    zs.next_in = const_cast<Bytef*>(raw.data());
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// --- picture headers ------------------------------------------------------------

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t readBigEndian32(const unsigned char* p) {
    // The bytes are widened to unsigned before shifting, since a top byte of 0x80 or more would
    // overflow a signed int. 00 00 01 E0 reads as 480.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
unsigned readBigEndian16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }

bool readPngSize(const Bytes& b, int& w, int& h) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    // Offsets: 8 signature bytes, 4 of length and 4 of type put the width at 16 and the height at
    // 20, hence the minimum of 24 bytes. A value of 2^31 or more turns negative in the cast and
    // fails the test below; w and h have been written even then.
    w = static_cast<int>(readBigEndian32(b.data() + 16));
    h = static_cast<int>(readBigEndian32(b.data() + 20));
    return w > 0 && h > 0;
}

bool isStartOfFrame(unsigned char marker) {
    // C0..CF carry a frame header, except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpegSize(const Bytes& b, int& w, int& h) {
    // Starts after the two-byte start-of-image marker, then hops from segment to segment until a
    // frame header gives the size. Each round expects i to stand on an 0xFF.
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        if (b[i] != 0xFF) return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        // Markers without a length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9 || i + 2 > b.size()) return false;
        const unsigned length = readBigEndian16(b.data() + i);
        // The length counts its own two bytes, so less than 2 is malformed, and adding it to i
        // lands on the next marker.
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            if (i + 7 > b.size()) return false;
            // From i the frame header holds length (2 bytes), sample precision (1), height (2) and
            // width (2). Height comes before width, and 7 bytes must be present.
            h = static_cast<int>(readBigEndian16(b.data() + i + 3));
            w = static_cast<int>(readBigEndian16(b.data() + i + 5));
            return w > 0 && h > 0;
        }
        i += length;
    }
    return false;
}
}  // namespace

ImageFormat sniffImageFormat(const Bytes& bytes) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return ImageFormat::Png;
    // The third 0xFF is the start of the marker that follows the start-of-image marker.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool readImageSize(const Bytes& bytes, int& width, int& height) {
    switch (sniffImageFormat(bytes)) {
        case ImageFormat::Png: return readPngSize(bytes, width, height);
        case ImageFormat::Jpeg: return readJpegSize(bytes, width, height);
        case ImageFormat::Unknown: break;
    }
    return false;
}

// --- PNG writing -----------------------------------------------------------------

namespace {
void putBigEndian32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>((v >> s) & 0xFF));
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian32(out, static_cast<uint32_t>(data.size()));
    // Kept as an index, not a pointer, because the inserts below may move the buffer. The checksum
    // runs from here over type and data, while the length field counts the data alone; an empty
    // IEND chunk therefore takes 12 bytes.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putBigEndian32(out, static_cast<uint32_t>(crc));
}
}  // namespace

Bytes encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    // Bad dimensions or too few pixels give an empty result; surplus bytes in rgba are ignored.
    // Widening before multiplying keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return {};
    Bytes out(kPngSignature, kPngSignature + 8);
    Bytes header;
    putBigEndian32(header, static_cast<uint32_t>(width));
    putBigEndian32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    putChunk(out, "IHDR", header);

    // Every row starts with filter type 0 (none).
    const std::size_t stride = std::size_t(width) * 4;
    Bytes raw;
    // One filter byte is added per row: a 2x2 picture has a stride of 8 and needs 18 raw bytes.
    raw.reserve((stride + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(stride * y), rgba.begin() + std::ptrdiff_t(stride * (y + 1)));
    }
    // packedSize goes in as the buffer's capacity and comes back as the number of bytes written,
    // so the buffer must be resized after compress2 or unused bytes would end up in the IDAT
    // chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace engine
