#pragma once

#include <memory>
#include <string>

#include "engine/base/Singleton.h"

namespace stage {

// The sound facility the game talks to: one background track and any number of
// effects. Paths are resolved through FileUtils by the caller or the backend.
// Effect ids are non-zero; 0 means the effect could not be played.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // releaseData false keeps the decoded track for a later play.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;  // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;  // 0..1
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
};

// Holds the active backend (the recording backend until the host installs
// another); ending the engine closes the backend.
class AudioEngine : public Singleton<AudioEngine> {
public:
    AudioBackend& getBackend();
    // Takes ownership; returns the backend that was active before (may be null).
    std::unique_ptr<AudioBackend> replaceBackend(std::unique_ptr<AudioBackend> backend);

private:
    friend class Singleton<AudioEngine>;
    AudioEngine() = default;
    ~AudioEngine() = default;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace stage
