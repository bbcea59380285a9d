// A two-image button look: the up image, and the down image while pressed.
// Depends on: LuRender, engine Sprite, SpriteFrameCache.
#pragma once

#include "ui/LuRender.h"

#include <string>

namespace eng {
class Sprite;
}

class LuToggleDouble : public LuRender {
public:
    // Null when a picture cannot be loaded (the engine logs the file name).
    static LuToggleDouble* createWithFileName(const std::string& upFile, const std::string& downFile);

    virtual bool initWithFileName(const std::string& upFile, const std::string& downFile);
    virtual bool initWithSpriteFrameName(const std::string& upName, const std::string& downName);
    // Either null gives false. The down image sits above the up image, hidden.
    virtual bool initWithSprite(eng::Sprite* up, eng::Sprite* down);
    void onTouchIn() override;
    void onTouchOut() override;

    eng::Sprite* getUpSprite() const { return _upSprite; }
    eng::Sprite* getDownSprite() const { return _downSprite; }

    // Those of the up image; the opacity goes to both.
    eng::Rect getBoundingBox() const override;
    const eng::Size& getContentSize() const override;
    void setOpacity(uint8_t opacity) override;

protected:
    LuToggleDouble() = default;
    ~LuToggleDouble() override = default;

private:
    eng::Sprite* _upSprite = nullptr; // children: the node tree holds them
    eng::Sprite* _downSprite = nullptr;
};
