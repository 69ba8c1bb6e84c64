#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/photos/PhotoViewDelegate.h"
#include "game/ui/MainMenuDelegate.h"

namespace stage {
class Menu;
class Node;
class Sprite;
}  // namespace stage
class MainMenu;
class SpringMenuItem;

// The room where the player chooses: free play, the level list, and the
// photo wall's five frames. A sparkle keeps pointing at what to try next.
// Always entered through the curtain, which initialises it.
class StartScene : public stage::Layer, public MainMenuDelegate, public PhotoViewDelegate {
public:
    static constexpr int kPopupTag = 502;
    static constexpr int kLevelListZ = 66;
    static constexpr int kPhotoViewZ = 77;
    static constexpr float kGuideFirst = 5.5f;
    static constexpr float kGuideEvery = 6.0f;

    explicit StartScene(bool withLevelSelect) : openLevelSelect(withLevelSelect) {}
    bool init() override;
    // The music and the opening's sounds start when the screen is shown.
    void onEnter() override;

    static stage::Rect getFrameRectWithIdx(int i);
    // The picture hung in frame i, or its default picture.
    static stage::Sprite* getPhotoWithFrameIdx(int i);

    void freePlay(stage::Ref* sender = nullptr);
    void showCPO(stage::Ref* sender = nullptr);
    void openPhotos(stage::Ref* sender);
    void guideTimer();

    void callBackForHome() override;
    void onPhotoViewClose(int frameIdx, bool changed) override;
    void keyBackClicked() override;

    stage::Menu* getPhotoMenu() const { return photoMenu; }
    SpringMenuItem* getFreeButton() const { return freeButton; }
    SpringMenuItem* getCopyButton() const { return copyButton; }
    stage::Node* getGuideSparkle() const { return guideSparkle; }
    MainMenu* getMainMenu() const { return mainMenu; }

private:
    void addPhotoFrames();
    void addModeButtons();
    void playOpening();
    void removeSparkle();
    // Leaves through the curtain for `next` (constructed, not initialised).
    void leaveTo(stage::Layer* next, bool showBanner);

    bool openLevelSelect;
    MainMenu* mainMenu = nullptr;
    stage::Menu* photoMenu = nullptr;
    stage::Menu* modeMenu = nullptr;
    stage::Sprite* wall = nullptr;
    SpringMenuItem* freeButton = nullptr;
    SpringMenuItem* copyButton = nullptr;
    stage::Node* guideSparkle = nullptr;
    bool leaving = false;
};
