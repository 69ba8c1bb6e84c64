#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace stage {

// Runs timed callbacks for targets (any object, usually a Node) on the frame step.
// Callbacks are keyed by (target, key); scheduling an existing key updates its
// timing. Scheduling and unscheduling from inside a callback is safe.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu - 1;
    // Priority of engine-internal per-frame updates (the action manager): they
    // run before all others and survive unscheduleAll().
    static constexpr int kPrioritySystem = std::numeric_limits<int>::min();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 means every frame. repeat counts runs after the first; delay
    // comes before the first run (without a delay the first run comes after one
    // interval). dt passed to the callback is the time since its previous run
    // (or since it was scheduled). A long frame catches up every run that fell
    // due in it. `paused` applies to a target new to the scheduler (or
    // unscheduled entirely since); a known target keeps its paused state.
    void schedule(Callback cb, void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused = false);
    void scheduleOnce(Callback cb, void* target, const std::string& key, float delay);
    void unschedule(void* target, const std::string& key);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(void* target, const std::string& key) const;

    // Per-frame updates, lower priority first.
    void scheduleUpdate(Callback cb, void* target, int priority, bool paused = false);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Multiplies every dt (1 = normal speed).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Advances all callbacks by dt seconds.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.0f;
};

}  // namespace stage
