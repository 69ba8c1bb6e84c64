#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

// What the host's threads hand the game's main thread: the one answer waiting
// for the receiver and, in the order they came, the answers the bridge acts on
// itself (texture purge, notification posts, audio and quit actions). The only
// state the entry points share with the main thread; everything behind one
// lock.
class ZKCallbackSlot {
public:
    enum class Kind { Answer, Purge, Notify, Handled };
    struct Item {
        Kind kind = Kind::Answer;
        int tag = 0;
        int action = 0;
        std::string value;    // the answer's text, or the notification's name
        std::string payload;  // the notification's payload
    };

    static ZKCallbackSlot& instance();

    // An answer for the receiver; replaces one still waiting, so at most one
    // is pending and it is always the latest.
    void putAnswer(int tag, int action, std::string value);
    void putEvent(Item item);
    // Main thread: everything waiting, oldest first; empty when nothing is.
    std::deque<Item> takeAll();
    // Cheap check for the main thread's frame.
    bool hasWork() const { return hasWork_.load(std::memory_order_acquire); }
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<Item> items_;
    std::atomic<bool> hasWork_{false};
};
