/*
 * Turns picture bytes into cached textures along two paths. The direct path reads and decodes on
 * the calling thread, while the preload path queues jobs for one worker, which posts its results
 * back to the render thread's task queue for adoption. Both share decodePicture() and end in
 * store() or, for most failures, addPlaceholder(). m_textures and m_reported are used without a
 * lock, so they belong to the render thread. m_mutex guards what the worker shares: the queue, the
 * pending names and the busy and stop flags.
 */
#include "engine/core/TextureCache.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "engine/core/AssetFile.h"
#include "engine/core/Backend.h"
#include "engine/base/Codec.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    // Never destroyed: its preload worker may still wait when the process ends.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

// The 64x64 picture takes 16384 bytes. Pixel (8,0) gives 1 + 0, odd, so black; pixel (8,8) gives 1
// + 1, even, so magenta.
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

// Works on its arguments alone and touches no cache state, which lets the worker call it without
// holding m_mutex. On false, w, h and rgba may be partly filled; only failure is meaningful.
bool TextureCache::decodePicture(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                                 std::string& failure) {
    // The header tells the size before anything is decoded; a picture too
    // large to hold is refused whole.
    if (readImageSize(bytes, w, h) && !imageSizeAllowed(w, h)) {
        failure = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
        return false;
    }
    // An unreadable header does not stop here: the decoder still gets its chance at the bytes.
    if (const ImageDecodeFn& decode = imageDecoder()) {
        bool decoded = false;
        try {
            decoded = decode(bytes, w, h, rgba);
        } catch (const std::bad_alloc&) {
            failure = "out of memory while decoding";
            return false;
        }
        // The decoder writes w and h itself, so the limit is checked again on its result. The
        // buffer must cover the claimed size: 100x50 needs at least 20000 bytes.
        if (!decoded || !imageSizeAllowed(w, h) || rgba.size() < std::size_t(w) * h * 4) {
            failure = "cannot decode";
            return false;
        }
    } else if (!readImageSize(bytes, w, h)) {
        failure = sniffImageFormat(bytes) == ImageFormat::Unknown ? "not a PNG or JPEG picture" : "broken header";
        return false;
    }
    return true;
}

RefPtr<Texture2D> TextureCache::makeTexture(const std::string& key, const std::vector<unsigned char>& bytes,
                                            std::string& failure) const {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decodePicture(bytes, w, h, rgba, failure)) return nullptr;
    RefPtr<Texture2D> tex;
    tex.reset(new Texture2D(key, w, h));
    // Gives up the reference held since creation. Kept, it would hold the count above 1 and
    // removeUnusedTextures() would never drop this texture.
    tex->release();
    tex->pixels() = std::move(rgba);
    return tex;
}

// Replaces whatever key held before. The returned pointer is borrowed: it stays valid while the
// map or another holder keeps a reference.
Texture2D* TextureCache::store(const std::string& key, RefPtr<Texture2D> texture) {
    m_textures[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::addPlaceholder(const std::string& key, const std::string& reason) {
    // m_reported is not cleared when textures are removed, so a name that fails again after a
    // removal gets a new placeholder but no second log line.
    if (m_reported.insert(key).second)
        engine::log("TEXTURE: cannot load '%s' (%s)", escapeForLog(key).c_str(), reason.c_str());
    return store(key, makePlaceholderTexture(key, bool(imageDecoder())));
}

Texture2D* TextureCache::addImage(const std::string& file) {
    // A cached placeholder is a hit too, so a missing file is not looked for again until its entry
    // is removed.
    if (Texture2D* cached = textureForKey(file)) return cached;
    std::optional<std::vector<unsigned char>> bytes = readAssetFile(file);
    if (!bytes) return addPlaceholder(file, file.empty() ? "empty file name" : "file not found");
    return addImageData(file, *bytes);
}

Texture2D* TextureCache::addImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
    if (Texture2D* cached = textureForKey(key)) return cached;
    // Counts attempts past the cache check, including those that fail or read just the header. A
    // file that was not found never gets here.
    ++m_renderThreadDecodes;
    std::string failure;
    RefPtr<Texture2D> tex = makeTexture(key, bytes, failure);
    if (!tex) return addPlaceholder(key, failure);
    return store(key, tex);
}

Texture2D* TextureCache::tryAddImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
    // A placeholder cached earlier under key is returned here, so a non-null result does not prove
    // that these bytes were decoded.
    if (Texture2D* cached = textureForKey(key)) return cached;
    ++m_renderThreadDecodes;
    std::string failure;
    RefPtr<Texture2D> tex = makeTexture(key, bytes, failure);
    return tex ? store(key, tex) : nullptr;
}

// --- preloading ---------------------------------------------------------------

void TextureCache::preload(const std::vector<std::string>& files) {
    // Repeated names in the list pass this test and are dropped by enqueue().
    for (const std::string& f : files)
        if (!f.empty() && !m_textures.count(f)) enqueue({f, {}});
}

void TextureCache::preloadFrom(const std::string& name, PictureSource source) {
    if (source) enqueue({name, std::move(source)});
}

void TextureCache::enqueue(Job job) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A name stays pending from here until its posted task runs on the render thread, so asking
    // again while it is queued, decoding or waiting adds no second job.
    if (!m_pending.insert(job.name).second) return;
    m_queue.push_back(std::move(job));
    if (!m_worker.joinable()) {
        // What the worker uses must outlive it: made first, so the exit
        // handler registered after them stops the worker before they go.
        TaskQueue::renderThread();
        FileUtils::instance();
        imageDecoder();
        // The new thread blocks on m_mutex until this method returns, then finds the job already
        // queued.
        m_worker = std::thread([this] { work(); });
        std::atexit([] { instance().stopWorker(); });
    }
    m_wake.notify_one();
}

void TextureCache::stopWorker() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    // Joined with the mutex released, because the worker must lock it again to see m_stop. A job
    // already being decoded is finished first.
    if (m_worker.joinable()) m_worker.join();
}

void TextureCache::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // Set under the same lock as the pop. Otherwise finishPreloads() could see an empty queue
        // and an idle worker while this job is still in hand.
        m_busy = true;
        // Reading and decoding run unlocked, so the render thread can queue more jobs meanwhile.
        lock.unlock();
        // Only bytes and pixels here: the texture itself is made on the render thread.
        auto decoded = std::make_shared<Decoded>();
        std::vector<unsigned char> bytes;
        if (job.source) {
            decoded->found = job.source(decoded->key, bytes);
        } else if (std::optional<std::vector<unsigned char>> file = readAssetFile(job.name)) {
            decoded->key = job.name;
            decoded->found = true;
            bytes = std::move(*file);
        }
        if (decoded->found)
            decoded->ok = decodePicture(bytes, decoded->w, decoded->h, decoded->rgba, decoded->failure);
        const std::string name = job.name;
        const bool fromFile = !job.source;
        // Posted before m_busy is cleared, so once finishPreloads() wakes, the last result is
        // already among the tasks it runs.
        TaskQueue::renderThread().post([this, name, fromFile, decoded] {
            if (!fromFile && !decoded->ok) {  // the source's owner says what went wrong
                std::lock_guard<std::mutex> lock(m_mutex);
                // Frees the name so that the same job can be queued again later.
                m_pending.erase(name);
                return;
            }
            if (fromFile && !decoded->found) decoded->key = name;
            adopt(name, *decoded);
        });
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
        if (m_stop) return;
    }
}

// Runs on the render thread. The job's name clears the pending entry, while the decoded key, which
// a source may set differently, decides the cache entry.
void TextureCache::adopt(const std::string& name, Decoded& d) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.erase(name);
    }
    const std::string& file = d.key;
    // The existing texture wins, since callers may already hold pointers to it; the worker's
    // pixels are discarded.
    if (m_textures.count(file)) return;  // loaded on the spot meanwhile
    if (!d.found) {
        addPlaceholder(file, "file not found");
        return;
    }
    if (!d.ok) {
        addPlaceholder(file, d.failure);
        return;
    }
    RefPtr<Texture2D> tex;
    tex.reset(new Texture2D(file, d.w, d.h));
    tex->release();
    tex->pixels() = std::move(d.rgba);
    store(file, tex);
}

std::size_t TextureCache::pendingPreloads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

void TextureCache::finishPreloads() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Returns at once when nothing was queued.
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    // The lock must be gone by now: the posted tasks lock m_mutex themselves, and it is not
    // recursive.
    TaskQueue::renderThread().runPending();
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the map's own reference, so nobody else uses the texture.
        if (it->second->referenceCount() == 1) it = m_textures.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { m_textures.erase(key); }

// Compares addresses without dereferencing the argument; a pointer the cache does not hold changes
// nothing.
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
    // Textures known by size alone have an empty pixel buffer and add 0.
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
