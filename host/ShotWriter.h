#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/ShotFile.h"

namespace salon_host {

// Writes the screenshots asked for with --out on a thread of its own: a shot
// then costs its frame only the read-back, not the PNG encoding, and frame
// times stay what the game itself costs. The thread starts with the first shot.
class ShotWriter {
public:
    ShotWriter() = default;
    ~ShotWriter();
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;

    // Takes over a shot; shots are written in the order handed over.
    void write(ShotFile shot);
    // Takes over an opaque frame of width * height RGBA pixels, to be written
    // to every path given.
    void write(std::vector<unsigned char>&& rgba, int width, int height,
               std::vector<std::string> paths) {
        write(ShotFile(std::move(rgba), width, height, std::move(paths)));
    }
    // The same with a copy of a frame read back (the view keeps its image).
    void write(const stage::Image& frame, std::vector<std::string> paths) {
        write(ShotFile(frame, std::move(paths)));
    }
    // Waits until every shot handed over is on disk; false if any could not be written.
    bool finish();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ShotFile> jobs_;
    // Without threads (the page) the shots are written in the caller's frame
    // and these stay unused.
    [[maybe_unused]] bool busy_ = false;
    [[maybe_unused]] bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace salon_host
