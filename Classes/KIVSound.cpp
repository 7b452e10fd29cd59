/*
 * Passes music and effect calls to the one shared Audio instance and keeps no state of its own, so
 * volumes and playing sounds are common to all code using that instance. playEffect returns the id
 * that stopEffect, pauseEffect and resumeEffect expect.
 */
#include "KIVSound.h"

#include "engine/services/Audio.h"

using engine::Audio;

void KIVSound::applyPreloadMusic(const std::string& file) { Audio::instance().preloadMusic(file); }
void KIVSound::playMusic(const std::string& file, bool loop) { Audio::instance().playMusic(file, loop); }
void KIVSound::stopMusic(bool release) { Audio::instance().stopMusic(release); }
void KIVSound::pauseMusic() { Audio::instance().pauseMusic(); }
void KIVSound::resumeMusic() { Audio::instance().resumeMusic(); }
void KIVSound::rewindMusic() { Audio::instance().rewindMusic(); }
// Not interchangeable with checkMusicPlaying: this asks willPlayMusic, while that one asks
// isMusicPlaying.
bool KIVSound::checkPlayMusic() { return Audio::instance().willPlayMusic(); }
bool KIVSound::checkMusicPlaying() { return Audio::instance().isMusicPlaying(); }
void KIVSound::applyMusicVolume(float v) { Audio::instance().setMusicVolume(v); }
float KIVSound::fetchMusicVolume() { return Audio::instance().musicVolume(); }
void KIVSound::applyEffectsVolume(float v) { Audio::instance().setEffectsVolume(v); }
float KIVSound::fetchEffectsVolume() { return Audio::instance().effectsVolume(); }
// Shorthand for the overload below with loop = false.
unsigned KIVSound::playEffect(const std::string& file) { return Audio::instance().playEffect(file, false); }
// Keep the returned id when loop is true: it is what stopEffect needs to end this one sound,
// whereas stopAllEffects ends the others as well.
unsigned KIVSound::playEffect(const std::string& file, bool loop) { return Audio::instance().playEffect(file, loop); }
void KIVSound::stopEffect(unsigned id) { Audio::instance().stopEffect(id); }
void KIVSound::pauseEffect(unsigned id) { Audio::instance().pauseEffect(id); }
void KIVSound::resumeEffect(unsigned id) { Audio::instance().resumeEffect(id); }
void KIVSound::pauseAllEffects() { Audio::instance().pauseAllEffects(); }
void KIVSound::resumeAllEffects() { Audio::instance().resumeAllEffects(); }
void KIVSound::stopAllEffects() { Audio::instance().stopAllEffects(); }
void KIVSound::preloadEffect(const std::string& file) { Audio::instance().preloadEffect(file); }
void KIVSound::unloadEffect(const std::string& file) { Audio::instance().unloadEffect(file); }
