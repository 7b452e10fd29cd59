// The texture cache: one texture per picture file name.
//
// With a drawing backend's image decoder installed (engine/core/Backend.h)
// pictures are decoded into pixels. Headless only the size is read from the
// PNG (IHDR) or JPEG (SOFn) header; the format is told by the bytes, not by
// the name's ending.
//
// A missing or unreadable picture becomes a visible placeholder of
// kPlaceholderSize (magenta and black checks when pixels are decoded) and
// logs one line per file name ("TEXTURE: cannot load 'x.png' (reason)"). It
// is cached like any texture, so the line is not repeated and nothing crashes.
//
// Preloading: preload() reads and decodes pictures on the cache's worker
// thread and hands each result to the render thread's task queue, where it
// joins the cache (the drawing backend uploads it when first drawn). A scene
// whose pictures were preloaded decodes nothing while it is set up.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Texture2D.h"

namespace engine {

/// Side of the square placeholder texture, pixels.
constexpr int kPlaceholderSize = 64;

class TextureCache {
public:
    static TextureCache& instance();

    /// The texture of the picture file, loaded on first use; never nullptr
    /// (a placeholder when the file is missing or unreadable).
    Texture2D* addImage(const std::string& file);
    /// The texture made from a picture file's bytes, cached under key;
    /// never nullptr (a placeholder when the bytes are no picture). A texture
    /// already cached under key is returned as it is.
    Texture2D* addImageData(const std::string& key, const std::vector<unsigned char>& bytes);
    /// Like addImageData, but nullptr (nothing cached, nothing logged) when
    /// the bytes are no picture.
    Texture2D* tryAddImageData(const std::string& key, const std::vector<unsigned char>& bytes);
    /// The cached texture of key, or nullptr.
    Texture2D* textureForKey(const std::string& key) const;

    /// Drops the cache's reference to every texture; sprites keep theirs.
    void removeAllTextures();
    /// Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);

    /// Starts decoding the pictures not cached yet off the render thread; each
    /// joins the cache when the render thread next runs its posted tasks.
    void preload(const std::vector<std::string>& files);
    /// Reads a picture's cache key and bytes (off the render thread).
    using PictureSource = std::function<bool(std::string& key, std::vector<unsigned char>& bytes)>;
    /// Like preload(), for a picture found some other way (inside a particle
    /// list, say); `name` tells the job apart. A false source adds nothing.
    void preloadFrom(const std::string& name, PictureSource source);
    /// Pictures handed to preload() that have not joined the cache yet.
    std::size_t pendingPreloads() const;
    /// Blocks until the worker has decoded everything handed to it, then runs
    /// the render thread's posted tasks (tests, benchmarks, a splash).
    void finishPreloads();
    /// Pictures decoded on the calling (render) thread: cache misses.
    std::size_t renderThreadDecodes() const { return m_renderThreadDecodes; }

    std::size_t textureCount() const { return m_textures.size(); }
    /// Bytes of decoded pixels held by cached textures.
    std::size_t cachedPixelBytes() const;
    /// Logs one line per cached texture and a total.
    void dumpCachedTextureInfo() const;

private:
    TextureCache() = default;
    RefPtr<Texture2D> makeTexture(const std::string& key, const std::vector<unsigned char>& bytes,
                                  std::string& failure) const;
    Texture2D* addPlaceholder(const std::string& key, const std::string& reason);
    Texture2D* store(const std::string& key, RefPtr<Texture2D> texture);

    struct Job {
        std::string name;
        PictureSource source;  // empty: the picture file `name`
    };
    struct Decoded {
        std::string key;
        bool found = false, ok = false;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string failure;
    };
    static bool decodePicture(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                              std::string& failure);
    void work();
    void stopWorker();
    void adopt(const std::string& name, Decoded& decoded);
    void enqueue(Job job);

    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    std::unordered_set<std::string> m_reported;  // names whose failure was logged
    std::size_t m_renderThreadDecodes = 0;

    // The preload worker (started on first use, lives with the process).
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Job> m_queue;                  // to decode
    std::unordered_set<std::string> m_pending;  // queued or decoded, not in the cache yet
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker;
};

/// A placeholder texture of kPlaceholderSize under key (not cached); with
/// pixels when `withPixels` is set.
RefPtr<Texture2D> makePlaceholderTexture(const std::string& key, bool withPixels);

}  // namespace engine
