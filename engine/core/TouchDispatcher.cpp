#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Touch.h"

namespace stage {

struct TouchDispatcher::Entry {
    TouchDelegate* delegate;
    int priority;
    bool swallows;
    unsigned seq;  // registration order: among equal priorities the latest goes first
    bool removed = false;
};

struct TouchDispatcher::ActiveTouch {
    RefPtr<Touch> touch;
    std::vector<std::shared_ptr<Entry>> claimants;  // in dispatch order
};

namespace {

// Keeps a handler that is also a Ref alive through its own callback: a layer
// may remove itself from the tree (its last owner) while handling a touch.
RefPtr<Ref> keepAlive(TouchDelegate* d) {
    return RefPtr<Ref>(dynamic_cast<Ref*>(d));
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    if (auto e = find(delegate)) {
        e->priority = priority;
        e->swallows = swallowsTouches;
        return;
    }
    entries_.push_back(
        std::make_shared<Entry>(Entry{delegate, priority, swallowsTouches, nextSeq_++}));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& e : entries_) {
        if (e->delegate == delegate) e->removed = true;
    }
    for (auto& [id, t] : touches_) {
        std::erase_if(t->claimants, [&](const auto& e) { return e->delegate == delegate; });
    }
    purgeRemoved();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& e : entries_) e->removed = true;
    for (auto& [id, t] : touches_) t->claimants.clear();
    purgeRemoved();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (auto e = find(delegate)) e->priority = priority;
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return find(delegate) != nullptr;
}

size_t TouchDispatcher::delegateCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; }));
}

std::shared_ptr<TouchDispatcher::Entry> TouchDispatcher::find(const TouchDelegate* d) const {
    for (auto& e : entries_) {
        if (!e->removed && e->delegate == d) return e;
    }
    return nullptr;
}

void TouchDispatcher::purgeRemoved() {
    if (dispatchDepth_ == 0) std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::sortedSnapshot() {
    auto list = entries_;
    std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
        return x->priority != y->priority ? x->priority < y->priority : x->seq > y->seq;
    });
    return list;
}

void TouchDispatcher::touchesBegan(int id, const Point& location) {
    if (!enabled_) return;
    // A finger that begins again without having ended: finish the old one first.
    if (touches_.count(id)) finishTouch(id, location, Phase::Cancelled);

    auto active = std::make_unique<ActiveTouch>();
    active->touch = RefPtr<Touch>(Touch::create(id, location));
    Touch* touch = active->touch.get();
    ActiveTouch* state = active.get();
    touches_[id] = std::move(active);

    ++dispatchDepth_;
    for (auto& e : sortedSnapshot()) {
        if (e->removed) continue;
        auto guard = keepAlive(e->delegate);
        if (!e->delegate->touchBegan(touch) || e->removed) continue;
        // The handler may have ended this very touch from its callback.
        if (touches_.count(id) == 0 || touches_[id].get() != state) break;
        state->claimants.push_back(e);
        if (e->swallows) break;
    }
    --dispatchDepth_;
    purgeRemoved();
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.get() == state && state->claimants.empty()) {
        touches_.erase(it);
    }
}

void TouchDispatcher::touchesMoved(int id, const Point& location) {
    auto it = touches_.find(id);
    if (!enabled_ || it == touches_.end()) return;
    RefPtr<Touch> touch = it->second->touch;
    touch->moveTo(location);
    auto claimants = it->second->claimants;
    ++dispatchDepth_;
    for (auto& e : claimants) {
        if (e->removed) continue;
        auto guard = keepAlive(e->delegate);
        e->delegate->touchMoved(touch.get());
    }
    --dispatchDepth_;
    purgeRemoved();
}

// Ends are delivered even while dispatch is off, so that a handler that claimed
// a touch before is never left waiting for it.
void TouchDispatcher::touchesEnded(int id, const Point& location) {
    finishTouch(id, location, Phase::Ended);
}

void TouchDispatcher::touchesCancelled(int id, const Point& location) {
    finishTouch(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    while (!touches_.empty()) {
        auto it = touches_.begin();
        finishTouch(it->first, it->second->touch->getLocation(), Phase::Cancelled);
    }
}

void TouchDispatcher::finishTouch(int id, const Point& location, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // Taken out first, so that a handler beginning a new touch with this id
    // (or ending it again) from inside the callback starts clean.
    std::unique_ptr<ActiveTouch> state = std::move(it->second);
    touches_.erase(it);
    state->touch->moveTo(location);
    ++dispatchDepth_;
    for (auto& e : state->claimants) {
        if (e->removed) continue;
        auto guard = keepAlive(e->delegate);
        if (phase == Phase::Ended) {
            e->delegate->touchEnded(state->touch.get());
        } else {
            e->delegate->touchCancelled(state->touch.get());
        }
    }
    --dispatchDepth_;
    purgeRemoved();
}

}  // namespace stage
