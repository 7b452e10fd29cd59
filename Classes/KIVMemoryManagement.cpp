/*
 * Hands each request to the one shared TextureCache, so a release here affects every user of that
 * cache, not just the caller.
 */
#include "KIVMemoryManagement.h"

#include "engine/core/TextureCache.h"

using engine::TextureCache;

void KIVMemoryManagement::releaseAllImages() { TextureCache::instance().removeAllTextures(); }

void KIVMemoryManagement::releaseUnusedImages() { TextureCache::instance().removeUnusedTextures(); }

void KIVMemoryManagement::releaseImage(const std::string& file) { TextureCache::instance().removeTextureForKey(file); }

// Measures only: the dump and the byte total come from the same cache, and nothing is released.
std::size_t KIVMemoryManagement::reportMemory() {
    TextureCache::instance().dumpCachedTextureInfo();
    return TextureCache::instance().cachedPixelBytes();
}
