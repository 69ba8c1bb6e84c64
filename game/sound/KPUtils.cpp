/*
 * Passes the game's sound calls on to one shared SoundState, which holds the sound switches, the
 * wanted track and the effect registry, or straight to the engine's audio backend. Effects are
 * registered under a key, and a play by key first turns that key into a registry index, so both
 * ways of playing end in the same SoundState calls. pauseSound and resumeSound work as a pair
 * through the shared state: the first silences the backend, the second starts the track that the
 * state still names.
 */
#include "game/sound/KPUtils.h"

#include <cstdarg>

#include "engine/audio/AudioEngine.h"

namespace {

SoundState& state() {
    // Built on the first call, so code that runs during static initialisation can use it whatever
    // the order of the source files.
    static SoundState sound({.restartSameTrack = false,
                             .stopForgetsTrack = true,
                             .checkEffectFiles = true,
                             .preloadEffects = false});
    return sound;
}

stage::AudioBackend& audio() {
    return stage::AudioEngine::getInstance()->getBackend();
}

}  // namespace

void KPUtils::resetState() {
    state().reset();
}

// --- settings and music -------------------------------------------------------

void KPUtils::setVolume0ToMute(bool volume0) {
    state().setVolume0ToMute(volume0);
}

bool KPUtils::getIsBGMusicMute() {
    return state().musicMuted();
}

bool KPUtils::getIsEffectMute() {
    return state().effectsMuted();
}

void KPUtils::setIsBGMusicMute(bool muted) {
    state().setMusicMuted(muted);
}

void KPUtils::setIsEffectMute(bool muted) {
    state().setEffectsMuted(muted);
}

void KPUtils::playBackgroundMusic(const char* path, float /*volume*/) {
    state().playMusic(path);
}

void KPUtils::stopBackgroundMusic() {
    state().stopMusic();
}

void KPUtils::setBackgroundMusicVolume(float volume) {
    state().setMusicVolume(volume);
}

float KPUtils::getBackgroundMusicVolume() {
    return state().musicVolume();
}

void KPUtils::pauseBackgroundMusic() {
    audio().pauseBackgroundMusic();
}

void KPUtils::resumeBackgroundMusic() {
    audio().resumeBackgroundMusic();
}

// Stops the music at the backend instead of through stopMusic, because this state forgets its
// track on a stop and resumeSound needs it. Effects are stopped for good: resumeSound brings back
// the music alone.
void KPUtils::pauseSound() {
    SoundState& s = state();
    s.markTrackChanged();
    if (s.musicPlaying()) audio().stopBackgroundMusic(false);
    audio().stopAllEffects();
}

void KPUtils::resumeSound() {
    SoundState& s = state();
    // Muted music stays off unless muting works by volume 0; in that mode the track is started
    // even while muted.
    if (s.musicMuted() && !s.volume0ToMute()) return;
    audio().playBackgroundMusic(s.track(), true);
}

// --- effect registry ------------------------------------------------------------

std::string KPUtils::getEffectKeyByFileName(const std::string& path) {
    return SoundState::effectKeyOf(path);
}

void KPUtils::addEffect(const char* path) {
    // A null path becomes an empty string, since building a std::string from null is undefined.
    std::string p = path ? path : "";
    state().addEffect(SoundState::effectKeyOf(p).c_str(), p.c_str());
}

void KPUtils::addEffect(const char* key, const char* path) {
    state().addEffect(key, path);
}

void KPUtils::addEffectOnce(const char* path) {
    state().addEffectOnce(path);
}

int KPUtils::getEffectIndexByKey(const char* key) {
    return state().effectIndex(key);
}

std::string KPUtils::getEffectFileNameByKey(const char* key) {
    return state().effectFile(key);
}

unsigned KPUtils::playEffect(const char* key, bool loop, float /*volume*/) {
    return state().playEffect(state().effectIndex(key), loop);
}

unsigned KPUtils::playEffectForce(const char* key, bool loop, float /*volume*/) {
    return state().playEffectForce(state().effectIndex(key), loop);
}

unsigned KPUtils::playEffectByIndex(int index, bool loop, float /*volume*/) {
    return state().playEffect(index, loop);
}

unsigned KPUtils::playEffectForceByIndex(int index, bool loop, float /*volume*/) {
    return state().playEffectForce(index, loop);
}

void KPUtils::stopEffect(unsigned id) {
    SoundState::stopEffect(id);
}
void KPUtils::pauseEffect(unsigned id) {
    SoundState::pauseEffect(id);
}
void KPUtils::resumeEffect(unsigned id) {
    SoundState::resumeEffect(id);
}
void KPUtils::stopAllEffect() {
    SoundState::stopAllEffects();
}
void KPUtils::pauseAllEffect() {
    SoundState::pauseAllEffects();
}
void KPUtils::resumeAllEffect() {
    SoundState::resumeAllEffects();
}

void KPUtils::releaseEffect(const char* path) {
    SoundState::releaseEffect(path);
}

void KPUtils::releaseEffectByKey(const char* key) {
    state().releaseEffectByKey(key);
}

void KPUtils::clearAllEffectExcept(const std::vector<std::string>& keep) {
    state().clearAllEffectExcept(keep);
}

void KPUtils::clearAllEffectExcept(const char* first, ...) {
    std::vector<std::string> keep;
    va_list args;
    va_start(args, first);
    // The list must end with a null of pointer type, such as nullptr, because each argument is
    // read as a const char*. A null first argument gives an empty list, so nothing is kept.
    for (const char* p = first; p; p = va_arg(args, const char*)) keep.emplace_back(p);
    va_end(args);
    clearAllEffectExcept(keep);
}

void KPUtils::clearEffect() {
    // The explicit vector type selects the vector overload, not the variadic one.
    clearAllEffectExcept(std::vector<std::string>{});
}
void KPUtils::clearAllEffect() {
    clearAllEffectExcept(std::vector<std::string>{});
}
