#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace stage {
class Menu;
class Sprite;
}  // namespace stage

// The screen between the level select and the play view: the level's princess
// on the salon background, a spoken tip and its text; after the tip's delay,
// or on the next button, the level starts. Entered through the curtain, which
// initialises it.
class LevelTip : public stage::Layer {
public:
    static constexpr float kTipAfter = 0.8f;
    // Used when the tip table has no usable entry for the level.
    static constexpr float kDefaultDelay = 8.0f;

    explicit LevelTip(int forLevel) : level(forLevel) {}
    ~LevelTip() override;
    bool init() override;
    void onEnter() override;

    void showTip();
    void nextStep(stage::Ref* sender = nullptr);
    void admobNotification(stage::Ref* object);

    // The level's entry of "lvlTip.plist": its text for the device language
    // ("" when missing), sound key and delay.
    struct Tip {
        std::string text;
        std::string sound;
        float delay = kDefaultDelay;
    };
    static Tip readTip(int level);

    int getLevel() const { return level; }
    stage::Menu* getNextMenu() const { return nextMenu; }
    stage::Sprite* getTextBg() const { return textBg; }
    stage::Sprite* getBackground() const { return background; }

    bool isLeaving = false;

private:
    int32_t level;
    stage::Sprite* background = nullptr;
    stage::Menu* nextMenu = nullptr;
    stage::Sprite* textBg = nullptr;
};
