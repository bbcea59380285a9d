// The real board set up headless for numbrook-sim: the smallest pictures, no sound, a
// settings store of its own in memory-backed scratch storage, a running scene with one
// board on it, and the game's random source installed. One at a time per process (the
// engine's director and the random source are process-wide).
// Depends on: game/rules KoGrid, KoRandomSource; engine Director/Scene/FileUtils/SettingsStore.
#pragma once

#include <memory>
#include <string>

class KoGrid;
class KoRandomSource;

namespace eng {
class SettingsStore;
}

namespace nbsim {

class SceneBoard {
public:
    // Installs `random` (not owned) as the game's source while the board lives.
    explicit SceneBoard(KoRandomSource& random);
    ~SceneBoard();
    SceneBoard(const SceneBoard&) = delete;
    SceneBoard& operator=(const SceneBoard&) = delete;

    // Null, with `problem` set, when the board cannot play (resources missing, no scratch
    // folder).
    KoGrid* getGrid() const { return _grid; }
    const std::string& getProblem() const { return _problem; }
    eng::SettingsStore* getStore() const { return _store.get(); }

private:
    std::string _dir;
    std::unique_ptr<eng::SettingsStore> _store;
    KoRandomSource* _previous = nullptr;
    KoGrid* _grid = nullptr;
    std::string _problem;
};

} // namespace nbsim
