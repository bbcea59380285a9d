// ZoGlobalFun: the global state bits. Depends on: engine FileUtils.
#include "core/ZoGlobalFun.h"

#include "engine/core/FileUtils.h"

int ZoGlobalFun::_nGlobalStates = 0;
ZwTrackLayerInterface* ZoGlobalFun::_pCurrentTrackLayer = nullptr;

void ZoGlobalFun::setGlobalState(EZoGlobalState state, bool on) {
    // State 1 is refused here as well; it has no stored bit, and its shift count below would be
    // negative.
    if (state < kZoGlobalStateActivityIndicator || state > kZoGlobalStateLanguageImages) return;
    const int bit = 1 << (state - 2);
    _nGlobalStates = on ? (_nGlobalStates | bit) : (_nGlobalStates & ~bit);
}

bool ZoGlobalFun::getGlobalState(EZoGlobalState state) {
    // Looked up on disk at every call, so the answer changes as soon as the file appears.
    if (state == kZoGlobalStateNoSettingsFile) {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        return !files->isFileExist(files->getWritablePath() + "zoGame.dat");
    }
    if (state < kZoGlobalStateActivityIndicator || state > kZoGlobalStateLanguageImages) return false;
    // State 4, for example, tests 1 << 2, the same bit setGlobalState writes.
    return (_nGlobalStates & (1 << (state - 2))) != 0;
}
