#pragma once

#include "game/ui/Dialog.h"

namespace stage {
class ScrollView;
class Sprite;
}  // namespace stage
class CheckPointItem;

// The level select: a dialog of eighteen tiles on three pages of six, swiped
// left and right. A tap on an open tile leaves for that level's tip screen.
class CheckPointOption : public Dialog {
public:
    static constexpr float kPageWidth = 528;
    static constexpr float kPageHeight = 846;
    static constexpr float kOpeningScroll = 1.0f;
    static constexpr float kSnapSeconds = 0.15f;
    static constexpr float kSwipe = 100;
    static constexpr float kTapSlop = 10;

    static CheckPointOption* create();
    ~CheckPointOption() override;
    bool init() override;

    void hidden(stage::Ref* sender = nullptr);
    void oncpiClicked(int level);
    void adjustScrollView(float dx, bool opening);
    void refreshSelectPage();
    void scrolledWhenInit();

    bool touchBegan(stage::Touch* touch) override;
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override { touchEnded(touch); }
    void keyBackClicked() override { hidden(); }

    // The page shown when the dialog was last closed (0 before), for this run.
    static int lastPage;

    stage::Sprite* getBgSprite() const { return bgSprite; }
    stage::ScrollView* getScrollView() const { return scrollView; }
    CheckPointItem* getItem(int level) const;

    int32_t pageCount = 3;
    int32_t curPage = 1;
    bool isReady = false;
    float touchBeganX = 0;
    float offsetBeganX = 0;
    CheckPointItem* selItem = nullptr;
    bool isTouching = false;

private:
    stage::Sprite* bgSprite = nullptr;
    stage::ScrollView* scrollView = nullptr;
};
