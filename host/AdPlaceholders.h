#pragma once

#include <functional>
#include <string>

#include "engine/platform/TouchOverlay.h"

namespace salon_host {

// What `--ads` shows where a phone's ad network would: a banner strip of the
// size the host reports, and interstitials as a full-screen card that a tap
// closes. Placeholders only; nothing is fetched or shown from outside.
class AdPlaceholders : public stage::TouchOverlay {
public:
    static constexpr int kTouchPriority = -100002;  // an open card is above every dialog
    AdPlaceholders() : stage::TouchOverlay(kTouchPriority) {}
    static AdPlaceholders* create();

    // The banner's size in the device frame's pixels: the frame's width, and
    // the height a 320 x 50 banner has at that width.
    static stage::Size bannerPixels();
    // At the top of the frame (y < 0 other than -1: at the bottom).
    void showBanner(int y);
    void hideBanner();
    bool isBannerShown() const { return banner_ != nullptr; }

    // `closed` runs when a tap closes the card.
    void showInterstitial(const std::string& where, std::function<void()> closed);
    bool isInterstitialShown() const { return card_ != nullptr; }
    void closeInterstitial();

    bool touchBegan(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;

private:
    stage::Node* banner_ = nullptr;
    stage::Node* card_ = nullptr;
    std::function<void()> closed_;
};

}  // namespace salon_host
