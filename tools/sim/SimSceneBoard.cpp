// The real board, headless. Depends on: game/rules, engine.
#include "tools/sim/SimSceneBoard.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoRandomSource.h"
#include "game/rules/KoTile.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace nbsim {

SceneBoard::SceneBoard(KoRandomSource& random) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResolutionDirectory("images-small");
    // Every tile would log each missing file again: say it once and stop.
    for (const char* name : {KoTile::kBoxFile, KoTile::kGlowFile, KoTile::kNumberFont, KoTile::kScoreFont,
                             KoGrid::kBackgroundFile}) {
        if (!files->isFileExist(name)) {
            _problem = std::string("resource ") + name + " not found; build the assets or set NB_ASSET_DIR";
            return;
        }
    }
    KoEffectSound::setMuted(true);
    // The board flushes the store at the end of every game: keep it in memory-backed
    // storage when there is some, so the disk's sync time is not what gets measured.
    char dirTemplate[64];
    std::snprintf(dirTemplate, sizeof dirTemplate, "%s/numbrook-sim-XXXXXX",
                  std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    if (!::mkdtemp(dirTemplate)) {
        _problem = std::string("cannot make a scratch folder: ") + std::strerror(errno);
        return;
    }
    _dir = dirTemplate;
    _store = std::make_unique<eng::SettingsStore>(_dir + "/settings.json");
    _previous = KoRandomSource::setCurrent(&random);
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    _grid = KoGrid::createWithColumnAndRowNum(4, 4);
    if (!_grid) {
        _problem = "cannot create the board";
        return;
    }
    _grid->setSettingsStore(_store.get());
    scene->addChild(_grid);
}

SceneBoard::~SceneBoard() {
    if (_store) {
        eng::Director::getInstance()->reset();
        KoRandomSource::setCurrent(_previous);
        _store.reset();
    }
    if (!_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
}

} // namespace nbsim
