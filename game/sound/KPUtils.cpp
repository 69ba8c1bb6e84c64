#include "game/sound/KPUtils.h"

#include <algorithm>
#include <cstdarg>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace {

constexpr const char* kMusicMuteKey = "isBGMusicMute";
constexpr const char* kEffectMuteKey = "isEffectMute";

stage::AudioBackend& audio() {
    return stage::AudioEngine::getInstance()->getBackend();
}

void storeSwitch(const char* key, bool muted) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setIntegerForKey(key, muted ? 1 : 0);
    store->flush();
}

}  // namespace

bool KPUtils::s_volume0Mute = true;
int KPUtils::s_bgMusicMute = -1;
int KPUtils::s_effectMute = -1;
bool KPUtils::s_bgMusicIsPlaying = false;
bool KPUtils::s_bgMusicChanged = true;
float KPUtils::s_bgMusicVolume = 1.0f;
std::string KPUtils::s_currentBGMusic;
std::vector<std::string> KPUtils::s_effectKeyVector;
std::vector<std::string> KPUtils::s_effectVector;

void KPUtils::resetState() {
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

// --- settings and music -------------------------------------------------------

void KPUtils::setVolume0ToMute(bool volume0) {
    s_volume0Mute = volume0;
}

bool KPUtils::getIsBGMusicMute() {
    if (s_bgMusicMute < 0)
        s_bgMusicMute = stage::UserDefault::getInstance()->getIntegerForKey(kMusicMuteKey, 0) == 1;
    return s_bgMusicMute == 1;
}

bool KPUtils::getIsEffectMute() {
    if (s_effectMute < 0)
        s_effectMute = stage::UserDefault::getInstance()->getIntegerForKey(kEffectMuteKey, 0) == 1;
    return s_effectMute == 1;
}

bool KPUtils::musicMuted() {
    return getIsBGMusicMute();
}
bool KPUtils::effectsMuted() {
    return getIsEffectMute();
}

void KPUtils::setIsBGMusicMute(bool muted) {
    if (muted == getIsBGMusicMute()) return;
    s_bgMusicMute = muted ? 1 : 0;
    storeSwitch(kMusicMuteKey, muted);
    if (!s_bgMusicIsPlaying) return;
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

void KPUtils::setIsEffectMute(bool muted) {
    if (muted == getIsEffectMute()) return;
    s_effectMute = muted ? 1 : 0;
    storeSwitch(kEffectMuteKey, muted);
    if (s_volume0Mute)
        audio().setEffectsVolume(muted ? 0.0f : 1.0f);
    else if (muted)
        audio().pauseAllEffects();
    else
        audio().resumeAllEffects();
}

void KPUtils::playBackgroundMusic(const char* path, float /*volume*/) {
    std::string track = path ? path : "";
    if (track == s_currentBGMusic) return;
    s_currentBGMusic = track;
    s_bgMusicChanged = true;
    s_bgMusicIsPlaying = true;
    if (musicMuted()) {
        if (!s_volume0Mute) return;
        audio().setBackgroundMusicVolume(0);
    }
    audio().playBackgroundMusic(track, true);
}

void KPUtils::stopBackgroundMusic() {
    if (s_bgMusicIsPlaying) audio().stopBackgroundMusic(false);
    s_bgMusicIsPlaying = false;
    s_currentBGMusic.clear();
}

void KPUtils::setBackgroundMusicVolume(float volume) {
    s_bgMusicVolume = volume;
    if (s_volume0Mute && musicMuted()) return;
    audio().setBackgroundMusicVolume(volume);
}

float KPUtils::getBackgroundMusicVolume() {
    return s_bgMusicVolume;
}
void KPUtils::pauseBackgroundMusic() {
    audio().pauseBackgroundMusic();
}
void KPUtils::resumeBackgroundMusic() {
    audio().resumeBackgroundMusic();
}

void KPUtils::pauseSound() {
    s_bgMusicChanged = true;
    if (s_bgMusicIsPlaying) audio().stopBackgroundMusic(false);
    audio().stopAllEffects();
}

void KPUtils::resumeSound() {
    if (musicMuted() && !s_volume0Mute) return;
    audio().playBackgroundMusic(s_currentBGMusic, true);
}

// --- effect registry ------------------------------------------------------------

std::string KPUtils::getEffectKeyByFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void KPUtils::addEffect(const char* path) {
    std::string p = path ? path : "";
    addEffect(getEffectKeyByFileName(p).c_str(), p.c_str());
}

void KPUtils::addEffect(const char* key, const char* path) {
    std::string p = path ? path : "";
    if (p.empty() || !stage::FileUtils::getInstance()->isFileExist(p)) {
        // The sound table's rows without files ask for silence: no warning then.
        stage::logAt(p.empty() ? stage::LogLevel::Debug : stage::LogLevel::Warning,
                     "WARNING addEffect: Not found sound file: %s", p.c_str());
        return;
    }
    s_effectKeyVector.emplace_back(key ? key : "");
    s_effectVector.push_back(p);
}

void KPUtils::addEffectOnce(const char* path) {
    std::string p = path ? path : "";
    if (getEffectIndexByKey(getEffectKeyByFileName(p).c_str()) < 0) addEffect(p.c_str());
}

int KPUtils::getEffectIndexByKey(const char* key) {
    if (!key) return -1;
    auto it = std::find(s_effectKeyVector.begin(), s_effectKeyVector.end(), key);
    return it == s_effectKeyVector.end() ? -1 : static_cast<int>(it - s_effectKeyVector.begin());
}

std::string KPUtils::getEffectFileNameByKey(const char* key) {
    int i = getEffectIndexByKey(key);
    return i < 0 ? std::string() : s_effectVector[static_cast<size_t>(i)];
}

unsigned KPUtils::playEffect(const char* key, bool loop, float volume) {
    return playEffectByIndex(getEffectIndexByKey(key), loop, volume);
}

unsigned KPUtils::playEffectForce(const char* key, bool loop, float volume) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop, volume);
}

unsigned KPUtils::playEffectByIndex(int index, bool loop, float volume) {
    if (effectsMuted()) {
        if (!s_volume0Mute) return kNoEffect;
        audio().setEffectsVolume(0);
    }
    return playEffectForceByIndex(index, loop, volume);
}

unsigned KPUtils::playEffectForceByIndex(int index, bool loop, float /*volume*/) {
    if (index < 0 || static_cast<size_t>(index) >= s_effectVector.size()) return kNoEffect;
    unsigned id = audio().playEffect(s_effectVector[static_cast<size_t>(index)], loop);
    // The backend reports a failed start as 0; callers know only kNoEffect.
    return id == 0 ? kNoEffect : id;
}

void KPUtils::stopEffect(unsigned id) {
    audio().stopEffect(id);
}
void KPUtils::pauseEffect(unsigned id) {
    audio().pauseEffect(id);
}
void KPUtils::resumeEffect(unsigned id) {
    audio().resumeEffect(id);
}
void KPUtils::stopAllEffect() {
    audio().stopAllEffects();
}
void KPUtils::pauseAllEffect() {
    audio().pauseAllEffects();
}
void KPUtils::resumeAllEffect() {
    audio().resumeAllEffects();
}

void KPUtils::releaseEffect(const char* path) {
    if (path) audio().unloadEffect(path);
}

void KPUtils::releaseEffectByKey(const char* key) {
    int i = getEffectIndexByKey(key);
    if (i >= 0) releaseEffect(s_effectVector[static_cast<size_t>(i)].c_str());
}

void KPUtils::clearAllEffectExcept(const std::vector<std::string>& keep) {
    for (size_t i = 0; i < s_effectVector.size();) {
        const std::string path = s_effectVector[i];
        if (std::find(keep.begin(), keep.end(), path) != keep.end()) {
            ++i;
            continue;
        }
        releaseEffect(path.c_str());
        // Keys and paths are parallel lists: drop the pair together, so a path
        // filed under a key of its own never leaves its key pointing elsewhere.
        s_effectKeyVector.erase(s_effectKeyVector.begin() + static_cast<long>(i));
        s_effectVector.erase(s_effectVector.begin() + static_cast<long>(i));
    }
}

void KPUtils::clearAllEffectExcept(const char* first, ...) {
    std::vector<std::string> keep;
    va_list args;
    va_start(args, first);
    for (const char* p = first; p; p = va_arg(args, const char*)) keep.emplace_back(p);
    va_end(args);
    clearAllEffectExcept(keep);
}

void KPUtils::clearEffect() {
    clearAllEffectExcept(std::vector<std::string>{});
}
void KPUtils::clearAllEffect() {
    clearAllEffectExcept(std::vector<std::string>{});
}
