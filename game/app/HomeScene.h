#pragma once

#include "engine/scene/Layer.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage
class SpringMenuItem;

// The title screen: background, title, the home music and title voice, and a
// large play button that fades in and pulses. Play leads to the start scene;
// the back key asks the host whether to quit.
class HomeScene : public stage::Layer {
public:
    static constexpr float kTitleSoundAfter = 0.5f;
    static constexpr float kMoreGameAfter = 1.0f;
    static constexpr float kPlayShowAfter = 1.5f;
    static constexpr float kPlayFadeIn = 1.0f;

    // A scene holding one initialised home layer (the logo scene opens it).
    static stage::Scene* scene();
    bool init() override;
    // The music starts when the screen is shown, not when it is built.
    void onEnter() override;

    void gotoGame(stage::Ref* sender);
    void showMoreGame();
    void titleSound();
    void playShowSound();
    void playAction(stage::Node* button);
    void keyBackClicked() override;

    SpringMenuItem* getPlayButton() const { return playButton; }
    bool isLeaving = false;

private:
    void addButtonMenu();

    SpringMenuItem* playButton = nullptr;
};
