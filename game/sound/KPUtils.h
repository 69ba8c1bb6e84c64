#pragma once

#include <string>
#include <vector>

#include "game/bridge/SoundState.h"

// The game's sound settings: the two persistent sound switches, the background
// track that should be playing and the registry of sound effects, a
// `SoundState` of its own. Everything the game plays goes through here to the
// engine's audio backend. A request for the track already asked for does
// nothing, stopping forgets the track, and an effect whose file is missing is
// refused with a log line.
class KPUtils {
public:
    // Returned by the effect operations when nothing was started.
    static constexpr unsigned kNoEffect = SoundState::kNoEffect;

    // --- settings and music ---------------------------------------------------
    static void setVolume0ToMute(bool volume0);
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool muted);
    static bool getIsEffectMute();
    static void setIsEffectMute(bool muted);

    static void playBackgroundMusic(const char* path, float volume);
    static void stopBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void pauseSound();
    static void resumeSound();

    // --- effect registry ------------------------------------------------------
    static void addEffect(const char* path);
    static void addEffect(const char* key, const char* path);
    static void addEffectOnce(const char* path);
    static std::string getEffectKeyByFileName(const std::string& path);
    static int getEffectIndexByKey(const char* key);
    static std::string getEffectFileNameByKey(const char* key);

    static unsigned playEffect(const char* key, bool loop, float volume);
    static unsigned playEffectForce(const char* key, bool loop, float volume);
    static unsigned playEffectByIndex(int index, bool loop, float volume);
    static unsigned playEffectForceByIndex(int index, bool loop, float volume);
    static void stopEffect(unsigned id);
    static void pauseEffect(unsigned id);
    static void resumeEffect(unsigned id);
    static void stopAllEffect();
    static void pauseAllEffect();
    static void resumeAllEffect();

    static void releaseEffect(const char* path);
    static void releaseEffectByKey(const char* key);
    static void clearAllEffectExcept(const std::vector<std::string>& keep);
    // Paths to keep, ended by a null pointer.
    static void clearAllEffectExcept(const char* first, ...);
    static void clearEffect();
    static void clearAllEffect();

    // Puts every member back to its value at load time (tests).
    static void resetState();
};
