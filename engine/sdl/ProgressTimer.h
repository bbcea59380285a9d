// A progress bar: shows the left part of a sprite, the share given by a percentage from 0 to
// 100, growing to the right. The sprite's colour and opacity are used; its flips are not.
// Anchor at its centre; the bar takes the sprite's size.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
public:
    // Null plus one log line when `sprite` is null.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    Sprite* getSprite() const { return _sprite; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) override;

protected:
    ProgressTimer();
    ~ProgressTimer() override;

private:
    Sprite* _sprite = nullptr; // retained, not a child
    float _percentage = 0;
};

} // namespace eng
