#pragma once

#include "engine/scene/Layer.h"

namespace stage {
class Scene;
}

// The first scene: the maker's logo with the publication notice, a short
// jingle, and after three seconds a fade through white to the home scene.
// Touches and the back key do nothing here.
class LogoScene : public stage::Layer {
public:
    static constexpr float kShownSeconds = 3.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr const char* kJingle = "sound/launch.mp3";

    static stage::Scene* scene();
    bool init() override;

    void showBanbenInfo();
    void showStartScene();
};
