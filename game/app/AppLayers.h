#pragma once

// Fills the table of main layers (game/ui/MainLayers.h) with the game's own
// screens; the application does it before its first scene.
class AppLayers {
public:
    static void install();
};
