#pragma once

#include <string>

#include "engine/base/Geometry.h"

// The in-house utility class: every request to the host application is an
// action code plus one text argument sent through here.
class ZKUtils {
public:
    // --- the channel to the host ---------------------------------------------
    static void callaction_void(int code, const char* arg);
    // The host's answer, or "" when there is none.
    static std::string callaction_retstr(int code, const char* arg);

    // --- start-up --------------------------------------------------------------
    static void start(const char* text, int number);
    static bool isStarted() { return s_started; }
    static void setVemloNativeAndroidVersion(int version);

    // --- advertising -------------------------------------------------------------
    static void setAdsDisabled(bool disabled) { s_adsDisabled = disabled; }
    static bool isAdsDisabled() { return s_adsDisabled; }
    // Requests the interstitial at `location` (action 31).
    static void showChartboost(int location);
    static void showAds(const char* unit, char type, int x, int y, int w, int h, int alignment,
                        const stage::Size& size);
    static void hideAds();

    // --- design units to device pixels ----------------------------------------------
    static int design2RuntimeX(float x, int alignment);
    static int design2RuntimeY(float y, int alignment);
    static int design2RuntimeW(float w);
    static int design2RuntimeH(float h);

    static bool s_adsDisabled;

private:
    static bool s_started;
};
