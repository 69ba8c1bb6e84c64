#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/EngineObjects.h"

// A fresh game world per test: the engine's objects made by their owner and
// ended with the test (the virtual clock, the director, the recording audio
// backend), a resource root holding (empty) files for every
// sound of the template table, a writable folder of its own, and the log
// captured line by line.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    stage::RecordingAudioBackend& audio() { return *audio_; }
    // Runs frames of `frame` seconds until `seconds` have passed, moving the
    // clock with them.
    void advance(double seconds, double frame = 1.0 / 60);
    double now() const;

    size_t countLogs(const std::string& part) const;
    bool logged(const std::string& part) const { return countLogs(part) > 0; }
    void clearLogs() {
        std::lock_guard<std::mutex> lock(logsMutex_);
        logs_.clear();
    }

    // Calls of one kind for one path since the last clearCalls().
    size_t countPlays(const std::string& path) const;

    std::string resourceRoot_;
    std::string writable_;
    // Worker threads log too (a photo that cannot be written): the counts
    // and clearLogs() take the lock the sink takes.
    std::vector<std::string> logs_;
    mutable std::mutex logsMutex_;

private:
    std::unique_ptr<stage::EngineObjects> engine_;
    stage::RecordingAudioBackend* audio_ = nullptr;
};
