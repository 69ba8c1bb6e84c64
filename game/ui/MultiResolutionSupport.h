#pragma once

// Fits the game's 768 x 1152 portrait canvas to the screen and sets the
// resource folders bare file names are looked up in.
class MultiResolutionSupport {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1152;

    static void setMultiResolutionEnable();
};
