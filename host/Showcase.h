#pragma once

#include "engine/platform/Application.h"

namespace salon_host {

// The engine's own demonstration, run until the game's application is built
// in (or with --showcase): generated sprites with actions, labels in two
// scripts, a menu button that counts taps, a fade between two scenes, and the
// back key to quit.
class ShowcaseApp : public stage::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace salon_host
