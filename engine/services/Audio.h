// Background music and sound effects.
//
// `Audio` is the facade the game talks to; an `AudioBackend` does the
// playing. The facade owns what must behave the same on every backend: effect
// ids (start at 1, never reused, 0 is never a valid id), the two volumes
// (clamped to 0..1) and the filtering of ids that were never handed out. The
// backend owns what only it can know: which effects are still sounding and
// whether the music is playing.
//
// Backends: SilentAudioBackend (the default), RecordingAudioBackend (tests),
// and the SDL_mixer one of the desktop host.
//
// Thread safety: render thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class MusicState { Stopped, Playing, Paused };

/// What a backend must do. Calls come from the facade only, with volumes
/// already clamped. Every call must be harmless for ids the backend does not
/// know (finished, stopped or never started) and for files it cannot load
/// (log one "AUDIO: ..." line and carry on).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Music: one track at a time; playing a new one replaces the current one.
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Stops the music; with release, also frees the loaded track.
    virtual void stopMusic(bool release) = 0;
    /// Starts the current track again from its beginning (playing).
    virtual void rewindMusic() = 0;
    virtual MusicState musicState() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Effects: id is fresh from the facade for every play.
    virtual void playEffect(unsigned id, const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    /// Applies to the effects sounding now and to those played later.
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
};

/// Plays nothing; remembers only the music state, so the game's queries answer.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { m_music = MusicState::Playing; }
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool) override { m_music = MusicState::Stopped; }
    void rewindMusic() override;
    MusicState musicState() const override { return m_music; }
    void setMusicVolume(float) override {}
    void playEffect(unsigned, const std::string&, bool) override {}
    void stopEffect(unsigned) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}

private:
    MusicState m_music = MusicState::Stopped;
};

/// One call the recording backend received.
struct AudioEvent {
    enum class Kind {
        PreloadMusic, PlayMusic, PauseMusic, ResumeMusic, StopMusic, RewindMusic, MusicVolume,
        PlayEffect, StopEffect, PauseEffect, ResumeEffect, PauseAllEffects, ResumeAllEffects,
        StopAllEffects, EffectsVolume, PreloadEffect, UnloadEffect
    };
    Kind kind{};
    std::string file;    // music or effect file, where the call has one
    bool loop = false;   // PlayMusic, PlayEffect
    unsigned id = 0;     // effect calls with an id
    float volume = 0.f;  // MusicVolume, EffectsVolume
    bool release = false;  // StopMusic
};

/// Records every call and models what a real player would be doing: the
/// music's state and file, the volumes, and which effects are sounding or
/// paused. Effects never end by themselves; finishEffect() ends one as if its
/// sound had run out.
class RecordingAudioBackend : public AudioBackend {
public:
    /// Creates a recorder, makes it the facade's backend and returns it (the
    /// facade owns it).
    static RecordingAudioBackend& install();

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool release) override;
    void rewindMusic() override;
    MusicState musicState() const override { return m_music; }
    void setMusicVolume(float volume) override;
    void playEffect(unsigned id, const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    /// Every call so far, oldest first.
    const std::vector<AudioEvent>& events() const { return m_events; }
    /// Forgets the recorded calls (the modelled state stays).
    void clearEvents() { m_events.clear(); }
    /// The files of every played effect, in play order.
    std::vector<std::string> playedEffects() const;
    /// How many times file was played as an effect.
    int playCount(const std::string& file) const;

    /// The file last given to playMusic (empty when none).
    const std::string& musicFile() const { return m_musicFile; }
    bool musicLoops() const { return m_musicLoop; }
    float musicVolume() const { return m_musicVolume; }
    float effectsVolume() const { return m_effectsVolume; }

    struct ActiveEffect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    /// Effects sounding or paused, by id.
    const std::map<unsigned, ActiveEffect>& activeEffects() const { return m_active; }
    bool isEffectActive(unsigned id) const { return m_active.count(id) != 0; }
    /// Ends effect id as if its sound had run out (no event is recorded).
    void finishEffect(unsigned id) { m_active.erase(id); }

private:
    void record(AudioEvent::Kind kind, const std::string& file = std::string(), unsigned id = 0);

    std::vector<AudioEvent> m_events;
    MusicState m_music = MusicState::Stopped;
    std::string m_musicFile;
    bool m_musicLoop = false;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
    std::map<unsigned, ActiveEffect> m_active;
};

/// The game's audio player.
class Audio {
public:
    /// The one player. Starts with a SilentAudioBackend and both volumes at 1.
    static Audio& instance();

    /// Hands playing to backend (nullptr installs a silent one). The old
    /// backend is stopped and destroyed; the new one receives both volumes.
    /// Ids keep counting: an id from before the switch is unknown to the new
    /// backend, so stopping it is harmless.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The backend in use (never null; the facade owns it).
    AudioBackend& backend() { return *m_backend; }

    // --- Music ----------------------------------------------------------
    void preloadMusic(const std::string& file);
    /// Starts file as background music, looped or once (default once).
    void playMusic(const std::string& file, bool loop = false);
    void pauseMusic();
    /// Resumes paused music; does nothing when music is stopped.
    void resumeMusic();
    /// Stops the music; release (default false) also frees the track.
    void stopMusic(bool release = false);
    /// Plays the current track again from its start.
    void rewindMusic();
    /// True while music is sounding (not paused, not stopped).
    bool isMusicPlaying() const;
    /// True while music is playing or paused: it will be heard once resumed.
    bool willPlayMusic() const;
    /// Music volume 0..1 (default 1).
    float musicVolume() const { return m_musicVolume; }
    /// Sets the music volume, clamped to 0..1 (NaN counts as 0).
    void setMusicVolume(float volume);

    // --- Effects --------------------------------------------------------
    /// Plays file as an effect, looped or once (default once); returns its
    /// id. Ids start at 1 and are never reused; a file the backend cannot
    /// play still gets an id (stopping it is harmless).
    unsigned playEffect(const std::string& file, bool loop = false);
    /// Stops, pauses or resumes one effect. A finished, stopped, unknown or
    /// zero id is ignored.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    /// Effect volume 0..1 (default 1); applies to effects already sounding.
    float effectsVolume() const { return m_effectsVolume; }
    /// Sets the effect volume, clamped to 0..1 (NaN counts as 0).
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    /// Silent backend, volumes back to 1 (ids keep counting).
    void reset();

private:
    Audio();
    bool isIssued(unsigned id) const { return id != 0 && id < m_nextEffectId; }

    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
    unsigned m_nextEffectId = 1;
};

}  // namespace engine
