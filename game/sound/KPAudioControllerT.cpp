/*
 * Plays sounds by key from a configuration table, with a choice among several files, start delays,
 * timed stops and blocking between keys. play() picks a file, fills the key's one ConParam and
 * either starts the sound at once or leaves it waiting; tick(), run by the director's scheduler
 * every 0.1 s, counts down delays and stops. The controller owns the ConParam records until
 * reset(). Music shares the table and the file choice but has no record, so tick() does not touch
 * it.
 */
#include "game/sound/KPAudioControllerT.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "game/sound/KPUtils.h"
#include "game/sound/SoundTemplate.h"

namespace {

constexpr const char* kTickKey = "KPAudioControllerT::tick";
constexpr float kTickInterval = 0.1f;

void logMissingKey(const std::string& key) {
    stage::logAt(stage::LogLevel::Warning, "KPAudioControllerT ____ Can not find key: [%s] ",
                 key.c_str());
}

size_t draw(size_t n) {
    // n must not be 0, as the remainder would divide by zero; split() gives at least one piece, so
    // file lists meet this.
    return static_cast<size_t>(lrand48()) % n;
}

}  // namespace

template <class Template>
KPAudioControllerT<Template>::~KPAudioControllerT() {
    reset();
}

template <class Template>
void KPAudioControllerT<Template>::reset() {
    // An expired token means the scheduler has already dropped the callback and may itself be
    // gone, so the raw pointer is used only while the token lives.
    if (!tickAlive_.expired()) tickScheduler_->unschedule(this, kTickKey);
    tickAlive_.reset();
    for (auto& entry : conParams) delete entry.second;
    conParams.clear();
    fileUseCount.clear();
    lastIndex.clear();
    scheduled = false;
    tickScheduler_ = nullptr;
}

template <class Template>
void KPAudioControllerT<Template>::startOnce() {
    if (!scheduled) {
        // Seeded once, not on each play, because reseeding within the same second would repeat the
        // same draws.
        srand48(static_cast<long>(stage::Clock::getInstance()->now()));
        scheduled = true;
    }
    // The countdown runs on the director's scheduler for the rest of the run; it
    // is put back only when that scheduler is gone (a director reset in tests).
    if (!tickAlive_.expired()) return;
    // The scheduled callback holds the lasting reference to this token, so the weak tickAlive_
    // expires exactly when the scheduler lets the callback go.
    auto token = std::make_shared<int>(0);
    tickAlive_ = token;
    tickScheduler_ = stage::Director::getInstance()->getScheduler();
    tickScheduler_->schedule([this, token](float dt) { tick(dt); }, this, kTickKey, kTickInterval,
                             stage::Scheduler::kRepeatForever, 0, false);
}

template <class Template>
int KPAudioControllerT<Template>::play(const std::string& key) {
    using Table = ConfigDataTemplate<Template>;
    Template* tem = Table::Has(key) ? Table::Tem(key) : nullptr;
    // An unknown key goes on with a null record, so that the longer overload logs it and returns
    // -1.
    if (!tem) return play(key, 0, 0, false, nullptr, 1.0f);
    return play(key, tem->stopAfter, tem->delay, tem->loop, tem, tem->volume);
}

template <class Template>
int KPAudioControllerT<Template>::play(const std::string& key, float stopAfter, float delay,
                                       bool loop, Template* tem, float volume) {
    using Table = ConfigDataTemplate<Template>;
    startOnce();
    if (!tem) {
        if (!Table::Has(key)) {
            logMissingKey(key);
            return -1;
        }
        tem = Table::Tem(key);
    }
    // Checked before anything is changed, so a refused sound keeps its record and its place in the
    // file order.
    if (isBlocked(*tem)) return -1;
    // Has to come before getFreeConParam: preloadOne takes an existing record as the sign that the
    // key's files are loaded and would skip them.
    preloadOne(key);
    std::string path = getSoundFilePath(key, tem);
    // A key has one record, so playing it again during its delay restarts the countdown instead of
    // queueing a second sound.
    ConParam* param = getFreeConParam(key);
    // The delay comes first: delay 0.5 with stopAfter 2 waits, and tick() then turns it into a
    // timed sound. Delay 0 with stopAfter 2 starts now and is stopped later; with both 0 it starts
    // now and is finished for the bookkeeping.
    param->state = delay > 0       ? ConParam::kWaiting
                   : stopAfter > 0 ? ConParam::kPlayingTimed
                                   : ConParam::kIdle;
    param->effectKey = KPUtils::getEffectKeyByFileName(path);
    param->paused = false;
    param->stopAfter = stopAfter;
    param->loop = loop;
    param->delay = delay;
    param->volume = volume;
    if (param->state == ConParam::kIdle) {
        start(*param);
        param->state = ConParam::kFinished;
    } else if (param->state == ConParam::kPlayingTimed) {
        start(*param);
    }
    // A delayed sound has no new id yet; on a key's first play the default 0xffffffff comes back
    // as -1, so -1 alone does not prove a refusal.
    return static_cast<int>(param->soundId);
}

template <class Template>
void KPAudioControllerT<Template>::start(ConParam& param) {
    param.soundId = KPUtils::playEffect(param.effectKey.c_str(), param.loop, param.volume);
}

template <class Template>
bool KPAudioControllerT<Template>::isBlocked(const Template& tem) const {
    if (tem.blockedBy.empty()) return false;
    std::vector<std::string> keys;
    split(tem.blockedBy, ",", keys);
    for (const std::string& k : keys) {
        auto it = conParams.find(k);
        // Only a sound with a running stop countdown blocks. One without stopAfter is marked
        // finished as soon as it starts, so it never does.
        if (it != conParams.end() && it->second->state == ConParam::kPlayingTimed) return true;
    }
    return false;
}

template <class Template>
std::string KPAudioControllerT<Template>::getSoundFilePath(const std::string& key, Template* tem) {
    if (!tem) tem = ConfigDataTemplate<Template>::Tem(key);
    if (!tem) return std::string();
    std::vector<std::string> files;
    split(tem->files, ":", files);
    const size_t r = draw(files.size());
    auto last = lastIndex.find(key);
    // Walks the list and wraps: three files play as 0, 1, 2, 0.
    if (tem->playMode == "Order") {
        if (last == lastIndex.end()) {
            lastIndex[key] = 0;
            return files[0];
        }
        if (++last->second >= static_cast<int32_t>(files.size())) last->second = 0;
        return files[static_cast<size_t>(last->second)];
    }
    if (tem->playMode == "NoRepetitionRandom") {
        if (last == lastIndex.end()) {
            lastIndex[key] = static_cast<int32_t>(r);
            return files[r];
        }
        // With a single file there would be no others to choose from, and draw(0) would divide by
        // zero.
        if (files.size() < 2) return files[0];
        // Drawing among the other indices rules out a repeat: with three files and 1 played last,
        // the choice is 0 or 2.
        std::vector<size_t> others;
        for (size_t i = 0; i < files.size(); ++i)
            if (static_cast<int32_t>(i) != last->second) others.push_back(i);
        size_t pick = others[draw(others.size())];
        last->second = static_cast<int32_t>(pick);
        return files[pick];
    }
    // Other play modes draw freely, so the same file may come twice in a row.
    return files[r];
}

template <class Template>
ConParam* KPAudioControllerT<Template>::getFreeConParam(const std::string& key) {
    // The reference points into the map, so assigning to it stores the new record under the key.
    ConParam*& param = conParams[key];
    if (!param) param = new ConParam();
    return param;
}

template <class Template>
const ConParam* KPAudioControllerT<Template>::findConParam(const std::string& key) const {
    auto it = conParams.find(key);
    return it == conParams.end() ? nullptr : it->second;
}

template <class Template>
void KPAudioControllerT<Template>::preloadOne(const std::string& key) {
    if (conParams.count(key)) return;
    getFreeConParam(key);
    Template* tem = ConfigDataTemplate<Template>::Tem(key);
    if (!tem) return;
    std::vector<std::string> files;
    split(tem->files, ":", files);
    for (const std::string& path : files) {
        auto it = fileUseCount.find(path);
        // A file named by several keys is loaded once; the count goes up for each mention.
        if (it == fileUseCount.end()) {
            KPUtils::addEffect(path.c_str());
            it = fileUseCount.emplace(path, 0).first;
        }
        ++it->second;
    }
}

template <class Template>
void KPAudioControllerT<Template>::split(const std::string& text, const std::string& delimiter,
                                         std::vector<std::string>& out) {
    size_t from = 0;
    for (;;) {
        // An empty delimiter yields the whole text, since finding it would never move forward.
        // Pieces are not trimmed and may be empty: "a:" gives "a" and "", and an empty text gives
        // one empty piece.
        size_t at = delimiter.empty() ? std::string::npos : text.find(delimiter, from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            return;
        }
        out.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
}

template <class Template>
void KPAudioControllerT<Template>::tick(float dt) {
    for (auto& entry : conParams) {
        ConParam& p = *entry.second;
        // A paused record keeps its remaining time.
        if (p.paused) continue;
        if (p.state == ConParam::kWaiting) {
            // A delay is met on the first tick that uses it up: 0.25 s at steps of 0.1 starts the
            // sound at about 0.3 s. stopAfter begins to count on the tick after that.
            p.delay -= dt;
            if (p.delay <= 0) {
                start(p);
                p.state = p.stopAfter <= 0 ? ConParam::kFinished : ConParam::kPlayingTimed;
            }
        } else if (p.state == ConParam::kPlayingTimed) {
            p.stopAfter -= dt;
            if (p.stopAfter < 0) {
                KPUtils::stopEffect(p.soundId);
                p.state = ConParam::kFinished;
            }
        }
    }
}

template <class Template>
void KPAudioControllerT<Template>::stopAll() {
    for (auto& entry : conParams) {
        entry.second->paused = false;
        // Finishing the waiting records as well keeps tick() from starting them after the stop.
        entry.second->state = ConParam::kFinished;
    }
    KPUtils::stopAllEffect();
}

template <class Template>
void KPAudioControllerT<Template>::pauseAll() {
    // This freezes the countdowns only; sounds already playing are not paused here.
    for (auto& entry : conParams) entry.second->paused = true;
}

template <class Template>
void KPAudioControllerT<Template>::resumeAll() {
    for (auto& entry : conParams) entry.second->paused = false;
}

template <class Template>
void KPAudioControllerT<Template>::playMusic(const std::string& key) {
    using Table = ConfigDataTemplate<Template>;
    if (!Table::Has(key)) {
        logMissingKey(key);
        return;
    }
    Template* tem = Table::Tem(key);
    // Picking the file advances the key's order or last choice just as play() does.
    std::string path = getSoundFilePath(key, nullptr);
    KPUtils::playBackgroundMusic(path.c_str(), tem->volume);
}

// The template's bodies live here, so a controller for another record type needs its own line like
// this one, or its users will not link.
template class KPAudioControllerT<SoundTemplate>;
