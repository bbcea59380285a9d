// Effect sounds of the puzzle. Depends on: ui LuScene.
#include "game/rules/KoEffectSound.h"

#include "ui/LuScene.h"

namespace {
// Passes each requested sound first to an optional listener, then, unless muted, to the scene;
// both settings are shared by the whole program and last until changed.
KoEffectSound::Listener sListener;
bool sMuted = false;
} // namespace

void KoEffectSound::play(const std::string& file) {
    if (sListener) sListener(file);
    if (sMuted) return;
    LuScene::getInstance()->playEffectSound(file);
}

void KoEffectSound::setListener(Listener listener) { sListener = std::move(listener); }

void KoEffectSound::setMuted(bool muted) { sMuted = muted; }

bool KoEffectSound::isMuted() { return sMuted; }
