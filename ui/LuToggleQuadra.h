// The look of a two-state switch from four images: up and down for each state.
// Depends on: engine Node, Sprite, SpriteFrameCache, LuInterfaceRender.
#pragma once

#include "engine/core/Node.h"
#include "ui/LuInterfaceRender.h"

#include <string>

namespace eng {
class Sprite;
}

class LuToggleQuadra : public eng::Node, public LuInterfaceRender {
public:
    // Names in the order normal up, normal down, selected up, selected down. Null when a
    // picture cannot be loaded.
    static LuToggleQuadra* createWithFileName(const std::string& normalUp, const std::string& normalDown,
                                              const std::string& selectedUp, const std::string& selectedDown);

    virtual bool getIsSelected() const { return _isSelected; }
    // The flag only: no image changes.
    virtual void setIsSelected(bool selected) { _isSelected = selected; }
    virtual bool initWithFileName(const std::string& normalUp, const std::string& normalDown,
                                  const std::string& selectedUp, const std::string& selectedDown);
    virtual bool initWithSpriteFrameName(const std::string& normalUp, const std::string& normalDown,
                                         const std::string& selectedUp, const std::string& selectedDown);
    // Any null gives false. Only the normal up image is visible at first.
    virtual bool initWithSprite(eng::Sprite* normalUp, eng::Sprite* normalDown, eng::Sprite* selectedUp,
                                eng::Sprite* selectedDown);
    // Only the down (touch in) or up (touch out) image of the current state is visible.
    void onTouchIn() override;
    void onTouchOut() override;
    // Flips the state; the following touch-out shows the new state's up image.
    void onClick() override;

    eng::Sprite* getNormalUpSprite() const { return _normalUpSprite; }
    eng::Sprite* getNormalDownSprite() const { return _normalDownSprite; }
    eng::Sprite* getSelectedUpSprite() const { return _selectedUpSprite; }
    eng::Sprite* getSelectedDownSprite() const { return _selectedDownSprite; }

    // Those of the normal up image.
    eng::Rect getBoundingBox() const override;
    const eng::Size& getContentSize() const override;
    // Changes nothing: the four images keep their own opacity.
    void setOpacity(uint8_t) override {}

protected:
    LuToggleQuadra() = default;
    ~LuToggleQuadra() override = default;

private:
    void showOnly(eng::Sprite* sprite);

    bool _isSelected = false;
    eng::Sprite* _normalUpSprite = nullptr; // children: the node tree holds them
    eng::Sprite* _normalDownSprite = nullptr;
    eng::Sprite* _selectedUpSprite = nullptr;
    eng::Sprite* _selectedDownSprite = nullptr;
};
