#include "engine/audio/RecordingAudioBackend.h"

#include <cstddef>

#include "engine/audio/AudioPath.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"

namespace stage {

AudioCall& RecordingAudioBackend::record(const std::string& op, const std::string& path,
                                         unsigned id) {
    AudioCall call;
    call.time = Clock::getInstance()->now();
    call.op = op;
    call.path = path;
    call.id = id;
    if (calls_.size() >= 2 * kKeepCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kKeepCalls));
    calls_.push_back(std::move(call));
    return calls_.back();
}

void RecordingAudioBackend::forgetOldEffects() {
    if (effects_.size() <= 2 * kKeepEffects) return;
    for (auto it = effects_.begin(); it != effects_.end() && effects_.size() > kKeepEffects;) {
        const Effect& e = it->second;
        if (e.loop && e.state != EffectState::Stopped)
            ++it;
        else
            it = effects_.erase(it);
    }
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    AudioCall& call = record("playBackgroundMusic", path);
    call.fullPath = resolveAudioPath(path);
    call.flag = loop;
    call.volume = musicVolume_;
    musicPath_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
    // A missing file also ends any earlier track: the new path and loop flag are remembered, but
    // nothing counts as playing.
    musicLoaded_ = musicPlaying_ = !call.fullPath.empty();
    if (!musicPlaying_) log("AudioEngine: cannot play music %s: no such file", path.c_str());
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").flag = releaseData;
    // The paused flag goes too, so a stopped track is not reported as paused; its path and loop
    // flag stay readable.
    musicPlaying_ = musicPaused_ = false;
    if (releaseData) musicLoaded_ = false;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // A pause with no track running is recorded but leaves no paused state behind.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float v) {
    // Clamped before recording, so the entry holds the volume in force: setting 1.5 records 1.
    musicVolume_ = clampVolume(v);
    record("setBackgroundMusicVolume").volume = musicVolume_;
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    std::string full = resolveAudioPath(path);
    unsigned id = full.empty() ? 0 : nextId_++;
    AudioCall& call = record("playEffect", path, id);
    call.fullPath = full;
    call.flag = loop;
    call.volume = effectsVolume_;
    if (id == 0) {
        log("AudioEngine: cannot play effect %s: no such file", path.c_str());
        return 0;
    }
    effects_[id] = Effect{path, full, loop, EffectState::Playing};
    forgetOldEffects();
    return id;
}

// Unknown ids are ignored. Pause and resume apply only from the one state given, so pausing a
// stopped effect does nothing. A stop applies from any state, which is how stopEffect also ends a
// paused effect although it passes Playing.
void RecordingAudioBackend::setState(unsigned id, EffectState from, EffectState to) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    EffectState& s = it->second.state;
    if (s == from || (to == EffectState::Stopped && s != EffectState::Stopped)) s = to;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stopEffect", "", id);
    setState(id, EffectState::Playing, EffectState::Stopped);
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    record("pauseEffect", "", id);
    setState(id, EffectState::Playing, EffectState::Paused);
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    record("resumeEffect", "", id);
    setState(id, EffectState::Paused, EffectState::Playing);
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    for (auto& [id, e] : effects_) e.state = EffectState::Stopped;
}

// Stopped effects are passed over; marking them paused would let resumeAllEffects bring them back.
void RecordingAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& [id, e] : effects_)
        if (e.state == EffectState::Playing) e.state = EffectState::Paused;
}

// Also resumes effects paused one by one with pauseEffect, since both kinds of pause set the same
// state.
void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& [id, e] : effects_)
        if (e.state == EffectState::Paused) e.state = EffectState::Playing;
}

void RecordingAudioBackend::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    record("setEffectsVolume").volume = effectsVolume_;
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    AudioCall& call = record("preloadEffect", path);
    // The full path is the key, so two spellings that resolve to the same file count as one
    // preload.
    call.fullPath = resolveAudioPath(path);
    if (call.fullPath.empty())
        log("AudioEngine: cannot preload effect %s: no such file", path.c_str());
    else
        preloaded_.insert(call.fullPath);
}

// Unloading a sound silences the effects still playing it, as a device would.
void RecordingAudioBackend::unloadEffect(const std::string& path) {
    AudioCall& call = record("unloadEffect", path);
    call.fullPath = resolveAudioPath(path);
    if (call.fullPath.empty()) return;
    preloaded_.erase(call.fullPath);
    // Comparing full paths also stops paused effects and those started through another spelling of
    // the path.
    for (auto& [id, e] : effects_)
        if (e.fullPath == call.fullPath) e.state = EffectState::Stopped;
}

// Returns copies, which stay valid after clearCalls or further calls.
std::vector<AudioCall> RecordingAudioBackend::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

// Unknown is for ids that no successful play was given, 0 among them; ended effects report
// Stopped.
RecordingAudioBackend::EffectState RecordingAudioBackend::effectState(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? EffectState::Unknown : it->second.state;
}

std::string RecordingAudioBackend::effectPath(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? std::string() : it->second.path;
}

bool RecordingAudioBackend::effectLoops(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.loop;
}

// The map is sorted and ids count up, so the result is in the order the effects were started.
// Paused effects are left out.
std::vector<unsigned> RecordingAudioBackend::playingEffects() const {
    std::vector<unsigned> out;
    for (const auto& [id, e] : effects_)
        if (e.state == EffectState::Playing) out.push_back(id);
    return out;
}

// A looping effect does not run out, so it is left alone; a paused one-shot is stopped as well.
void RecordingAudioBackend::finishEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it != effects_.end() && !it->second.loop) it->second.state = EffectState::Stopped;
}

// Reports only what preloadEffect has added; playing an effect does not make it preloaded.
bool RecordingAudioBackend::isPreloaded(const std::string& path) const {
    std::string full = resolveAudioPath(path);
    return !full.empty() && preloaded_.count(full) > 0;
}

}  // namespace stage
