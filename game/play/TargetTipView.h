#pragma once

#include "engine/scene/LayerColor.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage
class SpringMenuItem;

// The level's target picture over the play view: large in the middle at the
// start, spun down to a thumbnail on the left edge after a moment, brought back
// by a tap on it and shrunk again by a tap anywhere. While small, a button
// tucks the thumbnail away past the edge and brings it back.
class TargetTipView : public stage::LayerColor {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kLargeZ = 222;
    static constexpr int kSmallZ = 44;
    static constexpr float kShowLargeFor = 2.5f;
    static constexpr float kSpinSeconds = 0.5f;
    static constexpr float kTuckSeconds = 0.1f;
    static constexpr float kSmallScale = 0.35f;
    static constexpr uint8_t kDimming = 135;
    // A finger that travels further than this between press and release is
    // not a tap.
    static constexpr float kTapSlopInches = 0.0875f;

    static TargetTipView* createWithTargetIdx(int level);
    virtual bool initWithTargetIdx(int level);

    void switchToEnlarge();
    void switchToReduce();
    void switchOver();
    void open(stage::Ref* sender = nullptr);
    void close(stage::Ref* sender = nullptr);

    bool touchBegan(stage::Touch* touch) override;
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override { touchEnded(touch); }

    // Places of the card, in world space.
    static stage::Point smallPlace();
    static stage::Point tuckedPlace();
    static stage::Point largePlace();

    stage::Sprite* getTargetBg() const { return targetBg; }
    SpringMenuItem* getSwitchBtn() const { return switchBtn; }

    bool isEnlarged = true;
    // An animation runs; the play view also sets it to freeze the view.
    bool isBusy = true;
    bool isTouched = false;
    stage::Point touchBeganPos;

private:
    void tintCard(const stage::Color3B& colour);
    void keepSmall();
    void keepWhole();
    void setSwitchPicture(const char* picture, void (TargetTipView::*handler)(stage::Ref*));
    void growTabOverTheCard(bool overTheCard);

    stage::Sprite* targetBg = nullptr;
    stage::Sprite* target = nullptr;  // children of the card
    stage::Sprite* frame = nullptr;
    stage::Node* switchMenu = nullptr;
    SpringMenuItem* switchBtn = nullptr;
    int level = 0;
};
