// The display started ahead on another thread: the window takes its video start over (so
// closing the window ends it), a preparation racing the window's start neither races SDL nor
// leaves a start behind, and one that comes after the window does nothing. On the dummy video
// driver, which the tests use; each test is a process of its own, as the takeover is once.
#include "tests/engine/HeadlessFixture.h"

#include "engine/sdl/PreparedDisplay.h"

#include <thread>

namespace {

// A preparation on a thread of its own, which then frees its SDL error text as a thread SDL
// made would (the dummy driver has no GL library, so the preparation sets one).
void prepareOnThisThread() {
    eng::prepareDisplay();
    SDL_TLSCleanup();
}

class PreparedDisplayTest : public nbtest::HeadlessFixture {
protected:
    void openWindow(bool headless = false) {
        eng::RunOptions o;
        o.width = 40;
        o.height = 30;
        o.headless = headless;
        openSurfaceWith(o);
    }
};

TEST_F(PreparedDisplayTest, WindowTakesOverTheVideoStartedAhead) {
    std::thread(prepareOnThisThread).join();
    ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the preparation started no video";
    openWindow();
    ASSERT_NE(surface->getWindow(), nullptr);
    EXPECT_FALSE(surface->isHeadless());
    nbtest::releaseEngine(surface);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the prepared start outlived the window";
}

TEST_F(PreparedDisplayTest, HeadlessSurfaceAfterAPreparationEndsItsStartToo) {
    std::thread(prepareOnThisThread).join();
    openWindow(true);
    EXPECT_TRUE(surface->isHeadless());
    nbtest::releaseEngine(surface);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(PreparedDisplayTest, PreparationRacingTheWindowLeavesOneStart) {
    // Whichever comes first, the window opens and owns the only start of the video.
    std::thread preparing(prepareOnThisThread);
    openWindow();
    preparing.join();
    ASSERT_NE(surface->getWindow(), nullptr);
    nbtest::releaseEngine(surface);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(PreparedDisplayTest, PreparationAfterTheWindowDoesNothing) {
    openWindow();
    nbtest::releaseEngine(surface);
    std::thread(prepareOnThisThread).join();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    const eng::PreparedDisplay left = eng::takePreparedDisplay();
    EXPECT_FALSE(left.video);
    EXPECT_FALSE(left.gl);
}

} // namespace
