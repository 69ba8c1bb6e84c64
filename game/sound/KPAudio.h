#pragma once

#include "game/sound/KPAudioControllerT.h"
#include "game/sound/SoundTemplate.h"

namespace KPAudio {

// The game's one audio controller, alive for the whole run.
extern KPAudioControllerT<SoundTemplate> sound;

}  // namespace KPAudio
