#pragma once

// How far the player has come with the start scene's guide, kept in the
// user-default store across runs.
class GuideHander {
public:
    // Marks level mode (copyMode true) or free mode as tried.
    static void setPlayed(bool copyMode);
};
