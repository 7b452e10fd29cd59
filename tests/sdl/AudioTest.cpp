// The SDL_mixer backend on SDL's dummy audio driver (no sound card needed),
// playing the generated placeholder sounds: WAV data under .mp3 names.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

class SdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a driver already chosen in the environment; dummy is only the default.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        FileUtils::instance().setSearchPaths({WHISKERBY_ASSETS_DIR});
        // The sink writes into this fixture's `lines`, so TearDown must remove it before the
        // fixture is destroyed.
        setLogSink([this](const std::string& l, bool) { lines.push_back(l); }, true);
        backend = createSdlAudioBackend();
        if (!backend) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    void TearDown() override {
        // The backend goes first, so it no longer exists when the audio it plays through is shut
        // down. After a skipped SetUp it is null and the reset does nothing.
        backend.reset();
        shutdownSdlAudio();
        setLogSink(nullptr);
        FileUtils::instance().reset();
    }
    std::unique_ptr<AudioBackend> backend;
    std::vector<std::string> lines;
};

TEST_F(SdlMixer, MusicPlaysPausesResumesRewindsAndStops) {
    AudioBackend& a = *backend;
    EXPECT_EQ(a.musicState(), MusicState::Stopped);
    a.playMusic("BGM.mp3", true);
    EXPECT_EQ(a.musicState(), MusicState::Playing);
    EXPECT_TRUE(Mix_PlayingMusic());
    a.setMusicVolume(0.3f);
    // SDL_mixer's volume runs from 0 to 128, so 0.3 gives 38.4, cut to 38. Passing -1 reads the
    // volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    a.pauseMusic();
    EXPECT_EQ(a.musicState(), MusicState::Paused);
    EXPECT_TRUE(Mix_PausedMusic());
    a.resumeMusic();
    EXPECT_EQ(a.musicState(), MusicState::Playing);
    a.rewindMusic();
    EXPECT_EQ(a.musicState(), MusicState::Playing);
    a.stopMusic(true);
    EXPECT_EQ(a.musicState(), MusicState::Stopped);
    a.resumeMusic();
    EXPECT_EQ(a.musicState(), MusicState::Stopped) << "resuming stopped music does nothing";
    EXPECT_TRUE(lines.empty());
}

TEST_F(SdlMixer, EffectsStopByTheirOwnIdOnlyAndFollowTheVolume) {
    AudioBackend& a = *backend;
    a.setEffectsVolume(0.5f);
    // Both effects loop, so neither can end by itself and upset the counts below.
    a.playEffect(1, "more button.mp3", true);
    a.playEffect(2, "play button.mp3", true);
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Half of 128 is 64. The volume was set before anything played, so a new effect must pick it
    // up. Channel 0 is read as the one the first effect took.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    a.stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    a.stopEffect(1);   // stale id
    a.stopEffect(77);  // never played
    // Effect 2 must survive both calls: an id that has ended or was never used may not stop
    // somebody else's channel.
    EXPECT_EQ(Mix_Playing(-1), 1);
    a.pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    a.resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    a.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixer, ManyEffectsAtOnceGetMoreChannels) {
    // SDL_mixer starts with 8 channels by default, so 40 looping effects fit only if the backend
    // allocates more.
    for (unsigned id = 1; id <= 40; ++id) backend->playEffect(id, "magic stars.mp3", true);
    EXPECT_EQ(Mix_Playing(-1), 40);
    backend->unloadEffect("magic stars.mp3");
    EXPECT_EQ(Mix_Playing(-1), 0) << "unloading stops what plays the sound";
}

TEST_F(SdlMixer, AMissingOrBrokenFileIsOneLogLineAndSilence) {
    backend->playEffect(1, "no such sound.mp3", false);
    backend->playMusic("no such music.mp3", true);
    EXPECT_EQ(backend->musicState(), MusicState::Stopped);
    EXPECT_EQ(Mix_Playing(-1), 0);
    int audioLines = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 for each match. Two are
    // expected: one for the effect and one for the music.
    for (const std::string& l : lines) audioLines += l.rfind("AUDIO:", 0) == 0;
    EXPECT_EQ(audioLines, 2);
}

TEST(SdlAudioDevice, WithoutADeviceThePlayerStaysSilentAfterOneLine) {
    // The 1 overwrites the variable, so opening the device fails even where a sound card exists.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l, bool) { lines.push_back(l); }, true);
    EXPECT_FALSE(installSdlAudio());
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("AUDIO: no audio device", 0), 0u) << lines[0];
    // The cast succeeds only if the silent backend is the one installed, so the effect played next
    // has somewhere harmless to go.
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&Audio::instance().backend()), nullptr);
    Audio::instance().playEffect("more button.mp3");  // harmless
    // The environment belongs to the whole process, and the fixture's setenv does not overwrite.
    // Without this line, SdlMixer tests run later would keep the unusable driver and be skipped.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
