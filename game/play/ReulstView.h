#pragma once

#include "game/ui/Dialog.h"

namespace stage {
class Sprite;
}
class ModelSprite;

// The card that ends a level: win or lose, the target picture beside a
// picture of the player's princess, the earned stars spinning in one after
// another, and the buttons to try again or leave. Nothing below it reacts
// while it is shown.
class ReulstView : public Dialog {
public:
    static constexpr float kEffectAfter = 0.4f;
    static constexpr float kLoseSoundAfter = 0.8f;
    static constexpr float kStarStep = 0.5f;
    static constexpr float kMusicBackAfter = 8.5f;
    static constexpr float kMusicStepSeconds = 0.015f;
    static constexpr float kMusicStep = 0.01f;
    static constexpr int kMusicSteps = 100;  // after the first
    static constexpr int kStarZ = 20;

    static ReulstView* createWithStars(int level, int stars);
    ~ReulstView() override;
    virtual bool initWithStars(int level, int stars);

    void setContrastModel(ModelSprite* model);
    void retryHander(stage::Ref* sender = nullptr);
    void eixtHander(stage::Ref* sender = nullptr);

    void playEffect();
    void starSound();
    void resultSound();
    void fadeInRestoreBGSound();
    void restoreBGSound();

    stage::Sprite* getCardBg() const { return cardBg; }
    // The princess as she looked when the level ended; null without one.
    stage::Sprite* getSnapshot() const { return snapshot; }
    float getMusicVolume() const { return musicVolume; }

    int32_t stars = 0;
    int32_t level = 0;

private:
    void leaveTo(stage::Layer* next, bool showBanner);

    stage::Sprite* cardBg = nullptr;
    stage::Sprite* snapshot = nullptr;  // a child of the card
    float musicVolume = 1;
    bool leaving = false;
};
