#pragma once

#include <string>
#include <vector>

#include "ScreenTestFixture.h"
#include "game/play/PlayScreens.h"

class CorePlayView;
class HeadDressSprite;

// The level screens as a test sees them: a rating it chooses, a target
// picture and a result view that are plain nodes it can find again.
struct FakePlayScreens : PlayScreens {
    int starsToGive = 0;
    int ratings = 0;
    bool targetEnlarged = false;
    bool targetBusy = false;
    int reduced = 0;
    stage::Node* result = nullptr;
    int resultStars = -1;

    int checkPointResult(ModelSprite*, int) override;
    stage::Node* createTargetTipView(int) override;
    bool isTargetEnlarged(stage::Node*) override { return targetEnlarged; }
    bool isTargetBusy(stage::Node*) override { return targetBusy; }
    void setTargetBusy(stage::Node*, bool busy) override { targetBusy = busy; }
    void switchTargetToReduce(stage::Node*) override { ++reduced; }
    stage::Node* createResultView(int, int stars, ModelSprite*) override;
    // The play view's tests see it without a share menu (that dialog has tests
    // of its own); the photos it was given, as read back, are kept.
    std::vector<std::string> photos;
    stage::Node* createShareMenu(stage::Sprite* photo, ShareMenuDelegate*, bool) override;
};

// A play view in the running scene, initialised as the curtain would.
class PlayViewTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CorePlayView* makeView(int level);
    // A headdress dropped at a model-space point on the hair.
    HeadDressSprite* addHeaddress(int idx, stage::Point modelPoint);
    stage::Point worldOf(stage::Point modelPoint) const;
    // Whether the key's sound (any of its files) was played since clearCalls().
    bool played(const std::string& key) const;
    size_t timesPlayed(const std::string& key) const;
    // The banner button with its pictures' name ("mirror", "zoomIn", ...).
    stage::Node* bannerButton(const char* name) const;

    // On the hair of a new model, in model space.
    static constexpr stage::Point kOnHair{200, 950};
    static constexpr stage::Point kOnHair2{280, 900};
    static constexpr stage::Point kOnHair3{140, 880};

    CorePlayView* view_ = nullptr;
    FakePlayScreens screens_;
};
