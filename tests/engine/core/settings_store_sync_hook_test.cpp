// Settings store's sync hook: where files are durable only once synced (a browser page),
// a flush reports success only after the hook has run on the written file, and reports
// the hook's failure.
#include "engine/core/SettingsStore.h"

#include "tests/engine/storage_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using eng::SettingsStore;
using nbtest::TempDir;

namespace {

int gCalls = 0;
bool gAnswer = true;
std::string gWatched;      // the file the hook reads when it runs
std::string gSeenByHook;   // its contents at that moment
std::string gHookPath;     // the path the hook was given

bool recordingHook(const std::string& path) {
    ++gCalls;
    gHookPath = path;
    std::ifstream in(gWatched);
    std::stringstream text;
    text << in.rdbuf();
    gSeenByHook = text.str();
    return gAnswer;
}

class SettingsStoreSyncHook : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = 0;
        gAnswer = true;
        gSeenByHook.clear();
        gHookPath.clear();
        SettingsStore::setSyncHook(recordingHook);
    }
    void TearDown() override { SettingsStore::setSyncHook(nullptr); }
};

} // namespace

TEST_F(SettingsStoreSyncHook, RunsOnceAfterTheFileIsWritten) {
    TempDir dir;
    gWatched = dir / "settings.json";
    SettingsStore store(gWatched);
    store.setIntegerForKey("GameBestScore", 729);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gHookPath, gWatched) << "the hook is told which file to make durable";
    // The hook saw the new contents already in place, so what it syncs is the new file.
    EXPECT_NE(gSeenByHook.find("729"), std::string::npos) << gSeenByHook;
}

TEST_F(SettingsStoreSyncHook, ItsFailureFailsTheFlushAndKeepsTheValues) {
    TempDir dir;
    gWatched = dir / "settings.json";
    SettingsStore store(gWatched);
    store.setStringForKey("GameSimpleGrid", "0,3,0,0");
    gAnswer = false;
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(store.getStringForKey("GameSimpleGrid"), "0,3,0,0");
    gAnswer = true;
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(gCalls, 2);
}

TEST_F(SettingsStoreSyncHook, NotRunWhenTheWriteFails) {
    TempDir dir;
    // Its folder is a plain file: the write fails before anything could be synced.
    std::ofstream(dir / "blocker") << "x";
    gWatched = dir / "blocker/settings.json";
    SettingsStore store(gWatched);
    store.setBoolForKey("LuSoundControlKey", true);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(gCalls, 0);
}

TEST(SettingsStoreSyncHookOff, FlushWithoutAHookSucceeds) {
    TempDir dir;
    SettingsStore store(dir / "settings.json");
    store.setBoolForKey("LuMusicControlKey", false);
    EXPECT_TRUE(store.flush());
    SettingsStore reread(dir / "settings.json");
    EXPECT_FALSE(reread.getBoolForKey("LuMusicControlKey", true));
}

// A flush with nothing new stands on the last one only if the same hook made it durable:
// after a failed hook, or with another hook set, the file is written and synced again.
TEST_F(SettingsStoreSyncHook, NothingNewIsSkippedOnlyAfterTheSameHookSucceeded) {
    TempDir dir;
    gWatched = dir / "settings.json";
    SettingsStore store(gWatched);
    store.setIntegerForKey("GameBestScore", 48);
    gAnswer = false;
    EXPECT_FALSE(store.flush());
    gAnswer = true;
    EXPECT_TRUE(store.flush()); // the failed sync is not taken for durability
    EXPECT_EQ(gCalls, 2);
    EXPECT_TRUE(store.flush()); // synced by this hook, nothing new
    EXPECT_EQ(gCalls, 2);
    SettingsStore::setSyncHook(nullptr);
    EXPECT_TRUE(store.flush());
    SettingsStore::setSyncHook(recordingHook);
    EXPECT_TRUE(store.flush()); // the hook changed twice since its last sync
    EXPECT_EQ(gCalls, 3);
}
