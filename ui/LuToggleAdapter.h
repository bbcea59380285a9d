// The look of a two-state switch: one render per state; a click flips the state and shows
// the other render. Depends on: LuRender.
#pragma once

#include "ui/LuRender.h"

class LuToggleAdapter : public LuRender {
public:
    // Null when either render is missing.
    static LuToggleAdapter* createWithRender(LuRender* normal, LuRender* selected);

    virtual bool getIsSelected() const { return _isSelected; }
    // The flag only: which render is visible does not change.
    virtual void setIsSelected(bool selected) { _isSelected = selected; }
    virtual bool initWithRender(LuRender* normal, LuRender* selected);
    // Passed to both renders.
    void onTouchIn() override;
    void onTouchOut() override;
    // Flips the state and shows the render of the new state (the renders' own onClick is
    // not called).
    void onClick() override;

    LuRender* getNormalRender() const { return _normalRender; }
    LuRender* getSelectedRender() const { return _selectedRender; }

    // Those of the normal render; the opacity goes to both.
    eng::Rect getBoundingBox() const override;
    const eng::Size& getContentSize() const override;
    void setOpacity(uint8_t opacity) override;

protected:
    LuToggleAdapter() = default;
    ~LuToggleAdapter() override = default;

private:
    bool _isSelected = false;
    LuRender* _normalRender = nullptr; // children: the node tree holds them
    LuRender* _selectedRender = nullptr;
};
