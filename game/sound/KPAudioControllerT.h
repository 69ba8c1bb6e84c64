#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/sound/ConParam.h"

namespace stage {
class Scheduler;
}

// Plays sounds by key: looks the key's template up, registers its files with
// the effect registry on first use, chooses a file by the template's play mode
// and starts it now, after a delay, or not at all while a blocking key plays;
// timed effects are stopped by a countdown the scheduler runs every 0.1 s.
template <class Template>
class KPAudioControllerT : public stage::Ref {
public:
    KPAudioControllerT() = default;
    ~KPAudioControllerT() override;

    int play(const std::string& key);
    int play(const std::string& key, float stopAfter, float delay, bool loop, Template* tem,
             float volume);
    std::string getSoundFilePath(const std::string& key, Template* tem);
    ConParam* getFreeConParam(const std::string& key);
    void preloadOne(const std::string& key);
    static void split(const std::string& text, const std::string& delimiter,
                      std::vector<std::string>& out);
    void tick(float dt);
    void stopAll();
    void pauseAll();
    void resumeAll();
    void playMusic(const std::string& key);

    bool isScheduled() const { return scheduled; }
    // Back to the state at load: no records, nothing registered, not seeded
    // and no countdown (tests).
    void reset();
    // The key's record, or null when the key was never requested (tests).
    const ConParam* findConParam(const std::string& key) const;

private:
    void startOnce();
    bool isBlocked(const Template& tem) const;
    void start(ConParam& param);

    std::map<std::string, ConParam*> conParams;
    std::map<std::string, int32_t> fileUseCount;
    std::map<std::string, int32_t> lastIndex;
    bool scheduled = false;
    // The scheduler running the countdown, valid while tickAlive_ is: the
    // countdown's callback holds the token, so the director's reset (which
    // destroys its scheduler) is noticed without asking the director.
    stage::Scheduler* tickScheduler_ = nullptr;
    std::weak_ptr<void> tickAlive_;
};
