/*
 * Queues what host threads report until the main thread takes it all in one swap. Producers and
 * consumer meet under one mutex, and an atomic flag lets the consumer skip the lock when nothing
 * waits.
 */
#include "game/bridge/ZKCallbackSlot.h"

#include <algorithm>

#include "engine/base/Log.h"

ZKCallbackSlot& ZKCallbackSlot::instance() {
    static ZKCallbackSlot slot;
    return slot;
}

void ZKCallbackSlot::putAnswer(int tag, int action, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [](const Item& i) { return i.kind == Kind::Answer; }),
                 items_.end());
    // Goes to the back, behind the events already waiting. It is not counted in events_, so a full
    // queue still accepts an answer.
    items_.push_back(Item{Kind::Answer, tag, action, std::move(value), {}});
    hasWork_.store(true, std::memory_order_release);
}

bool ZKCallbackSlot::putEvent(Item item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (item.kind == Kind::Purge && std::any_of(items_.begin(), items_.end(), [](const Item& i) {
            return i.kind == Kind::Purge;
        }))
        return true;
    if (events_ >= kMaxEvents) {
        ++dropped_;
        return false;
    }
    items_.push_back(std::move(item));
    ++events_;
    hasWork_.store(true, std::memory_order_release);
    return true;
}

std::deque<ZKCallbackSlot::Item> ZKCallbackSlot::takeAll() {
    std::deque<Item> taken;
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(items_);
        std::swap(dropped, dropped_);
        events_ = 0;
        // Cleared under the lock, so it cannot wipe out the mark of an item added after the swap.
        hasWork_.store(false, std::memory_order_release);
    }
    // Logged after the lock is released, so host threads do not wait for it.
    if (dropped > 0)
        stage::log("ZKCallbackSlot: %zu host event%s dropped: more than %zu waited", dropped,
                   dropped == 1 ? "" : "s", kMaxEvents);
    return taken;
}

size_t ZKCallbackSlot::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

void ZKCallbackSlot::clear() {
    takeAll();
}
