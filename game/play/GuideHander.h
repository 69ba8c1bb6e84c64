#pragma once

// How far the player has come with the start scene's guide, kept in the
// user-default store across runs: whether level mode and free mode have each
// been opened once, and which start-scene button the hint pointed at last
// (0 level mode, 1 free mode, 2 photo wall).
class GuideHander {
public:
    // The stored index (0 when absent).
    static int getGuideIdx();
    // The level-mode flag when copyMode is true, else the free-mode flag.
    static bool isPlayed(bool copyMode);
    // Stores and returns the next hint: level mode until it was opened, then
    // free mode until it was opened, then idx modulo 3.
    static int setGuideIdx(int idx);
    // Marks level mode (copyMode true) or free mode as opened.
    static void setPlayed(bool copyMode);
};
