// LuPopupView: the cover, the disabler and the content view's four animations.
// Depends on: LuView, LuTouchDisabler; engine Director, LayerColor, actions.
#include "ui/LuPopupView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "ui/LuCreate.h"
#include "ui/LuTouchDisabler.h"
#include "ui/LuView.h"

namespace {
// Assembles a dialog and plays its entrances and exits as two-step sequences on the content view:
// an eased move or scale, then a callback. init stacks the layers and leaves the content view
// hidden until an appear method shows it. Both exits pass through appearState first, and their
// callback takes the popup out of its parent. Without a content view, these methods return at
// once.
float windowHeight() { return eng::Director::getInstance()->getWinSize().height; }
} // namespace

LuPopupView* LuPopupView::create() {
    auto* popup = new LuPopupView();
    return luCreated(popup, popup->init());
}

bool LuPopupView::init() {
    if (!LuEntity::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Children go in from back to front: cover, disabler, content. A layer that cannot be created
    // is skipped and init still succeeds.
    if (eng::LayerColor* cover = eng::LayerColor::create(eng::Color4B(0, 0, 0, kCoverAlpha), win.width, win.height))
        addChild(cover);
    if (LuTouchDisabler* disabler = LuTouchDisabler::create()) addChild(disabler);
    contentView = LuView::create();
    if (contentView) {
        contentView->setVisible(false);
        addChild(contentView);
    }
    return true;
}

void LuPopupView::appearFromTop() {
    if (!contentView) return;
    // Drops a sequence still in progress, callback included, so that it cannot compete with the
    // new one.
    contentView->stopAllActions();
    contentView->setVisible(true);
    // An interrupted grow or shrink can leave another scale behind, and the move alone would not
    // restore it.
    contentView->setScale(1.0f);
    contentView->setPosition(eng::Vec2(0, windowHeight()));
    contentView->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(kAppearSeconds, eng::Vec2(0, 0))),
        eng::CallFunc::create([this] { appearState(); })));
}

void LuPopupView::appearFromCenter() {
    if (!contentView) return;
    contentView->stopAllActions();
    contentView->setVisible(true);
    contentView->setPosition(eng::Vec2(0, 0));
    contentView->setScale(0.0f);
    contentView->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::ScaleTo::create(kAppearSeconds, 1.0f)),
                                                 eng::CallFunc::create([this] { appearState(); })));
}

void LuPopupView::appearState() {
    if (!contentView) return;
    contentView->stopAllActions();
    contentView->setPosition(eng::Vec2(0, 0));
    contentView->setScale(1.0f);
}

void LuPopupView::disappearToTop() {
    if (!contentView) return;
    // Ends an unfinished entrance, so its callback cannot fire during the exit, and makes the move
    // start from (0, 0).
    appearState();
    contentView->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kAppearSeconds, eng::Vec2(0, windowHeight()))),
        eng::CallFunc::create([this] { removeFromParent(); })));
}

void LuPopupView::disappearToCenter() {
    if (!contentView) return;
    appearState();
    // The popup is removed only after the 0.3 s shrink; until then the cover and disabler stay in
    // place.
    contentView->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kAppearSeconds, 0.0f)),
                                                 eng::CallFunc::create([this] { removeFromParent(); })));
}
