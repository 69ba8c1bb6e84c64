#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

namespace stage {
class Sprite;
}

// Adds the anti-addiction notice 100 units above the bottom centre of the
// visible rectangle, in the node's own space, above everything else in it.
void showAntiAddictionTip(stage::Node* node);

// The curtain between two of the game's main layers: it comes down over the
// current layer, which is then removed; unused textures are purged; only then
// is the next layer initialised. It is added when the curtain starts going up;
// the next layer gets the back key once it is up. Every touch is claimed while
// the curtain layer exists. A change takes 2.5 seconds.
//
// The next layer is built while the curtain is down so that its pictures
// decode on the worker pool and upload a few each frame behind the curtain:
// the frame that shows it then has nothing left to load. A layer starts its
// music and sounds when it enters the scene (onEnter), not when it is built.
class LoadingLayer : public stage::Layer {
public:
    static constexpr int kTouchPriority = -714;
    static constexpr int kZOrder = 586;
    static constexpr float kCurtainMove = 0.25f;
    static constexpr float kReleaseDelay = 0.1f;
    static constexpr float kNextLayerDelay = 1.8f;
    static constexpr float kFinishDelay = 0.35f;
    // Texels uploaded per frame behind the curtain: a few milliseconds of copying.
    static constexpr int64_t kUploadTexelsPerFrame = 1 << 20;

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
    void buildNextLayer();
    void uploadPictures();
    void gotoNextLayer();
    void removeLoadingLayer();
    stage::Point curtainRaisedPosition() const;

    stage::Sprite* curtain_ = nullptr;
    stage::Layer* currentLayer_ = nullptr;
    stage::Layer* nextLayer_ = nullptr;
    bool nextLayerOwned_ = false;  // held by this layer, not yet in the scene
    bool showBannerWhenDone_ = false;
};
