/*
 * Plays one music track and many overlapping effects through SDL_mixer, behind the engine's
 * AudioBackend interface. Music is held as a single loaded track together with its file bytes,
 * while effects are decoded once, cached by file name and started on whichever channel is free. A
 * map from channel to effect id lets later calls find a running effect again. The functions at the
 * end open the device, hand a backend to the audio player and close the device; a file-wide flag
 * keeps the opening from being repeated.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 1024;
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

bool g_deviceOpen = false;

// MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
int mixVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }

std::optional<std::vector<unsigned char>> readAsset(const std::string& file) {
    return FileUtils::instance().getFileData(file);
}

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() { Mix_AllocateChannels(kFirstChannels); }
    // Playback is halted before anything is freed, so no channel is left using a chunk. The mixer
    // must still be open when this runs.
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& [file, chunk] : m_chunks) Mix_FreeChunk(chunk);
    }

    // --- music ------------------------------------------------------------
    void preloadMusic(const std::string& file) override { loadMusic(file); }

    void playMusic(const std::string& file, bool loop) override {
        // A track that is already loaded is not read again, so playing it a second time just
        // restarts it.
        if (!loadMusic(file)) return;
        m_loop = loop;
        if (Mix_PlayMusic(m_music, loop ? -1 : 0) != 0) {
            log("AUDIO: cannot play music '%s' (%s)", file.c_str(), Mix_GetError());
            return;
        }
        m_state = MusicState::Playing;
    }
    void pauseMusic() override {
        // Asking musicState() instead of reading m_state first notices a track that has ended by
        // itself, which must not be marked as paused.
        if (musicState() != MusicState::Playing) return;
        Mix_PauseMusic();
        m_state = MusicState::Paused;
    }
    void resumeMusic() override {
        if (m_state != MusicState::Paused) return;
        Mix_ResumeMusic();
        m_state = MusicState::Playing;
    }
    void stopMusic(bool release) override {
        Mix_HaltMusic();
        m_state = MusicState::Stopped;
        if (release) freeMusic();
    }
    // Starts the loaded track from the beginning with the loop setting of the last playMusic, even
    // if it was paused or stopped.
    void rewindMusic() override {
        if (!m_music) return;
        Mix_HaltMusic();
        if (Mix_PlayMusic(m_music, m_loop ? -1 : 0) == 0) m_state = MusicState::Playing;
    }
    // The end of a track is noticed only when someone asks, which is why m_state is mutable and
    // changes in a const method.
    MusicState musicState() const override {
        // A track played once ends by itself.
        if (m_state == MusicState::Playing && !Mix_PlayingMusic()) m_state = MusicState::Stopped;
        return m_state;
    }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }

    // --- effects ------------------------------------------------------------
    void playEffect(unsigned id, const std::string& file, bool loop) override {
        Mix_Chunk* chunk = loadChunk(file);
        if (!chunk) return;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // Channel -1 asks the mixer for any free channel. When none is free, the pool grows and
        // the start is tried once more.
        if (channel < 0 && growChannels()) channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            log("AUDIO: no free channel for '%s' (%s)", file.c_str(), Mix_GetError());
            return;
        }
        // Volume belongs to the channel, and one added by growth has not had the effects volume
        // applied, so it is set at each start.
        Mix_Volume(channel, mixVolume(m_effectsVolume));
        // Replaces the previous owner, so the id of an effect that played here earlier no longer
        // reaches this channel.
        m_owner[channel] = id;
    }
    void stopEffect(unsigned id) override {
        const int ch = channelOf(id);
        if (ch >= 0) Mix_HaltChannel(ch);
    }
    void pauseEffect(unsigned id) override {
        const int ch = channelOf(id);
        if (ch >= 0) Mix_Pause(ch);
    }
    void resumeEffect(unsigned id) override {
        const int ch = channelOf(id);
        if (ch >= 0) Mix_Resume(ch);
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        m_owner.clear();
    }
    void setEffectsVolume(float volume) override {
        m_effectsVolume = volume;
        Mix_Volume(-1, mixVolume(volume));
    }
    void preloadEffect(const std::string& file) override { loadChunk(file); }
    void unloadEffect(const std::string& file) override {
        auto it = m_chunks.find(file);
        if (it == m_chunks.end()) return;
        // Channels still playing the chunk must let go of it first.
        for (auto o = m_owner.begin(); o != m_owner.end();) {
            // The chunk is compared, not the id, because several channels may be playing the same
            // file. Erasing returns the next entry, so the loop advances by itself in the other
            // branch only.
            if (Mix_GetChunk(o->first) == it->second) {
                Mix_HaltChannel(o->first);
                o = m_owner.erase(o);
            } else {
                ++o;
            }
        }
        Mix_FreeChunk(it->second);
        m_chunks.erase(it);
    }

private:
    bool loadMusic(const std::string& file) {
        if (m_music && m_musicFile == file) return true;
        auto bytes = readAsset(file);
        // Checked before the old track is touched: an unreadable file leaves the current music
        // playing.
        if (!bytes || bytes->empty()) {
            log("AUDIO: cannot read music '%s'", file.c_str());
            return false;
        }
        // The old track streams from m_musicBytes, so it must be halted and freed before those
        // bytes are replaced. Loading a different file therefore ends the current music.
        Mix_HaltMusic();
        freeMusic();
        // The mixer streams from the bytes, so they stay with the track.
        m_musicBytes = std::move(*bytes);
        SDL_RWops* rw = SDL_RWFromConstMem(m_musicBytes.data(), int(m_musicBytes.size()));
        // The 1 makes the mixer close rw itself.
        m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!m_music) {
            log("AUDIO: cannot decode music '%s' (%s)", file.c_str(), Mix_GetError());
            m_musicBytes.clear();
            return false;
        }
        m_musicFile = file;
        m_state = MusicState::Stopped;
        return true;
    }
    void freeMusic() {
        if (m_music) Mix_FreeMusic(m_music);
        m_music = nullptr;
        m_musicFile.clear();
        m_musicBytes.clear();
    }
    // Returns the cached chunk or decodes the file and caches it. Failures are not cached, so the
    // next request reads the file again. The cache owns the chunk; callers must not free it.
    Mix_Chunk* loadChunk(const std::string& file) {
        auto it = m_chunks.find(file);
        if (it != m_chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (auto bytes = readAsset(file); bytes && !bytes->empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decodes all: bytes may go
            if (!chunk) log("AUDIO: cannot decode effect '%s' (%s)", file.c_str(), Mix_GetError());
        } else {
            log("AUDIO: cannot read effect '%s'", file.c_str());
        }
        if (chunk) m_chunks[file] = chunk;
        return chunk;
    }
    // Doubles the pool up to the limit: 16, 32, 64, 128, 256, then false. Passing -1 only asks for
    // the present count.
    bool growChannels() {
        const int now = Mix_AllocateChannels(-1);
        if (now >= kMaxChannels) return false;
        Mix_AllocateChannels(std::min(kMaxChannels, now * 2));
        return true;
    }
    // The channel effect id still plays on, or -1 once the channel went on to
    // another effect or fell silent.
    int channelOf(unsigned id) const {
        // Entries of finished effects stay in the map until their channel is reused, hence the
        // check with the mixer. Mix_Playing also counts a paused channel, so resumeEffect can
        // still find its effect.
        for (const auto& [ch, owner] : m_owner)
            if (owner == id) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }

    Mix_Music* m_music = nullptr;
    std::string m_musicFile;
    std::vector<unsigned char> m_musicBytes;
    bool m_loop = false;
    mutable MusicState m_state = MusicState::Stopped;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<int, unsigned> m_owner;  // channel -> effect id last played on it
    // Kept so that effects started later get the same volume as those already running.
    float m_effectsVolume = 1.f;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlAudioBackend() {
    // The device is opened once; later calls only build another backend on it.
    if (!g_deviceOpen) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
            log("AUDIO: no audio device, playing silently (%s)", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // real assets; the placeholders are WAV
        g_deviceOpen = true;
    }
    return std::make_unique<SdlMixerBackend>();
}

bool installSdlAudio() {
    auto backend = createSdlAudioBackend();
    if (!backend) return false;
    Audio::instance().setBackend(std::move(backend));
    return true;
}

// The player is told to give up its backend first, because the backend's destructor calls the
// mixer and needs it open. Does nothing if the device was never opened, and clearing the flag
// allows a later reopening.
void shutdownSdlAudio() {
    if (!g_deviceOpen) return;
    Audio::instance().setBackend(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}


}  // namespace engine
