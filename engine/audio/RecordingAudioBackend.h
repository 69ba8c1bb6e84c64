#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace stage {

// One call made on the backend, as the recording backend remembers it.
struct AudioCall {
    double time = 0;       // Clock::now() when the call was made
    std::string op;        // the method name, e.g. "playEffect", "setEffectsVolume"
    std::string path;      // the path as given, for calls that take one
    std::string fullPath;  // the path as resolved ("" when the file was not found)
    unsigned id = 0;       // the effect id passed in, or returned by playEffect
    bool flag = false;     // loop for plays, releaseData for stopBackgroundMusic
    float volume = 0;      // the volume set, or the effects/music volume a play started at
};

// A backend without a device, for headless runs and tests: every call is
// remembered in order with its time, and the state a real device would have
// (what plays, what is paused, loops, volumes) is tracked so tests can ask for
// it. Effect ids count up from 1. A one-shot effect keeps "playing" until it is
// stopped or finishEffect() is called, since nothing here knows its length.
//
// A headless run plays for hours through this backend, so what it remembers
// is bounded: the calls from the newest kKeepCalls on (older ones are dropped
// kKeepCalls at a time), and the effects from the newest kKeepEffects on
// (past twice that the oldest are forgotten, except loops still playing).
// A monkey makes about 40 calls a game-minute: with 4,096 and 1,024 the
// record took three and a half hours to reach its bound, about 3 MB, and the
// same screen read that much more after hours of play than at its start.
class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr size_t kKeepCalls = 1024;
    static constexpr size_t kKeepEffects = 256;

    enum class EffectState { Unknown, Playing, Paused, Stopped };

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    // Playing and not paused.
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

    // What tests ask.
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOf(const std::string& op) const;
    void clearCalls() { calls_.clear(); }
    EffectState effectState(unsigned id) const;
    std::string effectPath(unsigned id) const;  // as given to playEffect
    bool effectLoops(unsigned id) const;
    std::vector<unsigned> playingEffects() const;
    // Ends a one-shot effect as the device would when it runs out.
    void finishEffect(unsigned id);
    const std::string& backgroundMusicPath() const { return musicPath_; }
    bool backgroundMusicLoops() const { return musicLoop_; }
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    bool isPreloaded(const std::string& path) const;

private:
    struct Effect {
        std::string path, fullPath;
        bool loop = false;
        EffectState state = EffectState::Playing;
    };
    AudioCall& record(const std::string& op, const std::string& path = "", unsigned id = 0);
    void setState(unsigned id, EffectState from, EffectState to);
    void forgetOldEffects();

    std::vector<AudioCall> calls_;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> preloaded_;  // full paths
    unsigned nextId_ = 1;
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::string musicPath_;
    bool musicLoaded_ = false, musicPlaying_ = false, musicPaused_ = false, musicLoop_ = false;
};

}  // namespace stage
