// A board on a running scene, driven on the engine's virtual clock, with a seeded random
// source, its own settings store, and recorders for the delegate calls and the sounds.
#pragma once

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoGridDelegate.h"
#include "game/rules/KoSeededRandomSource.h"
#include "game/rules/KoTile.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"

#include "../../engine/storage_test_support.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nbtest {

// Records every delegate call as text: "nextTile 3", "mergeHappen 12", "countFinish" ...
class RecordingDelegate : public KoGridDelegate {
public:
    void outOfMove() override { calls.push_back("outOfMove"); }
    void nextTile(KoTile* tile) override {
        calls.push_back("nextTile " + std::to_string(tile ? tile->getValue() : 0));
    }
    void addScore() override { calls.push_back("addScore"); }
    void addTileHappen(int direction) override {
        calls.push_back("addTileHappen " + std::to_string(direction));
    }
    void mergeHappen(int value) override { calls.push_back("mergeHappen " + std::to_string(value)); }
    void countFinish() override { calls.push_back("countFinish"); }

    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }
    std::vector<std::string> calls;
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        // What screen adaptation picks for a small window.
        eng::FileUtils::getInstance()->setResolutionDirectory("images-small");
        scene = eng::Scene::create();
        director->runWithScene(scene);
        previousRandom = KoRandomSource::setCurrent(&random);
        store = std::make_unique<eng::SettingsStore>(dir / "settings.json");
        KoEffectSound::setMuted(true);
        KoEffectSound::setListener([this](const std::string& file) { sounds.push_back(file); });
        grid = KoGrid::createWithColumnAndRowNum(4, 4);
        ASSERT_NE(grid, nullptr);
        grid->setSettingsStore(store.get());
        grid->setDelegate(&delegate);
        scene->addChild(grid);
    }

    void TearDown() override {
        eng::Director::getInstance()->reset();
        KoEffectSound::setListener(nullptr);
        KoEffectSound::setMuted(false);
        KoRandomSource::setCurrent(previousRandom);
    }

    // Frames of 1/60 s until `seconds` have passed.
    void advance(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance()->stepFrame(1.0f / 60.0f);
    }

    // Places tiles as a saved game would: one per non-zero entry of a board text (bottom
    // row first), in cell order. Spaces in the text are ignored.
    void place(std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        const std::vector<int> cells = board(text);
        ASSERT_EQ(cells.size(), 16u) << text;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] == 0) continue;
            KoTile* tile = KoTile::createWithValue(cells[i]);
            const KoTilePosition cell(static_cast<int>(i % 4), static_cast<int>(i / 4));
            tile->setTilePosition(cell);
            tile->setNextTilePosition(cell);
            grid->addTile(tile);
        }
    }

    std::string boardText() const { return text(grid->getSimpleGrid()); }

    // One whole gesture as the game view makes it, then the moves and the merge pass.
    void swipe(KoGrid::EScreenSlideDirection d) {
        grid->slideScreenBegin(d);
        grid->slideScreenMoving(d, 80);
        grid->slideScreenComplete(d);
        advance(0.1f);
    }

    TempDir dir;
    eng::Scene* scene = nullptr;
    KoSeededRandomSource random{1};
    KoRandomSource* previousRandom = nullptr;
    std::unique_ptr<eng::SettingsStore> store;
    RecordingDelegate delegate;
    std::vector<std::string> sounds;
    KoGrid* grid = nullptr;
};

inline std::string squeeze(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

} // namespace nbtest
