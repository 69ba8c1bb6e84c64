#pragma once

#include "engine/scene/LayerColor.h"

namespace stage {
class Scene;
}

// Stands in for the logo, home and start scenes until they exist: a first
// layer with two buttons, free play (through the curtain into the play view)
// and the levels (the level select over this layer). The play view's home and
// the result view's exit lead back here. Replace FirstSceneStandIn::scene()
// in GameApplication with the logo scene, the play view's home with the start
// scene, and delete this class.
class FirstSceneStandIn : public stage::LayerColor {
public:
    // Where the buttons sit, in design units above the visible origin.
    static constexpr float kFreePlayY = 480;
    static constexpr float kLevelsY = 340;
    static constexpr int kLevelSelectZ = 10;

    static stage::Scene* scene();

    // Like every layer entered through the curtain, it is initialised by it.
    // `page` is kept for the callers that name one; every page is the same.
    // With `openLevelSelect` the level select opens at once.
    explicit FirstSceneStandIn(int page = 0, bool openLevelSelect = false)
        : page_(page), openLevelSelect_(openLevelSelect) {}
    bool init() override;
    void startFreePlay(stage::Ref* sender = nullptr);
    void showLevelSelect(stage::Ref* sender = nullptr);
    // As the home scene will: asks the host to confirm quitting.
    void keyBackClicked() override;

private:
    int page_;
    bool openLevelSelect_;
    bool leaving_ = false;
};
