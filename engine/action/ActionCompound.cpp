/*
 * Builds actions out of other actions: in turn, together, a set number of times or endlessly. The
 * timed groups work out their length from their children at init; update then turns progress t
 * back into seconds and gives each running child its own local progress. They record which
 * children have started or finished, so that a child already stopped is not stopped again. The
 * endless one works in step instead, passing frame time straight to its child. Cloning copies the
 * children too, and a group has a reverse only if its children do.
 */
#include "engine/action/ActionCompound.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace stage {

namespace {

// Drops null entries (a failed create upstream) with one log line.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& in,
                                            const char* what) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (FiniteTimeAction* a : in) {
        if (a) out.push_back(a);
    }
    if (out.size() != in.size())
        log("%s: ignoring %zu null action(s)", what, in.size() - out.size());
    return out;
}

}  // namespace

// --- Sequence ---------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// ends_ holds the running end time of each action, matching actions_ by index: lengths 1, 2 and 0
// give 1, 3 and 3. An endless action is logged but still added.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : withoutNulls(actions, "Sequence")) {
        if (dynamic_cast<RepeatForever*>(a)) {
            log("Sequence: an endless action has no end to wait for; run it on its own");
        }
        actions_.emplace_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

// Both the order and each action are reversed, so the last change is undone first.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only the current action can be running here, as earlier ones were stopped when the sequence
// moved past them.
void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::enter(size_t index) {
    current_ = index;
    // Each action starts when its turn comes, so it sees the state the previous
    // ones left behind.
    actions_[index]->startWithTarget(target_);
    currentStarted_ = true;
}

void Sequence::update(float t) {
    // With no actions, ends_.back() below would have nothing to read.
    if (actions_.empty()) return;
    // duration_ is the double total rounded to float and may fall just short of it. Taking the
    // exact total at t = 1 makes sure that a last action of no length is still reached.
    const double now = t == 1.0f ? ends_.back() : t * static_cast<double>(duration_);
    // With ends 1 and 3, t = 0.5 gives now = 1.5 and selects the second action, whose local
    // progress is (1.5 - 1) / 2 = 0.25. An action's end time already belongs to the next one.
    size_t wanted = current_;
    while (wanted + 1 < actions_.size() && now >= ends_[wanted]) ++wanted;
    while (wanted > 0 && now < ends_[wanted - 1]) --wanted;  // eases may run backwards

    // Going back stops the current action where it is. The earlier one is then started afresh
    // below, from the state the target has now.
    if (wanted < current_) {
        if (currentStarted_) actions_[current_]->stop();
        currentStarted_ = false;
        current_ = wanted;
    }
    // Finish everything before the wanted action, handing the time on.
    while (current_ < wanted) {
        // Hold the action: its own callback may drop the last other reference.
        RefPtr<FiniteTimeAction> running = actions_[current_];
        // An action that a long frame skips entirely is still started, taken to its end and
        // stopped, so its effect is not lost.
        if (!currentStarted_) enter(current_);
        running->update(1.0f);
        running->stop();
        currentStarted_ = false;
        ++current_;
    }
    if (!currentStarted_) enter(current_);
    const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double length = ends_[current_] - begin;
    // An action of no length goes straight to its end, which also avoids dividing by zero.
    float local = 1.0f;
    if (length > 0 && t != 1.0f) local = static_cast<float>(std::min(1.0, (now - begin) / length));
    actions_[current_]->update(local);
}

// --- Spawn ------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// The group lasts as long as its longest action; finished_ matches actions_ by index.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : withoutNulls(actions, "Spawn")) {
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

// The reversed actions also start together, so a shorter one runs at the beginning and is not held
// back to line up with the end.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start so that the group can run again, for example inside a Repeat.
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
    }
    ActionInterval::stop();
}

// Each action runs on its own length: with lengths 1 and 4, t = 0.5 gives now = 2, so the first
// gets 1 and is stopped while the second gets 0.5. A finished action stays finished even if t
// later falls back.
void Spawn::update(float t) {
    const double now = t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        // Holds the action through update and stop, in case its own effects drop the last other
        // reference.
        RefPtr<FiniteTimeAction> a = actions_[i];
        const double length = a->getDuration();
        float local = 1.0f;
        if (length > 0 && t != 1.0f) local = static_cast<float>(std::min(1.0, now / length));
        a->update(local);
        if (local == 1.0f) {
            a->stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return ActionInterval::isDone();
}

void Repeat::update(float t) {
    // Covers a count of zero as well as a finished run, and so keeps times_ - 1 below from
    // wrapping around.
    if (completed_ >= times_) return;
    const double length = inner_->getDuration();
    const bool end = t == 1.0f;
    // The last round is the default, used at the end and for an inner action of no length, whose
    // rounds then all run in one update. Otherwise the round comes from elapsed time: 3 rounds of
    // 2 s at t = 0.75 give 4.5 / 2 = 2.25, so round 2 with local progress 0.25.
    unsigned round = times_ - 1;
    if (!end && length > 0) {
        const double r = std::floor(t * static_cast<double>(duration_) / length);
        round = static_cast<unsigned>(std::clamp(r, 0.0, static_cast<double>(times_ - 1)));
    }
    // Rounds already completed are not replayed when an ease moves t backwards.
    round = std::max(round, completed_);
    // Rounds that a long frame jumped over are each run to their end, so that relative changes add
    // up in full.
    while (completed_ < round) {
        if (!innerRunning_) inner_->startWithTarget(target_);
        inner_->update(1.0f);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    if (!innerRunning_) {
        inner_->startWithTarget(target_);
        innerRunning_ = true;
    }
    float local = 1.0f;
    if (!end && length > 0) {
        local = static_cast<float>(t * static_cast<double>(duration_) / length - round);
        local = std::min(local, 1.0f);
    }
    inner_->update(local);
    // The last round is closed here, so a later stop() leaves the inner action alone and a further
    // update returns at once.
    if (end) {
        inner_->stop();
        innerRunning_ = false;
        completed_ = times_;
    }
}

// --- RepeatForever ----------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    inner_ = action;
    // An endless action has no length to report, so it counts as zero in a group's total.
    return initWithDuration(0);
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(ActionTarget* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // A long frame may cover several rounds; each new round gets the time the
    // previous one overshot. A round of no length runs once per frame.
    constexpr int kMaxRoundsPerFrame = 10000;
    // If a 0.5 s round ends 0.7 s late, the next round gets 0.7 and ends 0.2 late, and the one
    // after gets 0.2 and keeps running. The loop also ends once the target is gone, and the cap
    // bounds the work when rounds are tiny beside dt.
    inner_->step(dt);
    for (int i = 0; i < kMaxRoundsPerFrame && inner_->isDone() && target_; ++i) {
        // Read before the restart, which begins a new round.
        const double over = inner_->getOvershoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Leaves after the restart, so the next frame's step finds the inner action already
        // started.
        if (inner_->getDuration() <= ActionInterval::kTimeEpsilon) break;
        inner_->step(static_cast<float>(over));
    }
}

}  // namespace stage
