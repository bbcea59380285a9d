// The puzzle's one way to play a sound effect. Sounds go through the scene
// (LuScene::playEffectSound), so the player's sound switch applies; tests and tools may
// listen to every request, or mute the scene call (the simulator runs thousands of games).
// Depends on: ui LuScene.
#pragma once

#include <functional>
#include <string>

class KoEffectSound {
public:
    using Listener = std::function<void(const std::string& file)>;

    static void play(const std::string& file);
    // Called with every requested effect before it reaches the scene; empty to stop.
    static void setListener(Listener listener);
    // While muted, requests reach the listener only.
    static void setMuted(bool muted);
    static bool isMuted();
};
