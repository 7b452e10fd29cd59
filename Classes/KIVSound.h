// Music and sound effects. Nothing here looks at the sound switch: callers do.
#pragma once

#include <string>

// Gives the game static calls for music and effects, with no object to create and no data member
// in the class. Music calls take no handle, so they act on the current music as a whole, while
// single effects are stopped, paused and resumed through the id that playEffect returns. The short
// playMusic and stopMusic forms pass false to the full ones.
class KIVSound {
public:
    static void applyPreloadMusic(const std::string& file);
    static void playMusic(const std::string& file, bool loop);
    static void playMusic(const std::string& file) { playMusic(file, false); }
    static void stopMusic(bool release);
    static void stopMusic() { stopMusic(false); }
    static void pauseMusic();
    static void resumeMusic();
    static void rewindMusic();
    static bool checkPlayMusic();
    static bool checkMusicPlaying();
    static void applyMusicVolume(float volume);
    static float fetchMusicVolume();
    static void applyEffectsVolume(float volume);
    static float fetchEffectsVolume();
    /// Plays an effect once (or looped); returns its sound id.
    static unsigned playEffect(const std::string& file);
    static unsigned playEffect(const std::string& file, bool loop);
    static void stopEffect(unsigned soundId);
    static void pauseEffect(unsigned soundId);
    static void resumeEffect(unsigned soundId);
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void stopAllEffects();
    static void preloadEffect(const std::string& file);
    static void unloadEffect(const std::string& file);
};
