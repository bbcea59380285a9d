// Test entry shared by every test program. Tests never need a real display or
// sound card, and find the built resources in this build's assets folder; an
// environment that already says otherwise wins.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("NB_ASSET_DIR", NB_BINARY_DIR "/assets", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
