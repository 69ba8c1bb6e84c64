// The utility library's own sound settings and effect registry, a `SoundState`
// apart from the game's (KPUtils). The game itself uses only the mute getters,
// when the host asks to restore the audio; the rest completes the library.
// Unlike the game's: music requests always restart the track, stopping keeps
// its name, and effects are registered without a file test and preloaded.
#include "engine/audio/AudioEngine.h"
#include "game/bridge/SoundState.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised. The options are fixed from then on; reset() works on this same object.
SoundState& state() {
    static SoundState sound({.restartSameTrack = true,
                             .stopForgetsTrack = false,
                             .checkEffectFiles = false,
                             .preloadEffects = true});
    return sound;
}

stage::AudioBackend& audio() {
    return stage::AudioEngine::getInstance()->getBackend();
}

}  // namespace

void ZKUtils::resetState() {
    s_started = false;
    s_adsDisabled = false;
    s_interstitialCounter = 0;
    s_deviceType.clear();
    // Each marker must return to its own "unknown" value. A 0 here would be taken for a finished
    // answer of no, and the device would not be looked at again.
    s_isIPhone5 = -2;
    s_isLowPerformanceDevice = -2;
    s_isIosLowPerformanceDevice = -1;
    s_storeName.clear();
    s_channel.clear();
    s_isCaptureScreen = false;
    s_clickTimes.clear();
    // The saved keys in UserDefault are not part of this reset, so the first-run and first-play
    // flags keep their values.
    state().reset();
}

void ZKUtils::setVolume0ToMute(bool volume0) {
    state().setVolume0ToMute(volume0);
}

bool ZKUtils::isVolume0ToMute() {
    return state().volume0ToMute();
}

bool ZKUtils::getIsBGMusicMute() {
    return state().musicMuted();
}

bool ZKUtils::getIsEffectMute() {
    return state().effectsMuted();
}

void ZKUtils::setIsBGMusicMute(bool muted) {
    state().setMusicMuted(muted);
}

void ZKUtils::setIsEffectMute(bool muted) {
    state().setEffectsMuted(muted);
}

void ZKUtils::playBackgroundMusic(const char* path) {
    state().playMusic(path);
}

void ZKUtils::stopBackgroundMusic() {
    state().stopMusic();
}

void ZKUtils::setBackgroundMusicVolume(float volume) {
    state().setMusicVolume(volume);
}

float ZKUtils::getBackgroundMusicVolume() {
    return state().musicVolume();
}

// Stops the music instead of pausing it; the track name stays in the state for resumeMusic() to
// use. When the music is muted the method returns early, and running effects are then left alone
// too.
void ZKUtils::pauseMusic() {
    SoundState& s = state();
    if (s.musicMuted()) return;
    s.markTrackChanged();
    if (s.musicPlaying()) audio().stopBackgroundMusic(false);
    audio().stopAllEffects();
}

// Issues a new play request for the stored track instead of resuming a paused one. Nothing happens
// while muted or when no track is stored.
void ZKUtils::resumeMusic() {
    SoundState& s = state();
    if (s.musicMuted() || s.track().empty()) return;
    audio().playBackgroundMusic(s.track(), true);
}

std::string ZKUtils::getEffectKeyByFileName(const std::string& path) {
    return SoundState::effectKeyOf(path);
}

// The key is derived from the path, and a null path is treated as an empty one. Both temporary
// strings live until the call ends, so the pointers passed on are valid for its duration.
void ZKUtils::addEffect(const char* path) {
    std::string p = path ? path : "";
    state().addEffect(SoundState::effectKeyOf(p).c_str(), p.c_str());
}

void ZKUtils::addEffect(const char* key, const char* path) {
    state().addEffect(key, path);
}

void ZKUtils::addEffectOnce(const char* path) {
    state().addEffectOnce(path);
}

int ZKUtils::getEffectIndexByKey(const char* key) {
    return state().effectIndex(key);
}

std::string ZKUtils::getEffectFileNameByKey(const char* key) {
    return state().effectFile(key);
}

// Turns the key into an index first, then takes the same route as playEffectByIndex, so a lookup
// by key and one by index play under the same rules.
unsigned ZKUtils::playEffect(const char* key, bool loop) {
    return state().playEffect(state().effectIndex(key), loop);
}

unsigned ZKUtils::playEffectForce(const char* key, bool loop) {
    return state().playEffectForce(state().effectIndex(key), loop);
}

unsigned ZKUtils::playEffectByIndex(int index, bool loop) {
    return state().playEffect(index, loop);
}

unsigned ZKUtils::playEffectForceByIndex(int index, bool loop) {
    return state().playEffectForce(index, loop);
}

// This and the other calls on running effects go through static functions of SoundState, so they
// do not consult the mute settings or the registry held in state().
void ZKUtils::stopEffect(unsigned id) {
    SoundState::stopEffect(id);
}

void ZKUtils::pauseEffect(unsigned id) {
    SoundState::pauseEffect(id);
}

void ZKUtils::resumeEffect(unsigned id) {
    SoundState::resumeEffect(id);
}

void ZKUtils::stopAllEffect() {
    SoundState::stopAllEffects();
}

void ZKUtils::pauseAllEffect() {
    SoundState::pauseAllEffects();
}

void ZKUtils::resumeAllEffect() {
    SoundState::resumeAllEffects();
}

void ZKUtils::releaseEffect(const char* path) {
    SoundState::releaseEffect(path);
}

void ZKUtils::releaseEffectByKey(const char* key) {
    state().releaseEffectByKey(key);
}

void ZKUtils::clearAllEffectExcept(const std::vector<std::string>& keep) {
    state().clearAllEffectExcept(keep);
}

// With an empty keep list no effect is exempt.
void ZKUtils::clearEffect() {
    clearAllEffectExcept({});
}
