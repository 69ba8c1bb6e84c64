/*
 * Plays music and effects through SDL_mixer. The device is opened by ensureOpen on the first play
 * or preload that finds its file; until then volumes are only stored and other commands do
 * nothing, and if opening fails the backend stays silent. Music is one track held in music_, while
 * effects are loaded once into chunks_ and played on mixer channels. Callers hold effect ids, not
 * channels: channelOfId_ and idOnChannel_ link the two, so an id stops working once its channel
 * goes to another effect.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioPath.h"
#include "engine/base/Log.h"

namespace stage {

namespace {
// playOnFreeChannel doubles the count while it is below the maximum: 32, 64, 128, 256.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and 0.3 (38.4) rounds to 38.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Nothing is left to release without an open device: ensureOpen undoes its own partial start,
    // and sounds are loaded only after it succeeds.
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Playback has been halted by now, and the sounds have to be freed while the mixer is still
    // open.
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failure is remembered, so the device is tried and the problem logged once rather than for each
// sound.
bool SdlMixerAudioBackend::ensureOpen() {
    if (open_ || openFailed_) return open_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no sound device (%s); playing nothing", SDL_GetError());
        openFailed_ = true;
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: cannot open the sound device (%s); playing nothing", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        openFailed_ = true;
        return false;
    }
    // One slot per mixer channel; 0 marks a channel that no effect has used yet.
    idOnChannel_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    // Applies volumes that were set while the device was still closed.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    open_ = true;
    return true;
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = resolveAudioPath(path);
    if (full.empty()) {
        log("AudioEngine: cannot play music %s: no such file", path.c_str());
        return;
    }
    if (!ensureOpen()) return;
    // A track already loaded is reused, for example after stopBackgroundMusic(false). musicPath_
    // holds the full path and is empty when no track is loaded.
    if (!music_ || full != musicPath_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        musicPath_ = full;
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            log("AudioEngine: cannot load music %s: %s", full.c_str(), Mix_GetError());
            musicPath_.clear();
            return;
        }
    }
    // Music counts plays, so 1 means once, while Mix_PlayChannel counts extra repeats, so 0 means
    // once; -1 loops without end in both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("AudioEngine: cannot play music %s: %s", full.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic also counts paused music as playing, hence the second test.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// chunks_ owns the result, so callers must not free it. A failed load is not stored and is tried
// again next time.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log("AudioEngine: cannot load effect %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[fullPath] = chunk;
    return chunk;
}

// Many short effects can overlap; rather than drop one, the mixer gets more channels.
int SdlMixerAudioBackend::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 && idOnChannel_.size() < static_cast<size_t>(kMaxChannels)) {
        int more = Mix_AllocateChannels(static_cast<int>(idOnChannel_.size()) * 2);
        idOnChannel_.resize(static_cast<size_t>(more), 0);
        // New channels come up at full volume, so the current setting is applied again.
        Mix_Volume(-1, mixerVolume(effectsVolume_));
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return ch;
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
    std::string full = resolveAudioPath(path);
    if (full.empty()) {
        log("AudioEngine: cannot play effect %s: no such file", path.c_str());
        return 0;
    }
    if (!ensureOpen()) return 0;
    Mix_Chunk* chunk = chunkFor(full);
    if (!chunk) return 0;
    int ch = playOnFreeChannel(chunk, loop);
    if (ch < 0) {
        log("AudioEngine: cannot play effect %s: %s", full.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(ch, mixerVolume(effectsVolume_));
    unsigned id = nextId_++;
    // The channel was free, so its previous effect is over and that id is dropped. This keeps
    // channelOfId_ at no more than one id per channel.
    if (unsigned old = idOnChannel_[static_cast<size_t>(ch)]) channelOfId_.erase(old);
    idOnChannel_[static_cast<size_t>(ch)] = id;
    channelOfId_[id] = ch;
    return id;
}

// Gives -1 for ids that were never issued or whose channel has gone to another effect, so a late
// stopEffect cannot silence a newer sound. The id of a finished effect keeps its channel until
// that is reused.
int SdlMixerAudioBackend::channelOf(unsigned id) const {
    auto it = channelOfId_.find(id);
    if (!open_ || it == channelOfId_.end()) return -1;
    return idOnChannel_[static_cast<size_t>(it->second)] == id ? it->second : -1;
}

// A paused effect counts as playing, because Mix_Playing does not look at pauses.
bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch);
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    if (int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    // Channel -1 means all channels, idle ones included.
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    std::string full = resolveAudioPath(path);
    if (full.empty()) {
        log("AudioEngine: cannot preload effect %s: no such file", path.c_str());
        return;
    }
    // The device has to be open first, because Mix_LoadWAV converts the samples to its output
    // format.
    if (ensureOpen()) chunkFor(full);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    // A path that cannot be resolved gives an empty string, which is never a key in chunks_, so it
    // ends at the check below.
    auto it = chunks_.find(resolveAudioPath(path));
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels still playing it
    chunks_.erase(it);
}

}  // namespace stage
