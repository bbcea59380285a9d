// AudioEngine on the silent dummy device: effects, music state, missing files,
// and the fallback when no audio driver can be opened.
#include "engine/sdl/AudioEngine.h"

#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Drives the audio engine through its public calls and compares what it reports with SDL_mixer's
// own state where the report alone proves too little. Each test gets a two-second tone in a
// scratch directory and an engine instance, which teardown ends. Many checks go by effect id or
// music state; the pitch, gain and late-music tests look at mixer channels, and the loop test
// reads back the samples played. A test that changes the driver calls end() first and fetches the
// instance again.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nbtest::scratchDir();
        tone = dir + "/tone.wav";
        nbtest::writeToneWav(tone, 2.0);
        audio = eng::AudioEngine::getInstance();
    }
    void TearDown() override { eng::AudioEngine::end(); }
    std::string dir, tone;
    eng::AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, MissingSoundGivesZeroIdAndOneLineNamingTheFile) {
    nbtest::LogCapture log;
    std::string missing = dir + "/nope.wav";
    EXPECT_EQ(audio->playEffect(missing), 0u);
    EXPECT_EQ(log.count("nope.wav"), 1u);
    log.clear();
    EXPECT_FALSE(audio->preloadEffect(missing));
    EXPECT_EQ(log.count("nope.wav"), 1u);
    log.clear();
    EXPECT_FALSE(audio->playBackgroundMusic(missing));
    EXPECT_EQ(log.count("nope.wav"), 1u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, CorruptSoundGivesZeroIdAndOneLine) {
    std::string bad = dir + "/bad.wav";
    nbtest::writeText(bad, "RIFF this is not a wave file at all");
    nbtest::LogCapture log;
    EXPECT_EQ(audio->playEffect(bad), 0u);
    EXPECT_EQ(log.count("bad.wav"), 1u);
}

TEST_F(AudioEngineTest, EffectPlaysWithDistinctIdsAndStops) {
    ASSERT_TRUE(audio->preloadEffect(tone));
    // Both sounds loop, so neither can run out by itself: one found silent below was paused or
    // stopped by the call before it.
    unsigned a = audio->playEffect(tone, true);
    unsigned b = audio->playEffect(tone, true, 1.5f, -0.5f, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->pauseEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    audio->resumeEffect(a);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));
}

TEST_F(AudioEngineTest, StoppingEffectsLeavesTheMusicAlone) {
    ASSERT_TRUE(audio->playBackgroundMusic(tone));
    unsigned fx = audio->playEffect(tone, true);
    ASSERT_NE(fx, 0u);
    // The music sits on a mixer channel too (channel 0, as the late-music test checks), so halting
    // every SDL_mixer channel at once would take it along with the effects.
    audio->stopAllEffects();
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicIsNotPlayingWhilePaused) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    ASSERT_TRUE(audio->playBackgroundMusic(tone, true));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic(); // resuming a stopped music does not start it
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, ResumeAllKeepsWhatWasPausedOnPurpose) {
    ASSERT_TRUE(audio->playBackgroundMusic(tone));
    unsigned running = audio->playEffect(tone, true);
    unsigned held = audio->playEffect(tone, true);
    audio->pauseEffect(held);
    // held is already paused here. pauseAll() must tell what it stops itself from what it finds
    // paused, or resumeAll() would wake held along with running.
    audio->pauseAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isEffectPlaying(running));
    audio->resumeAll();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isEffectPlaying(running));
    EXPECT_FALSE(audio->isEffectPlaying(held));

    audio->pauseBackgroundMusic();
    audio->pauseAll();
    audio->resumeAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroOne) {
    struct Case {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        audio->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.out) << c.in;
        audio->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.out) << c.in;
    }
}

TEST_F(AudioEngineTest, UnloadWhilePlayingStopsTheSound) {
    // At pitch 2.0 the channel plays a resampled copy, not the file's own data, so unloading by
    // file name has to reach that copy as well.
    unsigned id = audio->playEffect(tone, true, 2.0f);
    ASSERT_NE(id, 0u);
    audio->unloadEffect(tone);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_NE(audio->playEffect(tone), 0u); // loads again
}

// The chunk SDL_mixer is playing for an effect id (the test peeks below the engine).
Mix_Chunk* playingChunk(eng::AudioEngine* audio, unsigned id) {
    // SDL_mixer knows nothing of effect ids, so the channel is found by trial: pause one, ask the
    // engine whether the id still plays, then resume it. The id must be playing when this is
    // called; for a paused or ended one, the first busy channel would pass as its own.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        if (!Mix_Playing(ch)) continue;
        Mix_Pause(ch);
        bool mine = !audio->isEffectPlaying(id);
        Mix_Resume(ch);
        if (mine) return Mix_GetChunk(ch);
    }
    return nullptr;
}

TEST_F(AudioEngineTest, PitchResamplesTheSound) {
    // The length is the inverse of the pitch: 2.0 leaves half the bytes, 0.5 gives twice as many.
    // The last two cases are out of range: 10.0 gives 0.25, the length for pitch 4, and -3.0 keeps
    // the original length.
    struct Case {
        float pitch;
        double lengthRatio;
    } cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {0.5f, 2.0}, {1.5f, 1 / 1.5}, {10.0f, 0.25}, {-3.0f, 1.0}};
    unsigned plain = audio->playEffect(tone, true);
    Mix_Chunk* base = playingChunk(audio, plain);
    ASSERT_NE(base, nullptr);
    for (const Case& c : cases) {
        unsigned id = audio->playEffect(tone, true, c.pitch);
        ASSERT_NE(id, 0u) << c.pitch;
        Mix_Chunk* chunk = playingChunk(audio, id);
        ASSERT_NE(chunk, nullptr) << c.pitch;
        EXPECT_NEAR(double(chunk->alen) / base->alen, c.lengthRatio, 0.01) << "pitch " << c.pitch;
        audio->stopEffect(id);
    }
}

TEST_F(AudioEngineTest, GainAndEffectsVolumeMultiply) {
    audio->setEffectsVolume(0.5f);
    unsigned id = audio->playEffect(tone, true, 1.0f, 0.0f, 0.5f);
    unsigned full = audio->playEffect(tone, true);
    int channel = -1, fullChannel = -1;
    // The channels are told apart by volume. With MIX_MAX_VOLUME at 128, the first effect plays at
    // 128 * 0.5 * 0.5 = 32 and the second at 64. Raising the effects volume to 1.0 below doubles
    // both, to 64 and 128.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        if (!Mix_Playing(ch)) continue;
        (Mix_Volume(ch, -1) == MIX_MAX_VOLUME / 4 ? channel : fullChannel) = ch;
    }
    ASSERT_NE(id, 0u);
    ASSERT_NE(full, 0u);
    ASSERT_GE(channel, 0) << "a gain of 0.5 at volume 0.5 plays at a quarter";
    ASSERT_GE(fullChannel, 0);
    EXPECT_EQ(Mix_Volume(fullChannel, -1), MIX_MAX_VOLUME / 2);
    audio->setEffectsVolume(1.0f); // playing effects follow the volume
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(fullChannel, -1), MIX_MAX_VOLUME);
}

// With a driver that cannot open, the engine falls back to the silent one and says so once.
TEST_F(AudioEngineTest, UnusableDriverFallsBackSilentlyAfterOneLine) {
    // SetUp has already fetched an engine, and the driver hint counts when audio is opened, so the
    // old engine has to go first.
    eng::AudioEngine::end();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    nbtest::LogCapture log;
    audio = eng::AudioEngine::getInstance();
    unsigned id = audio->playEffect(tone, true);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio->playBackgroundMusic(tone));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseAll();
    audio->resumeAll();
    // One line in total, whatever it says: playing the effect, starting the music and pausing
    // everything must add none of their own.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("no audio device"), 1u);
}

// A music the host delivers after the start: asked for before it came, it is wanted but
// silent (no warning), and what was done with it meanwhile decides what its arrival does.
TEST_F(AudioEngineTest, MusicComingLaterStartsOnArrivalAsLeftMeanwhile) {
    enum class Meanwhile { Nothing, Paused, PausedAndResumed, Stopped, OtherMusic, FetchFailed };
    for (Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::Paused, Meanwhile::PausedAndResumed,
                                Meanwhile::Stopped, Meanwhile::OtherMusic, Meanwhile::FetchFailed}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        eng::AudioEngine::end();
        audio = eng::AudioEngine::getInstance();
        // Each round has its own file name, or a file written for an earlier round would already
        // be there and the music would not be late.
        const std::string late = dir + "/late" + std::to_string(static_cast<int>(meanwhile)) + ".wav";
        audio->expectMusicLater(late);
        nbtest::LogCapture log;
        ASSERT_TRUE(audio->playBackgroundMusic(late, true));
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_EQ(log.count("cannot"), 0u);
        switch (meanwhile) {
        case Meanwhile::Paused: audio->pauseBackgroundMusic(); break;
        case Meanwhile::PausedAndResumed:
            audio->pauseBackgroundMusic();
            audio->resumeBackgroundMusic();
            break;
        case Meanwhile::Stopped: audio->stopBackgroundMusic(); break;
        case Meanwhile::OtherMusic: ASSERT_TRUE(audio->playBackgroundMusic(tone, true)); break;
        default: break;
        }
        // The arrival is announced in the failed round as well, with no file written; that is when
        // the missing music gets its one log line.
        if (meanwhile != Meanwhile::FetchFailed) nbtest::writeToneWav(late, 2.0);
        audio->lateFilesArrived();

        // wanted means the late music itself should now be playing. With OtherMusic something
        // plays too, but it is the tone, which the arrival must not replace.
        const bool wanted = meanwhile == Meanwhile::Nothing || meanwhile == Meanwhile::PausedAndResumed;
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), wanted || meanwhile == Meanwhile::OtherMusic);
        if (wanted || meanwhile == Meanwhile::Paused) {
            ASSERT_TRUE(audio->hasDevice());
            // Mix_Playing() also counts a paused channel, so a music paused meanwhile must still
            // be loaded and placed on channel 0; Mix_Paused() then tells the two states apart.
            EXPECT_NE(Mix_Playing(0), 0);
            EXPECT_EQ(Mix_Paused(0) != 0, meanwhile == Meanwhile::Paused);
        }
        if (meanwhile == Meanwhile::Paused) {
            audio->resumeBackgroundMusic();
            EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        }
        // The file never came: said once, as for any missing music.
        EXPECT_EQ(log.count("cannot load"), meanwhile == Meanwhile::FetchFailed ? 1u : 0u);
        if (meanwhile == Meanwhile::Stopped && audio->hasDevice()) {
            EXPECT_EQ(Mix_Playing(0), 0);
        }
    }
}

// Background music loops sample-exactly. The disk driver records what the mixer plays; a
// 0.1 s tone (a whole number of periods) looped for several rounds must show no silent
// stretch at its loop points, where a streamed mp3 would leave about 44 ms of silence.
// The ".ogg" beside a named ".mp3" is the one played: SDL_mixer tells formats by their
// bytes, so WAV data under the .ogg name stands in for an Ogg file here.
TEST_F(AudioEngineTest, LoopedMusicHasNoSilenceAtItsLoopPoints) {
    eng::AudioEngine::end();
    // The disk driver takes its output path from SDL_DISKAUDIOFILE when it opens, so the variable
    // and the hint are both set before the engine is fetched.
    const std::string mixed = dir + "/mixed.raw";
    ::setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    nbtest::writeToneWav(dir + "/loop.ogg", 0.1);
    audio = eng::AudioEngine::getInstance();
    ASSERT_TRUE(audio->playBackgroundMusic(dir + "/loop.mp3"));

    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0) << "the disk driver did not open";
    // The recording is raw samples with no header, so the reading below relies on these checks:
    // two 4-byte floats make a frame of 8 bytes.
    ASSERT_EQ(format, AUDIO_F32SYS); // the engine mixes in float
    ASSERT_EQ(channels, 2);
    // Wait (at most 10 s) until the driver has written half a second: five loop points.
    const size_t wanted = size_t(freq) * 8 / 2;
    for (int i = 0; i < 1000 && std::filesystem::exists(mixed) && std::filesystem::file_size(mixed) < wanted; ++i)
        SDL_Delay(10);
    eng::AudioEngine::end(); // closes the device, so the file is complete
    ::unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(mixed, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t frames = bytes.size() / 8;
    ASSERT_GE(frames, wanted / 8) << "the driver wrote too little";
    auto left = [&](size_t i) {
        float v = 0;
        std::memcpy(&v, &bytes[8 * i], sizeof v);
        return v;
    };
    const float loud = 0.09f, quiet = 0.003f; // the tone peaks near 0.37
    // first starts past the end and last at 0, so a recording with no loud sample fails the check
    // that first is below last.
    size_t first = frames, last = 0;
    for (size_t i = 0; i < frames; ++i) {
        if (std::abs(left(i)) < loud) continue;
        first = std::min(first, i);
        last = i;
    }
    ASSERT_LT(first, last) << "nothing was heard";
    ASSERT_GE(last - first, size_t(freq) * 3 / 10) << "fewer than three loop points were heard";
    size_t run = 0, longest = 0;
    // Counts quiet samples in a row; a louder one resets the count. The tone passes through zero
    // in every period, so runs under 1 ms are allowed. At 44100 Hz that means fewer than 44
    // frames, while a gap of 44 ms would be about 1940.
    for (size_t i = first; i <= last; ++i) {
        run = std::abs(left(i)) < quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, size_t(freq) / 1000) << "a silent stretch of " << longest << " frames";
}

} // namespace
