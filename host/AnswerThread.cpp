/*
 * Runs queued jobs one at a time, in order, on a single worker thread. post and answer add to the
 * queue, and loop takes from it; the mutex guards the queue and both flags. One condition wakes
 * the worker, the other tells drain that it has gone idle.
 */
#include "host/AnswerThread.h"

#include "engine/platform/NativeInterface.h"
#include "game/bridge/NativeEntryPoints.h"

namespace salon_host {

// The thread is the last member declared, so the mutex, the conditions and the queue exist before
// loop uses them.
AnswerThread::AnswerThread() : thread_([this] { loop(); }) {}

AnswerThread::~AnswerThread() {
    stop();
}

void AnswerThread::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void AnswerThread::answer(int tag, std::string value, int action) {
    post([tag, value = std::move(value), action] {
        // A fresh environment per call, as a VM's local references would be.
        stage::NativeEnv env;
        Java_zk_utils_ZKUtils_cppcallback(&env, nullptr, tag, env.newString(value), action);
    });
}

void AnswerThread::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough, since the last job may still be running. A job must not call
    // this itself: busy_ would stay true.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void AnswerThread::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The check lets the destructor follow an explicit stop().
    if (thread_.joinable()) thread_.join();
}

void AnswerThread::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, and nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Unlocked while the job runs, so that it and other threads can post.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace salon_host
