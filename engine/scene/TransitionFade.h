#pragma once

#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace stage {

class LayerColor;

// Fades a full-canvas colour in over the outgoing scene during the first half,
// swaps to the incoming scene, and fades the colour out during the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* in, const Color3B& color);
    bool init(float duration, Scene* in, const Color3B& color);

    void onEnter() override;
    LayerColor* getOverlay() const { return overlay_; }

private:
    LayerColor* overlay_ = nullptr;  // a child
    Color3B color_;
};

}  // namespace stage
