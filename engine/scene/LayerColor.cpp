/*
 * Draws a rectangle of one colour by handing the renderer a quad already transformed to world
 * space. The create() and init() overloads funnel into the one taking a colour, width and height,
 * which stores them as ordinary node colour, opacity and content size. draw() reads those back
 * each time, so later changes need no extra update.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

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
    // Fully transparent, so nothing is drawn until the opacity is raised.
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return init(color, s.width, s.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would pick this class's override and recurse
    // without end. It also sets the canvas size, so the requested size must come after it.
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

void LayerColor::draw(Renderer& r, const AffineTransform& world) {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return;
    // Premultiplied like every texture, so the layer blends with the same "over".
    Color3B c = getDisplayedColor();
    unsigned o = getDisplayedOpacity();
    if (o == 0) return;
    // Adding 127 rounds to nearest instead of down: 255 at opacity 128 gives 32767 / 255 = 128.
    auto mul = [o](uint8_t v) { return static_cast<uint8_t>((v * o + 127) / 255); };
    Color4B fill{mul(c.r), mul(c.g), mul(c.b), static_cast<uint8_t>(o)};
    auto corner = [&](float x, float y) {
        Point p = world.apply(Point(x, y));
        return Vertex{p.x, p.y, 0, fill, 0, 0};
    };
    const float w = contentSize_.width, h = contentSize_.height;
    // Corners go in rows, the y = 0 pair and then the y = h pair, not around the outline.
    r.drawColorQuad(Quad{corner(0, 0), corner(w, 0), corner(0, h), corner(w, h)},
                    BlendFunc::premultiplied());
}

}  // namespace stage
