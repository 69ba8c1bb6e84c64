#include "engine/core/Scheduler.h"

#include <algorithm>
#include <unordered_map>

namespace stage {

namespace {

// Frame times add up in floats; a run due "now" must not slip a frame because
// the sum came out a hair short.
constexpr double kDueEpsilon = 1e-6;
// A callback far behind catches up this many runs at most in one update.
constexpr int kMaxRunsPerUpdate = 10000;

struct Timer {
    void* target = nullptr;
    std::string key;
    Scheduler::Callback cb;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned runs = 0;
    double elapsed = 0;  // since scheduled
    double lastRun = 0;  // elapsed at the previous run (0 = when scheduled)
    double nextDue = 0;
    bool dead = false;
};

struct UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    Scheduler::Callback cb;
    bool dead = false;
};

using TimerList = std::vector<std::unique_ptr<Timer>>;
using UpdateList = std::vector<std::unique_ptr<UpdateEntry>>;

}  // namespace

// Entries are never destroyed while update() walks them (a callback may be
// unscheduling itself): they are marked dead and swept afterwards, and new ones
// wait in the pending lists until the walk is over.
struct Scheduler::Impl {
    TimerList timers;  // in order of scheduling
    TimerList pendingTimers;
    UpdateList updates;  // by priority, equal priorities in order of scheduling
    UpdateList pendingUpdates;
    std::unordered_map<void*, bool> paused;  // targets seen, and whether paused
    bool updating = false;

    Timer* findTimer(void* target, const std::string& key) {
        for (TimerList* list : {&timers, &pendingTimers}) {
            for (auto& t : *list) {
                if (!t->dead && t->target == target && t->key == key) return t.get();
            }
        }
        return nullptr;
    }

    UpdateEntry* findUpdate(void* target) {
        for (UpdateList* list : {&updates, &pendingUpdates}) {
            for (auto& u : *list) {
                if (!u->dead && u->target == target) return u.get();
            }
        }
        return nullptr;
    }

    bool isPaused(void* target) const {
        auto it = paused.find(target);
        return it != paused.end() && it->second;
    }

    void noteTarget(void* target, bool pausedNow) { paused.try_emplace(target, pausedNow); }

    void insertUpdate(std::unique_ptr<UpdateEntry> u) {
        auto pos = std::upper_bound(
            updates.begin(), updates.end(), u->priority,
            [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
        updates.insert(pos, std::move(u));
    }

    // Moves dead entries out of the lists; the caller destroys them once the
    // lists are consistent again (destroying a callback may release objects
    // that unschedule their own callbacks).
    void sweep(TimerList& deadTimers, UpdateList& deadUpdates) {
        for (auto& t : timers) {
            if (t->dead) deadTimers.push_back(std::move(t));
        }
        std::erase(timers, nullptr);
        for (auto& u : updates) {
            if (u->dead) deadUpdates.push_back(std::move(u));
        }
        std::erase(updates, nullptr);
    }

    void mergePending() {
        for (auto& t : pendingTimers) {
            if (!t->dead) timers.push_back(std::move(t));
        }
        pendingTimers.clear();
        for (auto& u : pendingUpdates) {
            if (!u->dead) insertUpdate(std::move(u));
        }
        pendingUpdates.clear();
    }

    void runTimer(Timer& t, double dt);
};

void Scheduler::Impl::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    for (int i = 0; i < kMaxRunsPerUpdate && !t.dead; ++i) {
        if (t.elapsed + kDueEpsilon < t.nextDue) return;
        // Interval timers report the nominal spacing (they may catch up several
        // runs in one long frame); per-frame timers the time actually passed.
        const double at = t.interval > 0 ? t.nextDue : t.elapsed;
        const double sinceLast = at - t.lastRun;
        t.lastRun = at;
        ++t.runs;
        if (t.repeat != Scheduler::kRepeatForever && t.runs > t.repeat) t.dead = true;
        t.cb(static_cast<float>(sinceLast));
        if (t.interval <= 0) return;  // once per frame
        t.nextDue += t.interval;
    }
    // Too far behind: drop the backlog instead of stalling the frame.
    if (!t.dead) t.nextDue = t.elapsed + t.interval;
}

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    // Destroying callbacks may call back into us; empty the lists first.
    auto doomed = std::move(impl_);
    impl_ = std::make_unique<Impl>();
}

void Scheduler::schedule(Callback cb, void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!cb) return;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->cb = std::move(cb);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->nextDue = t->delay > 0 ? t->delay : t->interval;
    impl_->noteTarget(target, paused);
    Timer* old = impl_->findTimer(target, key);
    if (old && !impl_->updating) {
        // Same key: new timing and callback in the old entry's place in the order.
        std::swap(*old, *t);
        return;  // t (the old callback) is destroyed here, outside any walk
    }
    if (old) old->dead = true;
    (impl_->updating ? impl_->pendingTimers : impl_->timers).push_back(std::move(t));
}

void Scheduler::scheduleOnce(Callback cb, void* target, const std::string& key, float delay) {
    schedule(std::move(cb), target, key, 0, 0, delay, false);
}

void Scheduler::unschedule(void* target, const std::string& key) {
    Timer* t = impl_->findTimer(target, key);
    if (!t) return;
    t->dead = true;
    if (impl_->updating) return;
    TimerList deadTimers;
    UpdateList deadUpdates;
    impl_->sweep(deadTimers, deadUpdates);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (TimerList* list : {&impl_->timers, &impl_->pendingTimers}) {
        for (auto& t : *list) {
            if (t->target == target) t->dead = true;
        }
    }
    for (UpdateList* list : {&impl_->updates, &impl_->pendingUpdates}) {
        for (auto& u : *list) {
            if (u->target == target) u->dead = true;
        }
    }
    impl_->paused.erase(target);
    if (impl_->updating) return;
    TimerList deadTimers;
    UpdateList deadUpdates;
    impl_->sweep(deadTimers, deadUpdates);
}

void Scheduler::unscheduleAll() {
    for (TimerList* list : {&impl_->timers, &impl_->pendingTimers}) {
        for (auto& t : *list) t->dead = true;
    }
    // System updates (the action manager's) survive.
    for (UpdateList* list : {&impl_->updates, &impl_->pendingUpdates}) {
        for (auto& u : *list) {
            if (u->priority != kPrioritySystem) u->dead = true;
        }
    }
    if (impl_->updating) return;
    TimerList deadTimers;
    UpdateList deadUpdates;
    impl_->sweep(deadTimers, deadUpdates);
}

bool Scheduler::isScheduled(void* target, const std::string& key) const {
    return impl_->findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Callback cb, void* target, int priority, bool paused) {
    if (!cb) return;
    impl_->noteTarget(target, paused);
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->priority = priority;
    u->cb = std::move(cb);
    if (UpdateEntry* old = impl_->findUpdate(target)) old->dead = true;
    if (impl_->updating) {
        impl_->pendingUpdates.push_back(std::move(u));
        return;
    }
    TimerList deadTimers;
    UpdateList deadUpdates;
    impl_->sweep(deadTimers, deadUpdates);
    impl_->insertUpdate(std::move(u));
}

void Scheduler::unscheduleUpdate(void* target) {
    UpdateEntry* u = impl_->findUpdate(target);
    if (!u) return;
    u->dead = true;
    if (impl_->updating) return;
    TimerList deadTimers;
    UpdateList deadUpdates;
    impl_->sweep(deadTimers, deadUpdates);
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return impl_->findUpdate(target) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    impl_->paused[target] = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = impl_->paused.find(target);
    if (it != impl_->paused.end()) it->second = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    return impl_->isPaused(target);
}

void Scheduler::update(float dt) {
    if (impl_->updating) return;
    const double scaled = static_cast<double>(std::max(0.0f, dt)) * timeScale_;
    Impl& s = *impl_;
    s.updating = true;
    // Walk by index: callbacks only mark entries and add to the pending lists,
    // so the lists keep their shape until the sweep below.
    for (size_t i = 0; i < s.updates.size(); ++i) {
        UpdateEntry& u = *s.updates[i];
        if (!u.dead && !s.isPaused(u.target)) u.cb(static_cast<float>(scaled));
    }
    for (size_t i = 0; i < s.timers.size(); ++i) {
        Timer& t = *s.timers[i];
        if (!t.dead && !s.isPaused(t.target)) s.runTimer(t, scaled);
    }
    s.updating = false;
    TimerList deadTimers;
    UpdateList deadUpdates;
    s.sweep(deadTimers, deadUpdates);
    s.mergePending();
}

}  // namespace stage
