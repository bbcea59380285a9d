// LuPopupView: a dialog frame. A half-dark cover over the whole window and a touch
// disabler block every touch to what lies beneath; the content view, which the caller fills
// with the dialog's nodes and buttons, slides in from the top or grows from the centre and
// leaves the same way. Add the popup as a child of the screen it covers.
// Depends on: LuEntity, LuView, LuTouchDisabler; engine LayerColor, Director, actions.
#pragma once

#include "ui/LuEntity.h"

class LuView;

class LuPopupView : public LuEntity {
public:
    static LuPopupView* create();

    // Cover (black, alpha 150, window-sized), disabler, then the hidden content view.
    bool init() override;

    static constexpr float kAppearSeconds = 0.3f;
    static constexpr uint8_t kCoverAlpha = 150;

    // Shows the content view one window height above its place and moves it down with a
    // back-out easing, then appearState().
    void appearFromTop();
    // Shows the content view at scale 0 and grows it to 1 with a back-out easing, then
    // appearState().
    void appearFromCenter();
    // Stops the content view's actions and puts it at rest: (0, 0), scale 1.
    void appearState();
    // At rest first, then up by a window height with a back-in easing; then the popup
    // removes itself from its parent.
    void disappearToTop();
    // At rest first, then shrinks to 0 with a back-in easing; then the popup removes itself.
    void disappearToCenter();

    LuView* getContentView() const { return contentView; }

protected:
    LuPopupView() = default;
    ~LuPopupView() override = default;

private:
    LuView* contentView = nullptr; // a child: the node tree holds it
};
