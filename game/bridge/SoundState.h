#pragma once

#include <string>
#include <vector>

// The two persistent sound switches ("isBGMusicMute", "isEffectMute"), the
// background track that should be playing and a registry of sound effects
// (file paths filed under short keys), played through the engine's audio
// backend. The utility library (ZKUtils) and the game's sound settings
// (KPUtils) each keep one of their own; `Policy` holds where they differ.
class SoundState {
public:
    // Returned by the effect operations when nothing was started.
    static constexpr unsigned kNoEffect = 0xffffffffu;

    struct Policy {
        // A request for the track already asked for starts it again.
        bool restartSameTrack;
        // Stopping the music forgets the track's name.
        bool stopForgetsTrack;
        // An effect whose file is missing is refused with a log line.
        bool checkEffectFiles;
        // A registered effect is loaded at once.
        bool preloadEffects;
    };

    explicit SoundState(Policy policy) : policy_(policy) {}

    // Back to the state at load time; the switches are read again from the store.
    void reset();

    // --- switches and music ------------------------------------------------------
    // Whether muting turns the volume to 0 (true) or pauses.
    void setVolume0ToMute(bool volume0) { volume0Mute_ = volume0; }
    bool volume0ToMute() const { return volume0Mute_; }
    bool musicMuted();
    bool effectsMuted();
    void setMusicMuted(bool muted);
    void setEffectsMuted(bool muted);

    void playMusic(const char* path);
    void stopMusic();
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    bool musicPlaying() const { return musicPlaying_; }
    const std::string& track() const { return track_; }
    // The track must be started again rather than resumed.
    void markTrackChanged() { trackChanged_ = true; }

    // --- effect registry ---------------------------------------------------------
    // The file name without folder and extension.
    static std::string effectKeyOf(const std::string& path);
    void addEffect(const char* key, const char* path);
    void addEffectOnce(const char* path);
    int effectIndex(const char* key) const;
    std::string effectFile(const char* key) const;
    // Muted effects start nothing, or start at volume 0 when muting turns the volume down.
    unsigned playEffect(int index, bool loop);
    unsigned playEffectForce(int index, bool loop);
    static void stopEffect(unsigned id);
    static void pauseEffect(unsigned id);
    static void resumeEffect(unsigned id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void releaseEffect(const char* path);
    void releaseEffectByKey(const char* key);
    void clearAllEffectExcept(const std::vector<std::string>& keep);

private:
    bool cachedSwitch(int& cache, const char* key);

    Policy policy_;
    bool volume0Mute_ = true;
    int musicMute_ = -1;  // -1 not read yet, else 0 or 1 as stored
    int effectMute_ = -1;
    bool musicPlaying_ = false;
    bool trackChanged_ = true;
    float musicVolume_ = 1.0f;
    std::string track_;
    std::vector<std::string> effectKeys_;
    std::vector<std::string> effectFiles_;
};
