/*
 * Keeps the mute switches, the wanted music track and the effect registry in step with the audio
 * backend. Muting works in one of two ways, chosen by volume0Mute_: sound goes on at volume 0, or
 * it is paused and new sound is held back. The switches are read from the user defaults on first
 * use and written back on each change. Effects are registered first, then played by their index in
 * the registry.
 */
#include "game/bridge/SoundState.h"

#include <algorithm>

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
    // Flushed on every change, so the choice does not wait for some later save.
    store->flush();
}

}  // namespace

void SoundState::reset() {
    *this = SoundState(policy_);
}

bool SoundState::cachedSwitch(int& cache, const char* key) {
    // A negative cache means not read yet. Only a stored 1 counts as muted; a missing key gives 0,
    // so sound is on by default.
    if (cache < 0) cache = stage::UserDefault::getInstance()->getIntegerForKey(key, 0) == 1;
    return cache == 1;
}

bool SoundState::musicMuted() {
    return cachedSwitch(musicMute_, kMusicMuteKey);
}

bool SoundState::effectsMuted() {
    return cachedSwitch(effectMute_, kEffectMuteKey);
}

void SoundState::setMusicMuted(bool muted) {
    if (muted == musicMuted()) return;
    musicMute_ = muted ? 1 : 0;
    storeSwitch(kMusicMuteKey, muted);
    // With no music wanted, storing the switch is enough: playMusic looks at it when a track is
    // asked for.
    if (!musicPlaying_) return;
    // Three ways back to sound. At volume 0 the track never stopped, so the volume is enough. When
    // pausing, a track that was paused here is resumed, but one asked for while muted was never
    // started and has to be played from its beginning.
    if (!muted) {
        if (volume0Mute_)
            audio().setBackgroundMusicVolume(musicVolume_);
        else if (!trackChanged_)
            audio().resumeBackgroundMusic();
        else
            audio().playBackgroundMusic(track_, true);
        return;
    }
    if (volume0Mute_)
        audio().setBackgroundMusicVolume(0);
    else
        audio().pauseBackgroundMusic();
    // The current track is now the one held by the backend, so unmuting may resume it. A playMusic
    // before then sets the flag again.
    trackChanged_ = false;
}

void SoundState::setEffectsMuted(bool muted) {
    if (muted == effectsMuted()) return;
    effectMute_ = muted ? 1 : 0;
    storeSwitch(kEffectMuteKey, muted);
    // Effects have no volume of their own kept here, so unmuting goes back to full volume.
    if (volume0Mute_)
        audio().setEffectsVolume(muted ? 0.0f : 1.0f);
    else if (muted)
        audio().pauseAllEffects();
    else
        audio().resumeAllEffects();
}

void SoundState::playMusic(const char* path) {
    std::string track = path ? path : "";
    if (!policy_.restartSameTrack && track == track_) return;
    track_ = track;
    // Recorded before the mute test, so that a track asked for while muted is the one
    // setMusicMuted(false) starts.
    trackChanged_ = true;
    musicPlaying_ = true;
    if (musicMuted()) {
        if (!volume0Mute_) return;
        // The volume goes down before the track starts, so that its beginning is not heard.
        audio().setBackgroundMusicVolume(0);
    }
    audio().playBackgroundMusic(track_, true);
}

void SoundState::stopMusic() {
    if (musicPlaying_) audio().stopBackgroundMusic(false);
    musicPlaying_ = false;
    // An empty name lets playMusic accept the same track again under a policy that ignores
    // repeated requests.
    if (policy_.stopForgetsTrack) track_.clear();
}

void SoundState::setMusicVolume(float volume) {
    musicVolume_ = volume;
    // While muted by volume the new value is only remembered; setMusicMuted(false) applies it.
    if (volume0Mute_ && musicMuted()) return;
    audio().setBackgroundMusicVolume(volume);
}

std::string SoundState::effectKeyOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is looked for after the folder is cut off, so "v1.2/tap" gives "tap". Only the last
    // extension goes: "ui/tap.low.mp3" gives "tap.low".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void SoundState::addEffect(const char* key, const char* path) {
    std::string p = path ? path : "";
    if (policy_.checkEffectFiles &&
        (p.empty() || !stage::FileUtils::getInstance()->isFileExist(p))) {
        // The sound table's rows without files ask for silence: no warning then.
        stage::logAt(p.empty() ? stage::LogLevel::Debug : stage::LogLevel::Warning,
                     "WARNING addEffect: Not found sound file: %s", p.c_str());
        return;
    }
    // Both lists grow together, since an index must mean the same effect in each. A key used twice
    // is kept twice, and effectIndex finds the first.
    effectKeys_.emplace_back(key ? key : "");
    effectFiles_.push_back(p);
    if (policy_.preloadEffects) audio().preloadEffect(p);
}

void SoundState::addEffectOnce(const char* path) {
    std::string p = path ? path : "";
    const std::string key = effectKeyOf(p);
    // The key alone decides: after "a/tap.mp3", "b/tap.wav" is not added, as both give "tap".
    if (effectIndex(key.c_str()) < 0) addEffect(key.c_str(), p.c_str());
}

int SoundState::effectIndex(const char* key) const {
    if (!key) return -1;
    auto it = std::find(effectKeys_.begin(), effectKeys_.end(), key);
    return it == effectKeys_.end() ? -1 : static_cast<int>(it - effectKeys_.begin());
}

std::string SoundState::effectFile(const char* key) const {
    int i = effectIndex(key);
    return i < 0 ? std::string() : effectFiles_[static_cast<size_t>(i)];
}

unsigned SoundState::playEffect(int index, bool loop) {
    if (effectsMuted()) {
        if (!volume0Mute_) return kNoEffect;
        audio().setEffectsVolume(0);
    }
    return playEffectForce(index, loop);
}

unsigned SoundState::playEffectForce(int index, bool loop) {
    // Also catches the -1 that effectIndex gives for an unknown key.
    if (index < 0 || static_cast<size_t>(index) >= effectFiles_.size()) return kNoEffect;
    unsigned id = audio().playEffect(effectFiles_[static_cast<size_t>(index)], loop);
    // The backend reports a failed start as 0; callers know only kNoEffect.
    return id == 0 ? kNoEffect : id;
}

void SoundState::stopEffect(unsigned id) {
    audio().stopEffect(id);
}

void SoundState::pauseEffect(unsigned id) {
    audio().pauseEffect(id);
}

void SoundState::resumeEffect(unsigned id) {
    audio().resumeEffect(id);
}

void SoundState::stopAllEffects() {
    audio().stopAllEffects();
}

void SoundState::pauseAllEffects() {
    audio().pauseAllEffects();
}

void SoundState::resumeAllEffects() {
    audio().resumeAllEffects();
}

void SoundState::releaseEffect(const char* path) {
    if (path) audio().unloadEffect(path);
}

void SoundState::releaseEffectByKey(const char* key) {
    int i = effectIndex(key);
    // Only the backend's copy is unloaded; the key and path stay registered.
    if (i >= 0) releaseEffect(effectFiles_[static_cast<size_t>(i)].c_str());
}

void SoundState::clearAllEffectExcept(const std::vector<std::string>& keep) {
    // `i` moves on only past a kept path, because erasing brings the next one to the same place.
    // Keeping only b of a, b, c moves it from index 1 to 0, so indexes taken earlier no longer
    // hold.
    for (size_t i = 0; i < effectFiles_.size();) {
        const std::string path = effectFiles_[i];
        if (std::find(keep.begin(), keep.end(), path) != keep.end()) {
            ++i;
            continue;
        }
        releaseEffect(path.c_str());
        // Keys and paths are parallel lists: drop the pair together, so a path
        // filed under a key of its own never leaves its key pointing elsewhere.
        effectKeys_.erase(effectKeys_.begin() + static_cast<long>(i));
        effectFiles_.erase(effectFiles_.begin() + static_cast<long>(i));
    }
}
