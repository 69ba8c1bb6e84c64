#pragma once

#include "engine/scene/LayerColor.h"

namespace stage {
class Scene;
}

// Stands in for the logo scene as the first scene until that scene exists: a
// first layer that, after a moment, goes through the curtain transition into a
// second layer. Replace FirstSceneStandIn::scene() in GameApplication with the
// logo scene and delete this class.
class FirstSceneStandIn : public stage::LayerColor {
public:
    // Seconds the first layer stays before the transition starts.
    static constexpr float kTransitionAfter = 1.0f;

    static stage::Scene* scene();

    // page 0 is the first layer, page 1 the one the transition leads to. Like
    // every layer entered through the curtain, it is initialised by it.
    explicit FirstSceneStandIn(int page) : page_(page) {}
    bool init() override;
    // As the home scene will: asks the host to confirm quitting.
    void keyBackClicked() override;

private:
    void startTransition();

    int page_;
};
