#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace salon_host {

// The host's own thread, standing in for a phone's UI thread: slow work (the
// camera's photo, copying a shared picture) runs here, and every answer to
// the game goes through the game's callback entry point from here, never
// from the game's main thread.
class AnswerThread {
public:
    AnswerThread();
    ~AnswerThread();
    AnswerThread(const AnswerThread&) = delete;
    AnswerThread& operator=(const AnswerThread&) = delete;

    // Runs `job` on the thread, after the jobs before it.
    void post(std::function<void()> job);
    // Calls the game's callback entry point with (tag, value, action) from the thread.
    void answer(int tag, std::string value, int action);
    // Waits until every job posted so far has run.
    void drain();
    // Runs what is queued, then ends the thread; later posts are dropped.
    void stop();

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool busy_ = false;
    std::thread thread_;
};

}  // namespace salon_host
