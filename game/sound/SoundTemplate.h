#pragma once

#include <string>

#include "game/sound/ConfigDataTemplate.h"

// What a sound key plays: its files (":"-separated paths under the resource
// root), how one is chosen, and its timing, looping and blocking rules.
struct SoundTemplate {
    std::string key;
    std::string files;
    std::string playMode = "NoRepetitionRandom";
    float stopAfter = 0;
    float delay = 0;
    bool loop = false;
    std::string blockedBy;
    float volume = 1.0f;

    // Builds the table when it is missing or was built for another language.
    static void InitData();
};

using SoundTemplateTable = ConfigDataTemplate<SoundTemplate>;
