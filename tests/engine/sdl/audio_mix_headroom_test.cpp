// The game's worst overlaps of sounds, mixed by the engine and recorded by SDL's disk audio
// driver: a swipe with the pops of three merges, Play's two sounds over the music, and the
// hurried count's tones 0.05 s apart. The mix peaks at or below -1 dBFS with no clipped
// sample, and each sound heard alone keeps its loudness. The limiter itself is checked on
// made-up buffers.
#include "engine/sdl/AudioEngine.h"
#include "engine/sdl/AudioLimiter.h"

#include "tests/engine/TestFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kAssets = std::string(NB_BINARY_DIR) + "/assets/";

struct Level {
    float peak = 0;      // largest magnitude
    double rms = 0;      // over the samples above -60 dBFS
    size_t clipped = 0;  // samples at or past full scale
};

Level measure(const std::vector<float>& samples) {
    Level l;
    double sum = 0;
    size_t n = 0;
    for (float v : samples) {
        const float a = std::fabs(v);
        l.peak = std::max(l.peak, a);
        if (a >= 1.0f) ++l.clipped;
        if (a > 0.001f) {
            sum += double(v) * v;
            ++n;
        }
    }
    l.rms = n ? std::sqrt(sum / double(n)) : 0;
    return l;
}

double dB(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override { dir = nbtest::scratchDir(); }
    void TearDown() override {
        eng::AudioEngine::end();
        ::unsetenv("SDL_DISKAUDIOFILE");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }

    // Opens the engine on the disk driver, runs `play` (which may wait between sounds), lets
    // the mix run on for `tail` seconds and returns what the device played.
    std::vector<float> record(const std::function<void(eng::AudioEngine*)>& play, int tailMs) {
        eng::AudioEngine::end();
        const std::string file = dir + "/mix" + std::to_string(++runs) + ".raw";
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        EXPECT_TRUE(audio->preloadEffect(kAssets + "swipe-all.mp3")); // opens the device
        int freq = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_NE(Mix_QuerySpec(&freq, &format, &channels), 0) << "the disk driver did not open";
        EXPECT_EQ(format, AUDIO_F32SYS);
        play(audio);
        SDL_Delay(Uint32(tailMs));
        eng::AudioEngine::end(); // closes the device: the file is complete
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    }

    std::string dir;
    int runs = 0;
};

struct Overlap {
    const char* name;
    std::function<void(eng::AudioEngine*)> play;
    std::vector<const char*> sounds; // each is checked alone as well
};

std::vector<Overlap> worstOverlaps() {
    return {
        {"swipe then three merge pops",
         [](eng::AudioEngine* a) {
             a->playEffect(kAssets + "swipe-all.mp3");
             SDL_Delay(100); // the merge pass, 0.1 s after the move
             for (int i = 0; i < 3; ++i) a->playEffect(kAssets + "pop-at-open-and-combine.mp3");
         },
         {"swipe-all.mp3", "pop-at-open-and-combine.mp3"}},
        {"Play over the music",
         [](eng::AudioEngine* a) {
             a->playBackgroundMusic(kAssets + "bg_timeschange.mp3", true);
             SDL_Delay(300);
             a->playEffect(kAssets + "button-all.mp3");
             a->playEffect(kAssets + "button-start-tryagain-tutorial.mp3");
         },
         {"button-all.mp3", "button-start-tryagain-tutorial.mp3"}},
        {"the hurried count",
         [](eng::AudioEngine* a) {
             for (int tone = 1; tone <= 8; ++tone) {
                 a->playEffect(kAssets + "score" + std::to_string(tone) + ".mp3");
                 SDL_Delay(50);
             }
         },
         {"score1.mp3", "score8.mp3"}},
    };
}

TEST_F(AudioMixTest, WorstOverlapsStayUnderMinusOneDbfsWithoutAClippedSample) {
    for (const Overlap& o : worstOverlaps()) {
        const Level mix = measure(record(o.play, 400));
        ASSERT_GT(mix.peak, 0.1f) << o.name << ": nothing was heard";
        EXPECT_EQ(mix.clipped, 0u) << o.name;
        EXPECT_LE(dB(mix.peak), -1.0) << o.name << ": peak " << mix.peak;
    }
}

// Heard alone, a sound comes out as loud as it was made (within 3 dB, measured as RMS over
// its audible samples against the decoded file's own).
TEST_F(AudioMixTest, EachSoundAloneKeepsItsLoudness) {
    for (const Overlap& o : worstOverlaps()) {
        for (const char* sound : o.sounds) {
            const std::string path = kAssets + sound;
            std::vector<float> made;
            const std::vector<float> heard = record(
                [&](eng::AudioEngine* a) {
                    // The file as the mixer has it (decoded and in the device's format).
                    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
                    ASSERT_NE(chunk, nullptr) << path;
                    const float* pcm = reinterpret_cast<const float*>(chunk->abuf);
                    made.assign(pcm, pcm + chunk->alen / sizeof(float));
                    Mix_FreeChunk(chunk);
                    a->playEffect(path);
                },
                500);
            const Level alone = measure(heard), file = measure(made);
            ASSERT_GT(file.rms, 0.0) << sound;
            EXPECT_NEAR(dB(alone.rms), dB(file.rms), 3.0) << sound;
            EXPECT_NEAR(dB(alone.peak), dB(file.peak), 3.0) << sound;
        }
    }
}

TEST(AudioLimiter, PassesQuietFramesAndHoldsLoudOnesAtTheCeiling) {
    eng::AudioLimiter limiter(0.5f, 0.1f, 1000);
    struct Case {
        float left, right, wantLeft, wantRight;
    } cases[] = {
        {0.25f, -0.25f, 0.25f, -0.25f},  // under the ceiling: untouched
        {1.5f, 0.75f, 0.5f, 0.25f},      // over: both channels by the same gain
        {-2.0f, 0.0f, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        eng::AudioLimiter fresh(0.5f, 0.1f, 1000);
        float frame[2] = {c.left, c.right};
        fresh.process(frame, 1, 2);
        EXPECT_FLOAT_EQ(frame[0], c.wantLeft) << c.left;
        EXPECT_FLOAT_EQ(frame[1], c.wantRight) << c.left;
    }
    // After a loud burst the gain comes back towards 1 over the release, never past the ceiling.
    std::vector<float> burst(2 * 1000, 0.0f);
    for (int i = 0; i < 10; ++i) burst[2 * i] = burst[2 * i + 1] = 4.0f;
    for (size_t i = 20; i < burst.size(); ++i) burst[i] = 0.4f;
    limiter.process(burst.data(), 1000, 2);
    for (float v : burst) EXPECT_LE(std::fabs(v), 0.5f + 1e-6f);
    EXPECT_LT(burst[20], 0.4f) << "the gain is still down just after the burst";
    EXPECT_NEAR(burst.back(), 0.4f, 0.4f * 0.01f) << "and back after ten release times";
}

TEST(AudioLimiter, SilencesSamplesThatAreNotNumbers) {
    eng::AudioLimiter limiter(0.9f, 0.1f, 1000);
    float frame[4] = {std::nanf(""), 0.5f, INFINITY, 0.25f};
    limiter.process(frame, 2, 2);
    EXPECT_EQ(frame[0], 0.0f);
    EXPECT_FLOAT_EQ(frame[1], 0.5f);
    EXPECT_EQ(frame[2], 0.0f);
    EXPECT_FLOAT_EQ(frame[3], 0.25f);
    EXPECT_FLOAT_EQ(limiter.getGain(), 1.0f);
}

} // namespace
