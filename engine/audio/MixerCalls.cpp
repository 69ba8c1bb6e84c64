// The SDL_mixer functions the engine calls, each passing the call on to the
// library opened at the first of them (see SdlLibrary.h). Without the library
// each returns what SDL_mixer returns when it fails: the backend then says it
// has no sound and plays nothing.
#include <SDL_mixer.h>

#include "engine/audio/SdlLibrary.h"

#define STAGE_MIX_CALL(type, name, params, args, failed)                                      \
    extern "C" type name params {                                                             \
        static const auto real =                                                              \
            stage::SdlLibrary::find<decltype(&name)>(stage::SdlLibrary::Which::Mixer, #name); \
        if (!real) return failed;                                                             \
        return real args;                                                                     \
    }

STAGE_MIX_CALL(int, Mix_Init, (int flags), (flags), 0)
STAGE_MIX_CALL(void, Mix_Quit, (void), (), void())
STAGE_MIX_CALL(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
               (frequency, format, channels, chunksize), -1)
STAGE_MIX_CALL(void, Mix_CloseAudio, (void), (), void())
STAGE_MIX_CALL(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
               (frequency, format, channels), 0)
STAGE_MIX_CALL(int, Mix_AllocateChannels, (int numchans), (numchans), 0)
STAGE_MIX_CALL(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
STAGE_MIX_CALL(void, Mix_SetPostMix, (void (*mixFunc)(void*, Uint8*, int), void* arg),
               (mixFunc, arg), void())
STAGE_MIX_CALL(int, Mix_RegisterEffect,
               (int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg), (chan, f, d, arg), 0)
STAGE_MIX_CALL(int, Mix_UnregisterEffect, (int channel, Mix_EffectFunc_t f), (channel, f), 0)

STAGE_MIX_CALL(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
STAGE_MIX_CALL(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), void())
STAGE_MIX_CALL(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
               (channel, chunk, loops), -1)
STAGE_MIX_CALL(int, Mix_Playing, (int channel), (channel), 0)
STAGE_MIX_CALL(int, Mix_HaltChannel, (int channel), (channel), 0)
STAGE_MIX_CALL(void, Mix_Pause, (int channel), (channel), void())
STAGE_MIX_CALL(void, Mix_Resume, (int channel), (channel), void())

STAGE_MIX_CALL(Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
STAGE_MIX_CALL(Mix_Music*, Mix_LoadMUSType_RW, (SDL_RWops * src, Mix_MusicType type, int freesrc),
               (src, type, freesrc), nullptr)
STAGE_MIX_CALL(void, Mix_FreeMusic, (Mix_Music * music), (music), void())
STAGE_MIX_CALL(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
STAGE_MIX_CALL(int, Mix_HaltMusic, (void), (), 0)
STAGE_MIX_CALL(void, Mix_PauseMusic, (void), (), void())
STAGE_MIX_CALL(void, Mix_ResumeMusic, (void), (), void())
STAGE_MIX_CALL(int, Mix_PlayingMusic, (void), (), 0)
STAGE_MIX_CALL(int, Mix_PausedMusic, (void), (), 0)
STAGE_MIX_CALL(int, Mix_VolumeMusic, (int volume), (volume), 0)
