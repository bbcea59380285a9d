// A render that shows one engine sprite (from an image file or a cached sprite frame).
// Depends on: LuRender, engine Sprite, SpriteFrameCache.
#pragma once

#include "ui/LuRender.h"

#include <string>

namespace eng {
class Sprite;
}

class LuRenderStatic : public LuRender {
public:
    // Null when the picture cannot be loaded (the engine logs the file name).
    static LuRenderStatic* createWithFileName(const std::string& file);
    static LuRenderStatic* createWithSpriteFrameName(const std::string& name);
    static LuRenderStatic* createWithSprite(eng::Sprite* sprite);

    virtual bool initWithFileName(const std::string& file);
    virtual bool initWithSpriteFrameName(const std::string& name);
    // Null gives false; otherwise the sprite becomes a child at the origin.
    virtual bool initWithSprite(eng::Sprite* sprite);
    // Shows another picture; the old one stays when the file cannot be loaded.
    virtual void setTexture(const std::string& file);

    eng::Sprite* getSprite() const { return _sprite; }

    // Those of the sprite: its box in this render's space, its size, its opacity.
    eng::Rect getBoundingBox() const override;
    const eng::Size& getContentSize() const override;
    void setOpacity(uint8_t opacity) override;

protected:
    LuRenderStatic() = default;
    ~LuRenderStatic() override = default;

private:
    eng::Sprite* _sprite = nullptr; // a child: the node tree holds it
};
