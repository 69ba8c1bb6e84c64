/*
 * Queues the host's answers and events under one mutex until the main thread takes them as a
 * batch. The flag changes while the lock is held, so it matches the queue whenever the mutex is
 * free.
 */
#include "game/bridge/ZKCallbackSlot.h"

#include <algorithm>

ZKCallbackSlot& ZKCallbackSlot::instance() {
    static ZKCallbackSlot slot;
    return slot;
}

void ZKCallbackSlot::putAnswer(int tag, int action, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Waiting events keep their places; the new answer joins the back.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [](const Item& i) { return i.kind == Kind::Answer; }),
                 items_.end());
    items_.push_back(Item{Kind::Answer, tag, action, std::move(value), {}});
    hasWork_.store(true, std::memory_order_release);
}

void ZKCallbackSlot::putEvent(Item item) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(item));
    hasWork_.store(true, std::memory_order_release);
}

std::deque<ZKCallbackSlot::Item> ZKCallbackSlot::takeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<Item> taken;
    // Swapping keeps the lock brief, since items are handled after its release.
    taken.swap(items_);
    hasWork_.store(false, std::memory_order_release);
    return taken;
}

void ZKCallbackSlot::clear() {
    takeAll();
}
