#pragma once

#include "engine/platform/Application.h"

// The game's application object: the engine calls it at launch, when the game
// goes to the background and comes back, and at the end of the process.
class GameApplication : public stage::Application {
public:
    // A return after this long away shows an interstitial.
    static constexpr double kInterstitialAfterSeconds = 90.0;

    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    double backgroundTime_;
};
