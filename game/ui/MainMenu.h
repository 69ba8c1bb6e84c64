#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/ui/MainMenuDelegate.h"

namespace stage {
class Menu;
class Sprite;
}  // namespace stage
class SpringMenuItem;

// The folding button menu in the top-left corner of the start scene and the
// play view. Closed it shows one open button; opened, the others slide out of
// it (a column below, a row to the right). Presses go to the delegate.
class MainMenu : public stage::Layer {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kFlashSeconds = 0.5f;
    // The camera's full-screen flash.
    static constexpr const char* kCameraFlash = "mmb_cameraEffect.png";

    // showCamera adds the camera and magic buttons (the play view's menu).
    static MainMenu* createWithShowCamera(bool showCamera);
    bool initWithShowCamera(bool showCamera);

    void setDelegate(MainMenuDelegate* d) { delegate = d; }
    MainMenuDelegate* getDelegate() const { return delegate; }
    bool getIsOpen() const { return isOpen; }

    // Opens or closes unless the menu already is so.
    void changeMenuStatus(bool open);
    // Moves the buttons down by y, below an advertising banner.
    void moveDownMenu(float y);

    // Button handlers (the camera may be started with a null sender).
    void meunOpenCloseSwitch(stage::Ref* sender);
    void soundOnOffSwitch(stage::Ref* sender);
    void gotoCamera(stage::Ref* sender);
    void gotoMagic(stage::Ref* sender);
    void gotoHome(stage::Ref* sender);
    // Action callbacks.
    void enableOn(stage::Node* node);
    void callCameraDelegate();

    SpringMenuItem* getToggleButton() const { return toggleButton; }
    SpringMenuItem* getHomeButton() const { return homeButton; }
    stage::Menu* getItemMenu() const { return itemMenu; }
    // Where every button waits while the menu is closed.
    const stage::Point& getHomePosition() const { return homePosition; }

private:
    SpringMenuItem* addButton(const char* picture, void (MainMenu::*handler)(stage::Ref*),
                              bool clickSound, int slot, int zOrder);
    void open();
    void close();
    // Hands the magic picture to the host's camera.
    void showPlatformCamera(stage::Sprite* picture);

    MainMenuDelegate* delegate = nullptr;  // not owned
    bool isOpen = false;
    SpringMenuItem* toggleButton = nullptr;
    stage::Menu* itemMenu = nullptr;  // child at z 1
    SpringMenuItem* homeButton = nullptr;
    stage::Point homePosition;
};
