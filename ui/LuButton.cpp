// LuButton: image render + click behaviour + invocation. Depends on: LuToggleShadow,
// LuToggleDouble, LuTouchClick, LuInvocationMenu.
#include "ui/LuButton.h"

#include "ui/LuButtonParts.h"
#include "ui/LuCreate.h"
#include "ui/LuInvocationMenu.h"
#include "ui/LuToggleDouble.h"
#include "ui/LuToggleShadow.h"
#include "ui/LuTouchClick.h"

// Builds a button from three children: a picture, an invocation of the handler, and a click
// behaviour that is given the other two. Each factory runs the init with the same arguments and
// lets luCreated destroy the button if that fails. The inits differ in the picture they create and
// share the assembly, and hiding the button also holds its units.
LuButton* LuButton::createWithFileName(const std::string& upFile, const std::string& downFile, eng::Ref* target,
                                       LuMenuHandler handler) {
    auto* button = new LuButton();
    return luCreated(button, button->initWithFileName(upFile, downFile, target, std::move(handler)));
}

LuButton* LuButton::createWithFileName(const std::string& file, eng::Ref* target, LuMenuHandler handler) {
    auto* button = new LuButton();
    return luCreated(button, button->initWithFileName(file, target, std::move(handler)));
}

namespace {
// Render, invocation, click behaviour, each added as a child in this order.
bool assemble(LuEntity* button, LuRender* render, eng::Ref* target, LuMenuHandler handler) {
    // A picture that could not be created arrives here as null, so both inits leave this test to
    // the helper.
    if (!render) return false;
    button->addChild(render);
    LuInvocationMenu* invocation = LuInvocationMenu::createWithTargetedAction(target, std::move(handler));
    if (!invocation) return false;
    button->addChild(invocation);
    // Takes both earlier parts, so it has to come last. On failure the parts already added stay
    // with the button, which the factory deletes.
    LuTouchClick* click = LuTouchClick::createWithRenderAndInVocation(render, invocation);
    if (!click) return false;
    button->addChild(click);
    return true;
}
} // namespace

bool LuButton::initWithFileName(const std::string& file, eng::Ref* target, LuMenuHandler handler) {
    if (!LuEntity::init()) return false;
    // Tested before the picture is created, so a missing file ends the init here.
    if (!luButtonImagesExist("LuButton", {file})) return false;
    return assemble(this, LuToggleShadow::createWithFileName(file), target, std::move(handler));
}

bool LuButton::initWithFileName(const std::string& upFile, const std::string& downFile, eng::Ref* target,
                                LuMenuHandler handler) {
    if (!LuEntity::init()) return false;
    if (!luButtonImagesExist("LuButton", {upFile, downFile})) return false;
    return assemble(this, LuToggleDouble::createWithFileName(upFile, downFile), target, std::move(handler));
}

void LuButton::setVisible(bool visible) {
    LuEntity::setVisible(visible);
    // setUnitsHeld ignores a value it already has, so two hides and one show release the units.
    // Units under a counted pause stay paused.
    setUnitsHeld(!visible);
}
