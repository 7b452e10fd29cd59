#include "engine/core/TextureCache.h"

#include <new>
#include <string>

#include "engine/core/AssetFile.h"
#include "engine/core/Backend.h"
#include "engine/core/Codec.h"
#include "engine/services/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

RefPtr<Texture2D> makePlaceholderTexture(const std::string& key, bool withPixels) {
    RefPtr<Texture2D> tex;
    tex.reset(new Texture2D(key, kPlaceholderSize, kPlaceholderSize));
    tex->release();  // the RefPtr holds the only reference
    tex->setPlaceholder(true);
    if (withPixels) {
        // Magenta and black checks of 8 pixels: impossible to miss on screen.
        auto& px = tex->pixels();
        px.resize(std::size_t(kPlaceholderSize) * kPlaceholderSize * 4);
        for (int y = 0; y < kPlaceholderSize; ++y) {
            for (int x = 0; x < kPlaceholderSize; ++x) {
                const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                uint8_t* p = &px[(std::size_t(y) * kPlaceholderSize + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
    }
    return tex;
}

RefPtr<Texture2D> TextureCache::makeTexture(const std::string& key, const std::vector<unsigned char>& bytes,
                                            std::string& failure) const {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The header tells the size before anything is decoded; a picture too
    // large to hold is refused whole.
    if (readImageSize(bytes, w, h) && !imageSizeAllowed(w, h)) {
        failure = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
        return nullptr;
    }
    if (const ImageDecodeFn& decode = imageDecoder()) {
        bool decoded = false;
        try {
            decoded = decode(bytes, w, h, rgba);
        } catch (const std::bad_alloc&) {
            failure = "out of memory while decoding";
            return nullptr;
        }
        if (!decoded || !imageSizeAllowed(w, h) || rgba.size() < std::size_t(w) * h * 4) {
            failure = "cannot decode";
            return nullptr;
        }
    } else if (!readImageSize(bytes, w, h)) {
        failure = sniffImageFormat(bytes) == ImageFormat::Unknown ? "not a PNG or JPEG picture" : "broken header";
        return nullptr;
    }
    RefPtr<Texture2D> tex;
    tex.reset(new Texture2D(key, w, h));
    tex->release();
    tex->pixels() = std::move(rgba);
    return tex;
}

Texture2D* TextureCache::store(const std::string& key, RefPtr<Texture2D> texture) {
    m_textures[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::addPlaceholder(const std::string& key, const std::string& reason) {
    if (m_reported.insert(key).second)
        engine::log("TEXTURE: cannot load '%s' (%s)", escapeForLog(key).c_str(), reason.c_str());
    return store(key, makePlaceholderTexture(key, bool(imageDecoder())));
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (Texture2D* cached = textureForKey(file)) return cached;
    std::optional<std::vector<unsigned char>> bytes = readAssetFile(file);
    if (!bytes) return addPlaceholder(file, file.empty() ? "empty file name" : "file not found");
    return addImageData(file, *bytes);
}

Texture2D* TextureCache::addImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
    if (Texture2D* cached = textureForKey(key)) return cached;
    std::string failure;
    RefPtr<Texture2D> tex = makeTexture(key, bytes, failure);
    if (!tex) return addPlaceholder(key, failure);
    return store(key, tex);
}

Texture2D* TextureCache::tryAddImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
    if (Texture2D* cached = textureForKey(key)) return cached;
    std::string failure;
    RefPtr<Texture2D> tex = makeTexture(key, bytes, failure);
    return tex ? store(key, tex) : nullptr;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->referenceCount() == 1) it = m_textures.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { m_textures.erase(key); }

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

std::size_t TextureCache::cachedPixelBytes() const {
    std::size_t total = 0;
    for (const auto& [key, tex] : m_textures) total += tex->pixels().size();
    return total;
}

void TextureCache::dumpCachedTextureInfo() const {
    for (const auto& [key, tex] : m_textures) {
        engine::log("TEXTURE: '%s' refs=%u %dx%d%s", key.c_str(), tex->referenceCount(), tex->pixelsWide(),
                    tex->pixelsHigh(), tex->isPlaceholder() ? " placeholder" : "");
    }
    engine::log("TEXTURE: %zu textures, %zu pixel bytes", m_textures.size(), cachedPixelBytes());
}

}  // namespace engine
