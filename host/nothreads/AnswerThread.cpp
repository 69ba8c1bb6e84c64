#include "host/AnswerThread.h"

#include "engine/platform/NativeInterface.h"
#include "game/bridge/NativeEntryPoints.h"

namespace salon_host {

// Without threads the host's jobs wait in the queue until the host drains it
// between two frames, so an answer still never reaches the game from inside
// the call that asked for it.

AnswerThread::AnswerThread() = default;

AnswerThread::~AnswerThread() {
    stop();
}

void AnswerThread::post(std::function<void()> job) {
    if (stopping_) return;
    jobs_.push_back(std::move(job));
}

void AnswerThread::answer(int tag, std::string value, int action) {
    post([tag, value = std::move(value), action] {
        stage::NativeEnv env;
        Java_zk_utils_ZKUtils_cppcallback(&env, nullptr, tag, env.newString(value), action);
    });
}

// Jobs posted by a job run in the same drain.
void AnswerThread::drain() {
    if (busy_) return;
    busy_ = true;
    while (!jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        job();
    }
    busy_ = false;
}

void AnswerThread::stop() {
    drain();
    stopping_ = true;
}

void AnswerThread::loop() {}

}  // namespace salon_host
