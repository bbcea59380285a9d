// The silent (dummy) device plays sounds in real time: its short buffers must not
// make sounds end early or never.
#include "engine/sdl/AudioEngine.h"

#include "tests/engine/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AudioSilentClock, AnEffectOnTheSilentDeviceLastsAsLongAsItsSound) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const std::string tone = nbtest::scratchDir() + "/second.wav";
    nbtest::writeToneWav(tone, 1.0);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    const Uint32 start = SDL_GetTicks();
    const unsigned id = audio->playEffect(tone);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(audio->hasDevice());
    // A loaded machine only slows the silent clock: still playing shortly before its end, and
    // over well after it.
    while (SDL_GetTicks() - start < 850) {
        EXPECT_TRUE(audio->isEffectPlaying(id)) << "ended after " << SDL_GetTicks() - start << " ms";
        SDL_Delay(20);
    }
    while (audio->isEffectPlaying(id) && SDL_GetTicks() - start < 5000)
        SDL_Delay(20);
    EXPECT_FALSE(audio->isEffectPlaying(id)) << "a one-second sound still played after 5 s";
    eng::AudioEngine::end();
}

} // namespace
