// LuButtonToggle: toggle adapter + click behaviour + invocation. Depends on: LuToggleAdapter,
// LuToggleShadow, LuToggleDouble, LuTouchClick, LuInvocationMenu.
#include "ui/LuButtonToggle.h"

#include "ui/LuButtonParts.h"
#include "ui/LuCreate.h"
#include "ui/LuInvocationMenu.h"
#include "ui/LuToggleAdapter.h"
#include "ui/LuToggleDouble.h"
#include "ui/LuToggleShadow.h"
#include "ui/LuTouchClick.h"

// Builds a two-state switch from an adapter over an "on" and an "off" look, an invocation of the
// handler, and a click behaviour given both. The factories create the object, run the matching
// init and let luCreated destroy it on failure. The inits differ in the kind of look they make and
// then share build. The state itself lives in the adapter; this class reads it in isOn and flips
// it in changeState, which click uses before calling the handler.
LuButtonToggle* LuButtonToggle::createWithFileName(const std::string& onUpFile, const std::string& onDownFile,
                                                   const std::string& offUpFile, const std::string& offDownFile,
                                                   eng::Ref* target, LuMenuHandler handler) {
    auto* toggle = new LuButtonToggle();
    return luCreated(toggle,
                     toggle->initWithFileName(onUpFile, onDownFile, offUpFile, offDownFile, target, std::move(handler)));
}

LuButtonToggle* LuButtonToggle::createWithFileName(const std::string& onFile, const std::string& offFile,
                                                   eng::Ref* target, LuMenuHandler handler) {
    auto* toggle = new LuButtonToggle();
    return luCreated(toggle, toggle->initWithFileName(onFile, offFile, target, std::move(handler)));
}

bool LuButtonToggle::initWithFileName(const std::string& onFile, const std::string& offFile, eng::Ref* target,
                                      LuMenuHandler handler) {
    if (!LuEntity::init()) return false;
    if (!luButtonImagesExist("LuButtonToggle", {onFile, offFile})) return false;
    LuToggleShadow* on = LuToggleShadow::createWithFileName(onFile);
    // The second look is tried after the first succeeds, and the adapter is made when both exist.
    // Any failure reaches build as a null adapter, which refuses it.
    LuToggleShadow* off = on ? LuToggleShadow::createWithFileName(offFile) : nullptr;
    return build(off ? LuToggleAdapter::createWithRender(on, off) : nullptr, target, std::move(handler));
}

bool LuButtonToggle::initWithFileName(const std::string& onUpFile, const std::string& onDownFile,
                                      const std::string& offUpFile, const std::string& offDownFile, eng::Ref* target,
                                      LuMenuHandler handler) {
    if (!LuEntity::init()) return false;
    if (!luButtonImagesExist("LuButtonToggle", {onUpFile, onDownFile, offUpFile, offDownFile})) return false;
    LuToggleDouble* on = LuToggleDouble::createWithFileName(onUpFile, onDownFile);
    LuToggleDouble* off = on ? LuToggleDouble::createWithFileName(offUpFile, offDownFile) : nullptr;
    return build(off ? LuToggleAdapter::createWithRender(on, off) : nullptr, target, std::move(handler));
}

bool LuButtonToggle::build(LuToggleAdapter* adapter, eng::Ref* target, LuMenuHandler handler) {
    // Stored before the test, so a failed build leaves null here, a case that isOn and changeState
    // allow for.
    _toggleAdapter = adapter;
    if (!adapter) return false;
    addChild(adapter);
    _invocation = LuInvocationMenu::createWithTargetedAction(target, std::move(handler));
    if (!_invocation) return false;
    addChild(_invocation);
    // The adapter stands where a plain button passes its picture, so the click behaviour works on
    // the adapter and not on a single look.
    LuTouchClick* click = LuTouchClick::createWithRenderAndInVocation(adapter, _invocation);
    if (!click) return false;
    addChild(click);
    return true;
}

// The adapter's selected state means off, hence the negation. Without an adapter the switch reads
// as off.
bool LuButtonToggle::isOn() const { return _toggleAdapter && !_toggleAdapter->getIsSelected(); }

void LuButtonToggle::changeState() {
    if (!_toggleAdapter) return;
    // Flips the adapter as a click would. The touch-out that follows leaves the new look
    // unpressed, as no finger is there to lift. The handler is not called.
    _toggleAdapter->onClick();
    _toggleAdapter->onTouchOut();
}

void LuButtonToggle::click() {
    // The flip comes first so that the handler sees the result: a switch that was on reads false
    // from isOn inside it.
    changeState();
    if (_invocation) _invocation->invoke();
}

void LuButtonToggle::setVisible(bool visible) {
    LuEntity::setVisible(visible);
    // Holding is separate from the pause count, so showing the switch on a paused screen does not
    // wake its units.
    setUnitsHeld(!visible);
}
