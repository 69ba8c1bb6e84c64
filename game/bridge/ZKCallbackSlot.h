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
    // At most kMaxEvents wait (a few megabytes; a running game takes them
    // every frame): past that a new event is dropped (false) and
    // counted, and the main thread logs the count once when it next takes
    // the queue. A purge while one already waits adds nothing (it would do
    // the same again).
    static constexpr size_t kMaxEvents = 65536;
    bool putEvent(Item item);
    // Main thread: everything waiting, oldest first; empty when nothing is.
    std::deque<Item> takeAll();
    size_t waiting() const;
    // Cheap check for the main thread's frame.
    bool hasWork() const { return hasWork_.load(std::memory_order_acquire); }
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<Item> items_;
    size_t events_ = 0;   // items_ that are not the answer
    size_t dropped_ = 0;  // since the last takeAll
    std::atomic<bool> hasWork_{false};
};
