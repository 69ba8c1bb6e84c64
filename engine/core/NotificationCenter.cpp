/*
 * Keeps observers in one list, in the order they were added, and calls those whose name matches a
 * post. A post collects its matches under the lock, then checks and calls them one by one with its
 * own lock released. The shared live flag links removal to posts already under way.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace stage {

bool NotificationCenter::addObserver(const void* target, const std::string& name,
                                     Callback callback) {
    std::lock_guard lock(mutex_);
    // hasObserver locks the mutex again on this thread, which works because it is recursive.
    if (!callback || hasObserver(target, name)) return false;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
    return true;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        // A running post may still hold this observer in its own list, where erasing it here has
        // no effect.
        o->live = false;
        return true;
    });
}

size_t NotificationCenter::removeAllObservers(const void* target) {
    std::lock_guard lock(mutex_);
    return std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->live = false;
        return true;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    RefPtr<Ref> keep(object);
    std::vector<std::shared_ptr<Observer>> hearers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& o : observers_)
            if (o->name == name) hearers.push_back(o);
    }
    for (const auto& o : hearers) {
        Callback callback;
        {
            std::lock_guard lock(mutex_);
            // An earlier callback or another thread may have removed this observer since the
            // matches were collected.
            if (!o->live) continue;
            callback = o->callback;  // a copy: the callback may remove its own observer
        }
        callback(object);
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    std::lock_guard lock(mutex_);
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

}  // namespace stage
