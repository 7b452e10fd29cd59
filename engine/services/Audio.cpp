/*
 * Passes the game's audio calls through the Audio facade to one replaceable backend. The facade
 * clamps volumes, hands out effect ids and drops ids it never issued before the backend sees them.
 * The silent backend tracks just the music state, while the recording one logs each call as an
 * event and then updates its model of what is sounding. Music state lives in the backend, so a
 * switch starts from the new backend's own state, but volumes live in the facade and are sent
 * again.
 */
#include "engine/services/Audio.h"

#include <algorithm>
#include <cmath>


namespace engine {
namespace {

float clampVolume(float volume) {
    // NaN fails both comparisons inside std::clamp and would come out unchanged, so it is caught
    // first.
    if (std::isnan(volume)) return 0.f;
    return std::clamp(volume, 0.f, 1.f);
}

}  // namespace

// --- SilentAudioBackend ------------------------------------------------------

void SilentAudioBackend::pauseMusic() {
    // Stopped music stays stopped; turning it into Paused would make willPlayMusic() true with
    // nothing to resume.
    if (m_music == MusicState::Playing) m_music = MusicState::Paused;
}

void SilentAudioBackend::resumeMusic() {
    if (m_music == MusicState::Paused) m_music = MusicState::Playing;
}

void SilentAudioBackend::rewindMusic() {
    // Rewinding paused music also sets it playing, but a stopped track is not revived.
    if (m_music != MusicState::Stopped) m_music = MusicState::Playing;
}

// --- RecordingAudioBackend ---------------------------------------------------

RecordingAudioBackend& RecordingAudioBackend::install() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // Taken before the move. Ownership passes to the facade but the object stays where it is, so
    // the reference holds until the backend is replaced.
    RecordingAudioBackend& ref = *backend;
    // setBackend() sends both volumes at once, so a new recorder already holds a MusicVolume and
    // an EffectsVolume event. Call clearEvents() first if a test counts events from zero.
    Audio::instance().setBackend(std::move(backend));
    return ref;
}

// Fills in the fields common to the calls. Callers with a loop, volume or release value add it
// through m_events.back() straight afterwards, so record() has to run first.
void RecordingAudioBackend::record(AudioEvent::Kind kind, const std::string& file, unsigned id) {
    AudioEvent e;
    e.kind = kind;
    e.file = file;
    e.id = id;
    m_events.push_back(e);
}

void RecordingAudioBackend::preloadMusic(const std::string& file) { record(AudioEvent::Kind::PreloadMusic, file); }

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    record(AudioEvent::Kind::PlayMusic, file);
    m_events.back().loop = loop;
    m_music = MusicState::Playing;
    m_musicFile = file;
    m_musicLoop = loop;
}

void RecordingAudioBackend::pauseMusic() {
    // The event is logged even when the state does not change, for example when no music is
    // playing.
    record(AudioEvent::Kind::PauseMusic);
    if (m_music == MusicState::Playing) m_music = MusicState::Paused;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioEvent::Kind::ResumeMusic);
    if (m_music == MusicState::Paused) m_music = MusicState::Playing;
}

void RecordingAudioBackend::stopMusic(bool release) {
    record(AudioEvent::Kind::StopMusic);
    m_events.back().release = release;
    // The file name and loop flag stay, so musicFile() still names the last track after a stop.
    m_music = MusicState::Stopped;
}

void RecordingAudioBackend::rewindMusic() {
    record(AudioEvent::Kind::RewindMusic);
    if (m_music != MusicState::Stopped) m_music = MusicState::Playing;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(AudioEvent::Kind::MusicVolume);
    m_events.back().volume = volume;
    m_musicVolume = volume;
}

void RecordingAudioBackend::playEffect(unsigned id, const std::string& file, bool loop) {
    record(AudioEvent::Kind::PlayEffect, file, id);
    m_events.back().loop = loop;
    m_active[id] = ActiveEffect{file, loop, false};
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record(AudioEvent::Kind::StopEffect, std::string(), id);
    m_active.erase(id);
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    record(AudioEvent::Kind::PauseEffect, std::string(), id);
    // Looked up with find() because operator[] would create an active effect for an id that has
    // ended or was never played.
    auto it = m_active.find(id);
    if (it != m_active.end()) it->second.paused = true;
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    record(AudioEvent::Kind::ResumeEffect, std::string(), id);
    auto it = m_active.find(id);
    if (it != m_active.end()) it->second.paused = false;
}

void RecordingAudioBackend::pauseAllEffects() {
    record(AudioEvent::Kind::PauseAllEffects);
    // Marks the effects active now; one played afterwards starts unpaused.
    for (auto& entry : m_active) entry.second.paused = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    record(AudioEvent::Kind::ResumeAllEffects);
    for (auto& entry : m_active) entry.second.paused = false;
}

void RecordingAudioBackend::stopAllEffects() {
    record(AudioEvent::Kind::StopAllEffects);
    m_active.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(AudioEvent::Kind::EffectsVolume);
    m_events.back().volume = volume;
    m_effectsVolume = volume;
}

// Preloading and unloading leave a trace in the events alone; the active effects do not change.
void RecordingAudioBackend::preloadEffect(const std::string& file) { record(AudioEvent::Kind::PreloadEffect, file); }

void RecordingAudioBackend::unloadEffect(const std::string& file) { record(AudioEvent::Kind::UnloadEffect, file); }

// Built from the event log, so clearEvents() also empties this list and sets playCount() back to
// 0.
std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> files;
    for (const AudioEvent& e : m_events)
        if (e.kind == AudioEvent::Kind::PlayEffect) files.push_back(e.file);
    return files;
}

int RecordingAudioBackend::playCount(const std::string& file) const {
    std::vector<std::string> files = playedEffects();
    return static_cast<int>(std::count(files.begin(), files.end(), file));
}

// --- Audio -------------------------------------------------------------------

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

// Starting with a silent backend means the forwarding methods need no null check.
Audio::Audio() : m_backend(std::make_unique<SilentAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Replaced before anything else so that m_backend is never null.
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // The old backend is silenced while it still exists, then destroyed by the assignment below.
    m_backend->stopAllEffects();
    m_backend->stopMusic(true);
    m_backend = std::move(backend);
    // The new backend has not heard the volumes set earlier, so both are passed on before it plays
    // anything.
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

void Audio::preloadMusic(const std::string& file) { m_backend->preloadMusic(file); }
void Audio::playMusic(const std::string& file, bool loop) { m_backend->playMusic(file, loop); }
void Audio::pauseMusic() { m_backend->pauseMusic(); }
void Audio::resumeMusic() { m_backend->resumeMusic(); }
void Audio::stopMusic(bool release) { m_backend->stopMusic(release); }
void Audio::rewindMusic() { m_backend->rewindMusic(); }
bool Audio::isMusicPlaying() const { return m_backend->musicState() == MusicState::Playing; }
bool Audio::willPlayMusic() const { return m_backend->musicState() != MusicState::Stopped; }

void Audio::setMusicVolume(float volume) {
    // The clamped value is what gets stored, so the getter and the backend agree: 1.5 is kept and
    // sent as 1.
    m_musicVolume = clampVolume(volume);
    m_backend->setMusicVolume(m_musicVolume);
}

// The first play returns 1 and leaves the counter at 2. The id is handed out whether or not the
// backend manages to play the file.
unsigned Audio::playEffect(const std::string& file, bool loop) {
    // NOTE: 2^32 - 1 plays would wrap the counter; a session plays a few thousand.
    unsigned id = m_nextEffectId++;
    m_backend->playEffect(id, file, loop);
    return id;
}

void Audio::stopEffect(unsigned id) {
    // After a single play, id 1 passes while 0 and 2 are dropped. An issued id whose effect has
    // ended still passes, and the backend has to ignore it.
    if (isIssued(id)) m_backend->stopEffect(id);
}

void Audio::pauseEffect(unsigned id) {
    if (isIssued(id)) m_backend->pauseEffect(id);
}

void Audio::resumeEffect(unsigned id) {
    if (isIssued(id)) m_backend->resumeEffect(id);
}

void Audio::pauseAllEffects() { m_backend->pauseAllEffects(); }
void Audio::resumeAllEffects() { m_backend->resumeAllEffects(); }
void Audio::stopAllEffects() { m_backend->stopAllEffects(); }

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

void Audio::preloadEffect(const std::string& file) { m_backend->preloadEffect(file); }
void Audio::unloadEffect(const std::string& file) { m_backend->unloadEffect(file); }

void Audio::reset() {
    // Volumes are reset first because setBackend() sends the stored values to the new silent
    // backend.
    m_musicVolume = 1.f;
    m_effectsVolume = 1.f;
    setBackend(nullptr);
}

}  // namespace engine
