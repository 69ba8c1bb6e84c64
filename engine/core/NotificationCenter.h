#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Singleton.h"

namespace stage {

class Ref;

// Named notifications with one optional object. Observers are keyed by a
// target (any address, usually the observing node) and a name; a target
// observes a name at most once. Observers may be added or removed from inside
// a callback: one removed during a post is not called afterwards, one added
// during a post first hears the next post.
class NotificationCenter : public Singleton<NotificationCenter> {
public:
    using Callback = std::function<void(Ref* object)>;

    // Returns false (and changes nothing) when target already observes name.
    bool addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of target; returns how many there were.
    size_t removeAllObservers(const void* target);
    // The object is kept alive for the duration of the post.
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const void* target, const std::string& name) const;
    size_t observerCount() const;

private:
    friend class Singleton<NotificationCenter>;
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool live = true;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
    // Posts may come from the host's thread; callbacks run unlocked.
    mutable std::recursive_mutex mutex_;
};

}  // namespace stage
