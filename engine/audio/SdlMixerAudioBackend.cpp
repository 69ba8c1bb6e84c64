/*
 * Plays one background track and many overlapping effects through SDL_mixer. playEffect resolves
 * the path, opens the device if needed, takes the decoded chunk from the cache, hooks toBus onto
 * an idle channel and starts it, then records the new id in channelOfId_ and idOnChannel_. Later
 * calls by id go through channelOf, which needs the two tables to agree. On the mixer's thread
 * toBus hands effect samples to the bus and finishBlock completes each block. Volumes may be set
 * before the device opens; ensureOpen applies them.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioPath.h"
#include "engine/base/Log.h"

namespace stage {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = MixBus::kSources;

// Scales to SDL_mixer's range, whose top is 128: a volume of 0.5 becomes 64. lround picks the
// nearest step where a bare cast would cut down.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(clampVolume(v) * MIX_MAX_VOLUME));
}
}  // namespace

// The order matters: the hook that uses this object goes first, and playback stops before the
// chunks and music it reads are freed. The bus, a member, is destroyed only after the device has
// closed.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::ensureOpen() {
    // Both outcomes are remembered, so a machine without sound is not probed again on every play.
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
    // One entry per mixer channel; 0 means no effect has run there, which is why nextId_ starts at
    // 1.
    idOnChannel_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The bus takes 16-bit samples in native byte order. With another format bus_ stays null and
    // the effects are left to the mixer's own sum.
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS) {
        // The bus must exist before the hook is set, since finishBlock uses it without a null
        // check and may run at once.
        bus_ = std::make_unique<MixBus>(rate, channels);
        Mix_SetPostMix(&SdlMixerAudioBackend::finishBlock, this);
    } else {
        log("AudioEngine: the sound device mixes 0x%x samples; sounds played together may clip",
            format);
    }
    open_ = true;
    return true;
}

// The mixer applies a channel's volume after its effect hooks, so these samples are still at full
// level and the gain goes to the bus with them. A length of 4096 bytes is 2048 samples, left and
// right counted separately.
void SdlMixerAudioBackend::toBus(int channel, void* samples, int bytes, void* self) {
    auto* backend = static_cast<SdlMixerAudioBackend*>(self);
    backend->bus_->add(channel, static_cast<const int16_t*>(samples),
                       static_cast<size_t>(bytes) / sizeof(int16_t),
                       backend->effectsGain_.load(std::memory_order_relaxed));
    std::memset(samples, 0, static_cast<size_t>(bytes));  // the mixer adds silence instead
}

void SdlMixerAudioBackend::finishBlock(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlMixerAudioBackend*>(self)->bus_->finish(
        reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = resolveAudioPath(path);
    if (full.empty()) {
        log("AudioEngine: cannot play music %s: no such file", path.c_str());
        return;
    }
    if (!ensureOpen()) return;
    // The same file played again reuses the loaded music and just starts over.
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
    // For music a count of 1 plays once, whereas Mix_PlayChannel below counts the repeats and
    // needs 0 for that.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("AudioEngine: cannot play music %s: %s", full.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    // Without releaseData the music stays loaded, so playing the same file again skips the load.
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
    // SDL_mixer reports paused music as playing, so both questions are needed.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    // A failure is not cached: the next request tries the file again.
    if (!chunk) {
        log("AudioEngine: cannot load effect %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[fullPath] = chunk;
    return chunk;
}

// Many short effects can overlap; rather than drop one, the mixer gets more channels.
int SdlMixerAudioBackend::freeChannel() {
    // A paused channel counts as playing, so its effect is not overwritten.
    for (size_t ch = 0; ch < idOnChannel_.size(); ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    if (idOnChannel_.size() >= static_cast<size_t>(kMaxChannels)) return -1;
    const int first = static_cast<int>(idOnChannel_.size());
    // Doubles the channels: with 32 busy, 64 are asked for and 32 is the first new index. The
    // table must grow with them, and new channels start at full volume until set.
    int more = Mix_AllocateChannels(first * 2);
    idOnChannel_.resize(static_cast<size_t>(more), 0);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    return more > first ? first : -1;
}

// The bus hook goes on the channel before the play: the mixer drops a
// channel's hooks whenever it ends, and a free channel is not mixed meanwhile.
int SdlMixerAudioBackend::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int ch = freeChannel();
    if (ch < 0) return -1;
    if (bus_) {
        Mix_UnregisterEffect(ch, &SdlMixerAudioBackend::toBus);  // left by a freed chunk
        if (!Mix_RegisterEffect(ch, &SdlMixerAudioBackend::toBus, nullptr, this)) return -1;
    }
    return Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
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
    // Ids are handed out from 1, which leaves 0 to mean that nothing was played.
    unsigned id = nextId_++;
    // The channel's former effect has ended, so its id is forgotten. If id 5 ran on channel 3 and
    // id 40 now takes it, channelOf(5) gives -1 and stopping 5 cannot cut off 40.
    if (unsigned old = idOnChannel_[static_cast<size_t>(ch)]) channelOfId_.erase(old);
    idOnChannel_[static_cast<size_t>(ch)] = id;
    channelOfId_[id] = ch;
    return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    auto it = channelOfId_.find(id);
    if (!open_ || it == channelOfId_.end()) return -1;
    // An ended effect keeps its channel here until another play takes it over, so isEffectPlaying
    // also asks the mixer.
    return idOnChannel_[static_cast<size_t>(it->second)] == id ? it->second : -1;
}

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
    // The mixer's thread reads this copy. Relaxed order is enough because no other data is
    // published along with it.
    effectsGain_.store(effectsVolume_, std::memory_order_relaxed);
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    std::string full = resolveAudioPath(path);
    if (full.empty()) {
        log("AudioEngine: cannot preload effect %s: no such file", path.c_str());
        return;
    }
    // The device has to be open first, because Mix_LoadWAV converts the sound to the device's
    // format.
    if (ensureOpen()) chunkFor(full);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = chunks_.find(resolveAudioPath(path));
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels still playing it
    chunks_.erase(it);
}

}  // namespace stage
