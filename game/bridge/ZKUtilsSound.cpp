// The older copy of the sound settings and effect registry. The game itself
// uses only the mute getters, when the host asks to restore the audio; the
// rest completes the library. Differences from KPUtils: music requests always
// restart the track, stopping keeps its name, and effects are registered
// without a file test and preloaded.
#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Keeps the mute switches for music and effects, the current track and a registry of effects by
// key, and passes playback on to the audio backend. Muting works in one of two ways, chosen by
// s_volume0Mute: playback goes on at volume 0, or it is paused and new sounds are held back. Both
// switches are read from UserDefault on first use and written back on change. Effects are looked
// up by key to an index, and playing ends in playEffectForceByIndex, which gives kNoEffect for a
// bad index or a backend id of 0.
constexpr unsigned kNoEffect = 0xffffffffu;

stage::AudioBackend& audio() {
    return stage::AudioEngine::get();
}

// -1 not read yet, else 0 or 1 as stored.
bool cachedSwitch(int& cache, const char* key) {
    if (cache < 0) cache = stage::UserDefault::getInstance()->getIntegerForKey(key, 0) == 1;
    return cache == 1;
}

void storeSwitch(int& cache, const char* key, bool muted) {
    cache = muted ? 1 : 0;
    stage::UserDefault::getInstance()->setIntegerForKey(key, cache);
    stage::UserDefault::getInstance()->flush();
}

}  // namespace

bool ZKUtils::s_volume0Mute = true;
int ZKUtils::s_bgMusicMute = -1;
int ZKUtils::s_effectMute = -1;
// Set while a track is wanted: muting and pauseMusic leave it true.
bool ZKUtils::s_bgMusicIsPlaying = false;
// Tells unmuting in pausing mode what to do: true starts the track afresh, false resumes the one
// paused by muting.
bool ZKUtils::s_bgMusicChanged = true;
float ZKUtils::s_bgMusicVolume = 1.0f;
std::string ZKUtils::s_currentBGMusic;
// Shares its indices with s_effectVector, key here and path there, so entries must be added and
// erased in both.
std::vector<std::string> ZKUtils::s_effectKeyVector;
std::vector<std::string> ZKUtils::s_effectVector;

// Clears the state in memory but not UserDefault: with the switches back at -1, the stored values
// are read again on next use. The backend is not told, so sound already playing goes on.
void ZKUtils::resetState() {
    s_started = false;
    s_adsDisabled = false;
    s_interstitialCounter = 0;
    s_deviceType.clear();
    s_isIPhone5 = -2;
    s_isLowPerformanceDevice = -2;
    s_isIosLowPerformanceDevice = -1;
    s_storeName.clear();
    s_channel.clear();
    s_isCaptureScreen = false;
    s_clickTimes.clear();
    s_volume0Mute = true;
    s_bgMusicMute = -1;
    s_effectMute = -1;
    s_bgMusicIsPlaying = false;
    s_bgMusicChanged = true;
    s_bgMusicVolume = 1.0f;
    s_currentBGMusic.clear();
    s_effectKeyVector.clear();
    s_effectVector.clear();
}

void ZKUtils::setVolume0ToMute(bool volume0) {
    s_volume0Mute = volume0;
}

bool ZKUtils::getIsBGMusicMute() {
    return cachedSwitch(s_bgMusicMute, "isBGMusicMute");
}

bool ZKUtils::getIsEffectMute() {
    return cachedSwitch(s_effectMute, "isEffectMute");
}

void ZKUtils::setIsBGMusicMute(bool muted) {
    if (muted == getIsBGMusicMute()) return;
    storeSwitch(s_bgMusicMute, "isBGMusicMute", muted);
    if (!s_bgMusicIsPlaying) return;
    // In pausing mode, a track muted while playing was paused and resumes here. One requested
    // while muted was never started, so it is played now.
    if (!muted) {
        if (s_volume0Mute)
            audio().setBackgroundMusicVolume(s_bgMusicVolume);
        else if (!s_bgMusicChanged)
            audio().resumeBackgroundMusic();
        else
            audio().playBackgroundMusic(s_currentBGMusic, true);
        return;
    }
    if (s_volume0Mute)
        audio().setBackgroundMusicVolume(0);
    else
        audio().pauseBackgroundMusic();
    s_bgMusicChanged = false;
}

void ZKUtils::setIsEffectMute(bool muted) {
    if (muted == getIsEffectMute()) return;
    storeSwitch(s_effectMute, "isEffectMute", muted);
    if (s_volume0Mute)
        audio().setEffectsVolume(muted ? 0.0f : 1.0f);
    else if (muted)
        audio().pauseAllEffects();
    else
        audio().resumeAllEffects();
}

void ZKUtils::playBackgroundMusic(const char* path) {
    // Remembered before the mute test, so that unmuting or resumeMusic can find the track even if
    // it is not started now.
    s_currentBGMusic = path ? path : "";
    s_bgMusicChanged = true;
    s_bgMusicIsPlaying = true;
    if (getIsBGMusicMute()) {
        if (!s_volume0Mute) return;
        // Set before the track starts, so that none of it is heard.
        audio().setBackgroundMusicVolume(0);
    }
    audio().playBackgroundMusic(s_currentBGMusic, true);
}

void ZKUtils::stopBackgroundMusic() {
    if (s_bgMusicIsPlaying) audio().stopBackgroundMusic(false);
    s_bgMusicIsPlaying = false;
}

void ZKUtils::setBackgroundMusicVolume(float volume) {
    s_bgMusicVolume = volume;
    if (s_volume0Mute && getIsBGMusicMute()) return;
    audio().setBackgroundMusicVolume(volume);
}

float ZKUtils::getBackgroundMusicVolume() {
    return s_bgMusicVolume;
}

void ZKUtils::pauseMusic() {
    if (getIsBGMusicMute()) return;
    s_bgMusicChanged = true;
    if (s_bgMusicIsPlaying) audio().stopBackgroundMusic(false);
    audio().stopAllEffects();
}

void ZKUtils::resumeMusic() {
    if (getIsBGMusicMute() || s_currentBGMusic.empty()) return;
    audio().playBackgroundMusic(s_currentBGMusic, true);
}

std::string ZKUtils::getEffectKeyByFileName(const std::string& path) {
    std::string name = getFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void ZKUtils::addEffect(const char* path) {
    std::string p = path ? path : "";
    addEffect(getEffectKeyByFileName(p).c_str(), p.c_str());
}

void ZKUtils::addEffect(const char* key, const char* path) {
    std::string p = path ? path : "";
    s_effectKeyVector.emplace_back(key ? key : "");
    s_effectVector.push_back(p);
    audio().preloadEffect(p);
}

// Compares keys, not paths: two paths that give the same key count as one effect, and the later
// one is not added.
void ZKUtils::addEffectOnce(const char* path) {
    std::string p = path ? path : "";
    if (getEffectIndexByKey(getEffectKeyByFileName(p).c_str()) < 0) addEffect(p.c_str());
}

// Returns the first match, so a key added twice plays its earlier entry. Null or unknown gives -1,
// which the play methods turn into kNoEffect.
int ZKUtils::getEffectIndexByKey(const char* key) {
    if (!key) return -1;
    auto it = std::find(s_effectKeyVector.begin(), s_effectKeyVector.end(), key);
    return it == s_effectKeyVector.end() ? -1 : static_cast<int>(it - s_effectKeyVector.begin());
}

std::string ZKUtils::getEffectFileNameByKey(const char* key) {
    int i = getEffectIndexByKey(key);
    return i < 0 ? std::string() : s_effectVector[static_cast<size_t>(i)];
}

unsigned ZKUtils::playEffect(const char* key, bool loop) {
    return playEffectByIndex(getEffectIndexByKey(key), loop);
}

unsigned ZKUtils::playEffectForce(const char* key, bool loop) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop);
}

unsigned ZKUtils::playEffectByIndex(int index, bool loop) {
    // Muted by volume, the effect is still played, silently, and can get an id; in pausing mode it
    // is not started at all.
    if (getIsEffectMute()) {
        if (!s_volume0Mute) return kNoEffect;
        audio().setEffectsVolume(0);
    }
    return playEffectForceByIndex(index, loop);
}

unsigned ZKUtils::playEffectForceByIndex(int index, bool loop) {
    if (index < 0 || static_cast<size_t>(index) >= s_effectVector.size()) return kNoEffect;
    unsigned id = audio().playEffect(s_effectVector[static_cast<size_t>(index)], loop);
    return id == 0 ? kNoEffect : id;
}

void ZKUtils::stopEffect(unsigned id) {
    audio().stopEffect(id);
}

void ZKUtils::pauseEffect(unsigned id) {
    audio().pauseEffect(id);
}

void ZKUtils::resumeEffect(unsigned id) {
    audio().resumeEffect(id);
}

void ZKUtils::stopAllEffect() {
    audio().stopAllEffects();
}

void ZKUtils::pauseAllEffect() {
    audio().pauseAllEffects();
}

void ZKUtils::resumeAllEffect() {
    audio().resumeAllEffects();
}

// Unloads the sound but keeps its registry entry, so the key can still be looked up and played.
void ZKUtils::releaseEffect(const char* path) {
    if (path) audio().unloadEffect(path);
}

void ZKUtils::releaseEffectByKey(const char* key) {
    int i = getEffectIndexByKey(key);
    if (i >= 0) releaseEffect(s_effectVector[static_cast<size_t>(i)].c_str());
}

void ZKUtils::clearAllEffectExcept(const std::vector<std::string>& keep) {
    for (size_t i = 0; i < s_effectVector.size();) {
        if (std::find(keep.begin(), keep.end(), s_effectVector[i]) != keep.end()) {
            ++i;
            continue;
        }
        // The path is used before the erase destroys it. i then stays put, since the next entry
        // has moved into its place: from a, b, c with b kept, a and c go and b is not skipped.
        releaseEffect(s_effectVector[i].c_str());
        s_effectKeyVector.erase(s_effectKeyVector.begin() + static_cast<long>(i));
        s_effectVector.erase(s_effectVector.begin() + static_cast<long>(i));
    }
}

void ZKUtils::clearEffect() {
    clearAllEffectExcept({});
}
