#pragma once

#include "engine/scene/LayerColor.h"

namespace stage {
class Scene;
}

// Stands in for the logo, home and start scenes until they exist: a first
// layer that, after a moment, goes through the curtain transition into free
// play. The play view's home leads back here. Replace FirstSceneStandIn::scene()
// in GameApplication with the logo scene, the play view's home with the start
// scene, and delete this class.
class FirstSceneStandIn : public stage::LayerColor {
public:
    // Seconds the layer stays before the transition starts.
    static constexpr float kTransitionAfter = 1.0f;

    static stage::Scene* scene();

    // Like every layer entered through the curtain, it is initialised by it.
    // `page` is kept for the callers that name one; every page is the same.
    explicit FirstSceneStandIn(int page = 0) : page_(page) {}
    bool init() override;
    // As the home scene will: asks the host to confirm quitting.
    void keyBackClicked() override;

private:
    void startTransition();

    int page_;
};
