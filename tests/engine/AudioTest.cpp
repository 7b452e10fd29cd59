/*
 * Drives the audio facade and compares its answers with what a recording backend was told. The
 * fixture installs a fresh recorder before each test and resets the shared Audio instance
 * afterwards, so volumes, music state and effects do not leak between tests. Calls go in through
 * audio() and are read back through rec(), except where a test swaps the backend and must use the
 * new recorder.
 */
#include "engine/services/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Audio;
using engine::AudioEvent;
using engine::MusicState;
using engine::RecordingAudioBackend;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { m_rec = &RecordingAudioBackend::install(); }
    void TearDown() override { Audio::instance().reset(); }

    Audio& audio() { return Audio::instance(); }
    RecordingAudioBackend& rec() { return *m_rec; }

    // Borrowed from the facade, which destroys its backend when another is set. After a switch
    // inside a test, rec() must no longer be used.
    RecordingAudioBackend* m_rec = nullptr;
};

}  // namespace

TEST_F(AudioTest, HelloAudio) {
    // Tests put a recorder behind the facade; the game just plays.
    audio().playMusic("BGM.mp3", true);
    audio().setMusicVolume(0.3f);
    unsigned click = audio().playEffect("more button.mp3");

    EXPECT_EQ(rec().musicFile(), "BGM.mp3");
    EXPECT_TRUE(rec().musicLoops());
    EXPECT_FLOAT_EQ(rec().musicVolume(), 0.3f);
    EXPECT_EQ(rec().playCount("more button.mp3"), 1);
    EXPECT_NE(click, 0u);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AudioTest, EffectIdsAreFreshForEveryPlayAcrossBackends) {
    unsigned a = audio().playEffect("a.mp3");
    unsigned b = audio().playEffect("a.mp3", true);
    audio().stopEffect(a);
    unsigned c = audio().playEffect("a.mp3");
    // The counter must continue over a switch. If ids restarted, one kept from the old backend
    // could name a different sound in the new one.
    RecordingAudioBackend& next = RecordingAudioBackend::install();
    unsigned d = audio().playEffect("a.mp3");

    EXPECT_GE(a, 1u);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_TRUE(next.isEffectActive(d));
}

TEST_F(AudioTest, VolumesAreClampedToZeroToOne) {
    struct Case { float given; float kept; };
    // NaN needs its own row because comparisons with it are false, so a plain min and max clamp
    // can let it through; here it must become 0.
    const Case kCases[] = {
        {-0.5f, 0.f}, {0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}, {1.7f, 1.f},
        {std::numeric_limits<float>::quiet_NaN(), 0.f}, {std::numeric_limits<float>::infinity(), 1.f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.given);
        audio().setMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(audio().musicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(rec().musicVolume(), c.kept);
        EXPECT_FLOAT_EQ(rec().effectsVolume(), c.kept);
    }
}

TEST_F(AudioTest, StaleAndUnknownIdsAreHarmless) {
    unsigned kept = audio().playEffect("magic stars.mp3", true);
    unsigned gone = audio().playEffect("pop.mp3");
    audio().stopEffect(gone);
    // Clearing after the first stop leaves only the calls made by the loop below in the record.
    rec().clearEvents();

    for (unsigned id : {gone, 0u, gone + 1000u}) {
        audio().stopEffect(id);
        audio().pauseEffect(id);
        audio().resumeEffect(id);
    }

    // Ids never handed out do not even reach the backend.
    for (const AudioEvent& e : rec().events()) EXPECT_EQ(e.id, gone);
    // The surviving loop proves that none of the nine stale calls hit another effect.
    ASSERT_EQ(rec().activeEffects().size(), 1u);
    EXPECT_FALSE(rec().activeEffects().at(kept).paused);
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    // The rows form one running sequence: each expectation depends on the state left by the rows
    // before it, so their order matters. The two flags differ only while music is paused, when
    // playing is false but willPlay stays true.
    struct Step { const char* what; void (*act)(Audio&); bool playing; bool willPlay; };
    const Step kSteps[] = {
        {"start", [](Audio&) {}, false, false},
        {"resume while stopped", [](Audio& a) { a.resumeMusic(); }, false, false},
        {"play", [](Audio& a) { a.playMusic("BGM.mp3", true); }, true, true},
        {"pause", [](Audio& a) { a.pauseMusic(); }, false, true},
        {"pause again", [](Audio& a) { a.pauseMusic(); }, false, true},
        {"resume", [](Audio& a) { a.resumeMusic(); }, true, true},
        {"rewind", [](Audio& a) { a.rewindMusic(); }, true, true},
        {"stop", [](Audio& a) { a.stopMusic(); }, false, false},
        {"rewind while stopped", [](Audio& a) { a.rewindMusic(); }, false, false},
    };
    for (const Step& s : kSteps) {
        s.act(audio());
        EXPECT_EQ(audio().isMusicPlaying(), s.playing) << s.what;
        EXPECT_EQ(audio().willPlayMusic(), s.willPlay) << s.what;
    }
}

TEST_F(AudioTest, BackgroundPausesEverythingAndForegroundResumes) {
    audio().playMusic("BGM.mp3", true);
    // The effect loops so that it is still active when its paused flag is looked up.
    unsigned loop = audio().playEffect("magic stars.mp3", true);

    // Going to the background.
    audio().pauseMusic();
    audio().pauseAllEffects();
    audio().setEffectsVolume(0.f);
    EXPECT_EQ(rec().musicState(), MusicState::Paused);
    EXPECT_TRUE(rec().activeEffects().at(loop).paused);
    EXPECT_FLOAT_EQ(rec().effectsVolume(), 0.f);

    // And back.
    audio().resumeMusic();
    audio().resumeAllEffects();
    audio().setEffectsVolume(1.f);
    EXPECT_EQ(rec().musicState(), MusicState::Playing);
    EXPECT_FALSE(rec().activeEffects().at(loop).paused);
    EXPECT_FLOAT_EQ(rec().effectsVolume(), 1.f);
}

TEST_F(AudioTest, StopAllCutsLoopedEffects) {
    audio().playEffect("magic stars.mp3", true);
    audio().playEffect("pop.mp3");
    audio().stopAllEffects();
    EXPECT_TRUE(rec().activeEffects().empty());
    EXPECT_EQ(rec().events().back().kind, AudioEvent::Kind::StopAllEffects);
}

TEST_F(AudioTest, SwitchingBackendsSilencesTheOldOneAndHandsOverTheVolumes) {
    // A recorder that reports its calls as it dies with the switch.
    struct Spy : RecordingAudioBackend {
        std::vector<AudioEvent>* out = nullptr;
        // The base recorder is still intact while this destructor runs, so its events can be
        // copied out. The target vector is declared before the spy and outlives it.
        ~Spy() override { *out = events(); }
    };
    std::vector<AudioEvent> oldCalls;
    auto spy = std::make_unique<Spy>();
    spy->out = &oldCalls;
    audio().setBackend(std::move(spy));
    audio().setMusicVolume(0.3f);
    audio().setEffectsVolume(0.f);
    audio().playMusic("BGM.mp3", true);
    audio().playEffect("pop.mp3", true);

    // Installing the new recorder destroys the spy, and only then is oldCalls filled.
    RecordingAudioBackend& next = RecordingAudioBackend::install();

    ASSERT_GE(oldCalls.size(), 2u);
    // The size check above keeps this index from wrapping below zero. Effects must be stopped
    // before the music, which is the final call and also asks for a release.
    EXPECT_EQ(oldCalls[oldCalls.size() - 2].kind, AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(oldCalls.back().kind, AudioEvent::Kind::StopMusic);
    EXPECT_TRUE(oldCalls.back().release);
    EXPECT_FLOAT_EQ(next.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(next.effectsVolume(), 0.f);
}

TEST_F(AudioTest, SilentBackendStillAnswersMusicQueries) {
    // This drops the recorder, so the remaining checks can only ask the facade. Game code can thus
    // rely on music state and nonzero effect ids without any sound output.
    audio().setBackend(nullptr);
    audio().playMusic("BGM.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_TRUE(audio().willPlayMusic());
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_NE(audio().playEffect("pop.mp3"), 0u);
}
