// A layer filled with one colour; opacity comes from the colour's alpha. Depends on: Layer,
// Renderer.
#pragma once

#include "engine/core/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    // Fills the content rectangle with colour (rgb) and the displayed opacity.
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) override;

protected:
    LayerColor() = default;
};

} // namespace eng
