#pragma once

// The game-facing side of the platform services: the scenes call these.
class JNICommon {
public:
    // An interstitial at a moment of the game; the moment is not sent.
    static void showInterstitial(int moment);
    // Banner on and off; each sends one request per change of state.
    static void showAdmob();
    static void hiddenAdmob();
    static bool isAdmobShown() { return s_bannerShown; }

private:
    static bool s_bannerShown;
};
