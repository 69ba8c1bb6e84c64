#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"

namespace stage {

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return init(color, s.width, s.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size{width, height});
    return true;
}

void LayerColor::changeWidth(float w) {
    setContentSize(Size{w, contentSize_.height});
}

void LayerColor::changeHeight(float h) {
    setContentSize(Size{contentSize_.width, h});
}

void LayerColor::changeWidthAndHeight(float w, float h) {
    setContentSize(Size{w, h});
}

Color4F LayerColor::getFillColor() const {
    return Color4F::from(getDisplayedColor(), getDisplayedOpacity());
}

void LayerColor::draw(Renderer&, const AffineTransform&) {
    // The filled rectangle (0, 0)-(content size) in getFillColor() is drawn by
    // the renderer's quad drawing; nothing to draw without it.
}

}  // namespace stage
