// A one-image button look: pressed, the image is covered by a black copy of itself at
// opacity 100. Depends on: LuRender, engine Sprite, SpriteFrameCache.
#pragma once

#include "ui/LuRender.h"

#include <string>

namespace eng {
class Sprite;
}

class LuToggleShadow : public LuRender {
public:
    static constexpr uint8_t kShadeOpacity = 100;

    // Null when the picture cannot be loaded (the engine logs the file name).
    static LuToggleShadow* createWithFileName(const std::string& file);

    virtual bool initWithFileName(const std::string& file);
    virtual bool initWithSpriteFrameName(const std::string& name);
    // Null gives false. Builds the pressed copy (hidden) with its black shade.
    virtual bool initWithSprite(eng::Sprite* sprite);
    void onTouchIn() override;
    void onTouchOut() override;

    eng::Sprite* getSprite() const { return _sprite; }
    eng::Sprite* getPressedSprite() const { return _pressedSprite; }

    // Those of the image; the opacity goes to the image and its pressed copy.
    eng::Rect getBoundingBox() const override;
    const eng::Size& getContentSize() const override;
    void setOpacity(uint8_t opacity) override;

protected:
    LuToggleShadow() = default;
    ~LuToggleShadow() override = default;

private:
    eng::Sprite* _sprite = nullptr;        // children: the node tree holds them
    eng::Sprite* _pressedSprite = nullptr;
};
