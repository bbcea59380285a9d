// LuTouchDisabler: swallows every touch that reaches it. Depends on: LuTouchListener.
#include "ui/LuTouchDisabler.h"

#include "ui/LuCreate.h"
#include "ui/LuTouchListener.h"

// Registers a swallowing listener whose handlers do nothing, so a claimed touch ends here.
LuTouchDisabler* LuTouchDisabler::create() {
    auto* disabler = new LuTouchDisabler();
    return luCreated(disabler, disabler->init());
}

bool LuTouchDisabler::init() {
    if (!eng::Layer::init()) return false;
    luListenToTouches(this, true);
    setContentSize(eng::Size(0, 0));
    return true;
}

// Claiming is what makes the listener swallow the touch; while paused, false lets it go on to the
// nodes beneath.
bool LuTouchDisabler::onTouchBegan(eng::Touch*, eng::Event*) { return !_isForcePaused; }
void LuTouchDisabler::onTouchMoved(eng::Touch*, eng::Event*) {}
void LuTouchDisabler::onTouchEnded(eng::Touch*, eng::Event*) {}
void LuTouchDisabler::onTouchCancelled(eng::Touch*, eng::Event*) {}
