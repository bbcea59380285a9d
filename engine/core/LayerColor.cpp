// LayerColor: a solid rectangle.
#include "engine/core/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    // The window size is sampled once here; nothing in this class follows a later change of it.
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first: the base sets the window size as content size, which the call below
    // replaces.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha becomes the node's opacity, so it combines with the parents': 128 under a parent alpha
    // of 128 reaches draw as 64.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) {
    if (alpha == 0) return;
    const Color3B& c = getColor();
    renderer.drawSolidQuad(getContentSize(), world, Color4B(c.r, c.g, c.b, alpha));
}

} // namespace eng
