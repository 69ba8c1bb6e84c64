#pragma once

#include "engine/platform/Application.h"

namespace showcase {

// The engine's own demonstration (`salon --showcase`): generated sprites with
// actions, labels in two scripts, a menu button that counts taps, a fade
// between two scenes, and the back key to quit.
class ShowcaseApp : public stage::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// For `salon --showcase`; the caller owns the result.
stage::Application* createShowcaseApplication();

}  // namespace showcase
