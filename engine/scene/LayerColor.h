#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace stage {

// A layer filled with one colour and opacity. Its size defaults to the design
// canvas.
class LayerColor : public Layer {
public:
    LayerColor() = default;
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    // The fill as it is drawn: displayed colour and opacity.
    Color4F getFillColor() const;

    void draw(Renderer& r, const AffineTransform& world) override;
};

}  // namespace stage
