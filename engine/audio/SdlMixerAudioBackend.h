#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixBus.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage {

// Real sound through SDL_mixer (mp3, ogg, wav). The device is opened on the
// first call that needs it, so constructing the backend costs nothing and a
// machine without sound only logs once. Effects are decoded whole and cached
// per file until unloaded; each play gets its own id, mapped to the mixer
// channel it runs on. The effects are summed beside the music on a MixBus, so
// that no combination of music, effects and voices clips.
class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    // Opens the device if it is not open yet; false when there is none.
    bool ensureOpen();
    // Whether the effect with this id is still sounding (paused counts).
    bool isEffectPlaying(unsigned id) const;

private:
    Mix_Chunk* chunkFor(const std::string& fullPath);
    // The channel id currently plays on, or -1 when it has finished or been replaced.
    int channelOf(unsigned id) const;
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
    int freeChannel();
    // The mixer's hooks (its thread): each effect channel goes to the bus
    // instead of the mixer's own sum, and the bus writes the finished block.
    static void toBus(int channel, void* samples, int bytes, void* self);
    static void finishBlock(void* self, unsigned char* stream, int bytes);

    bool open_ = false, openFailed_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by full path
    std::map<unsigned, int> channelOfId_;
    std::vector<unsigned> idOnChannel_;
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;  // full path of music_
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::atomic<float> effectsGain_{1};  // effectsVolume_ for the mixer's thread
    std::unique_ptr<MixBus> bus_;        // null when the device's format is not 16-bit
};

}  // namespace stage
