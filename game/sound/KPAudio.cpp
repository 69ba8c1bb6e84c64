/*
 * Gives the shared sound controller its one definition and storage.
 */
#include "game/sound/KPAudio.h"

namespace KPAudio {

KPAudioControllerT<SoundTemplate> sound;

}  // namespace KPAudio
