#pragma once

#include "engine/scene/Layer.h"

namespace stage {
class Sprite;
}

// Adds the anti-addiction notice 100 units above the bottom centre of the
// visible rectangle, in the node's own space, above everything else in it.
void showAntiAddictionTip(stage::Node* node);

// The curtain between two of the game's main layers: it comes down over the
// current layer, which is then removed; unused textures are purged; only then
// is the next layer initialised and added; the curtain goes up and the next
// layer gets the back key. Every touch is claimed while the curtain layer
// exists. A change takes 2.5 seconds.
class LoadingLayer : public stage::Layer {
public:
    static constexpr int kTouchPriority = -714;
    static constexpr int kZOrder = 586;
    static constexpr float kCurtainMove = 0.25f;
    static constexpr float kReleaseDelay = 0.1f;
    static constexpr float kNextLayerDelay = 1.8f;
    static constexpr float kFinishDelay = 0.35f;

    static LoadingLayer* create();
    ~LoadingLayer() override;
    bool init() override;

    // `next` is constructed but not initialised; this layer takes it over
    // (initialises it, hands it to the pool and adds it to the scene).
    void setCurrentAndNextLayer(stage::Layer* current, stage::Layer* next, bool showBanner);

    bool touchBegan(stage::Touch* touch) override;

private:
    void removeCurrentLayer();
    void releaseCurrentLayer();
    void gotoNextLayer();
    void removeLoadingLayer();
    stage::Point curtainRaisedPosition() const;

    stage::Sprite* curtain_ = nullptr;
    stage::Layer* currentLayer_ = nullptr;
    stage::Layer* nextLayer_ = nullptr;
    bool nextLayerOwned_ = false;
    bool showBannerWhenDone_ = false;
};
