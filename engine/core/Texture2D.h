// A picture the texture cache loaded: its size and, where a backend decoded
// them, its pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    /// Data a drawing backend attaches to a texture (its GPU or SDL object).
    struct BackendData {
        virtual ~BackendData() = default;
    };

    Texture2D(std::string key, int pixelsWide, int pixelsHigh)
        : m_key(std::move(key)), m_wide(pixelsWide), m_high(pixelsHigh) {}

    /// The cache key: the file name the picture was asked for by.
    const std::string& key() const { return m_key; }
    int pixelsWide() const { return m_wide; }
    int pixelsHigh() const { return m_high; }
    /// Content size in points (one point per pixel: no content scale).
    Size contentSize() const { return {float(m_wide), float(m_high)}; }

    /// Straight-alpha RGBA8 pixels, row 0 at the top; empty when only the size is known.
    std::vector<uint8_t>& pixels() { return m_pixels; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    bool hasPixels() const { return !m_pixels.empty(); }

    /// True for the stand-in made when the file could not be read.
    bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool p) { m_placeholder = p; }

    /// Bumped whenever pixels change, so backends know to re-upload.
    uint32_t revision() const { return m_revision; }
    void markDirty() { ++m_revision; }

    std::unique_ptr<BackendData> backend;

private:
    std::string m_key;
    int m_wide = 0, m_high = 0;
    std::vector<uint8_t> m_pixels;
    bool m_placeholder = false;
    uint32_t m_revision = 0;
};

}  // namespace engine
