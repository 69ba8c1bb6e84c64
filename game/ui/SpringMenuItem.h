#pragma once

#include <functional>

#include "engine/scene/MenuItemSprite.h"

// The game's standard button: shrinks (or greys) while held, wobbles and
// optionally clicks when it fires, and refuses a press that comes less than
// `minInterval` seconds after the previous press attempt of any button.
class SpringMenuItem : public stage::MenuItemSprite {
public:
    // The interval the game's screens give their buttons.
    static constexpr double kButtonInterval = 0.4;

    static SpringMenuItem* createSpringMenuItem(stage::Node* normal, Callback callback,
                                                bool scaleOnPress, double minInterval,
                                                bool clickSound);
    template <class T>
    static SpringMenuItem* createSpringMenuItem(stage::Node* normal, T* target,
                                                void (T::*selector)(stage::Ref*), bool scaleOnPress,
                                                double minInterval, bool clickSound) {
        return createSpringMenuItem(normal, bind(target, selector), scaleOnPress, minInterval,
                                    clickSound);
    }

    void activate() override;
    void selected() override;
    void unselected() override;

    int getMenuSlot() const { return menuSlot; }
    void setMenuSlot(int slot) { menuSlot = slot; }
    bool isScaleOnPress() const { return scaleOnPress; }
    // Called as a touch goes down on the button, a frame or more before it
    // fires: what it will need can be asked for then.
    void setOnPress(std::function<void()> f) { onPress = std::move(f); }

    // Time of the latest press attempt of any SpringMenuItem (0 at start).
    static double lastActivationTime;

private:
    void tint(const stage::Color3B& color);

    bool clickSound = false;
    int menuSlot = 0;
    double minInterval = 0;
    bool scaleOnPress = true;
    std::function<void()> onPress;
};
