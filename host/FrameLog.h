#pragma once

#include <cstdio>
#include <string>

#include "engine/io/LoadWork.h"

namespace salon_host {

// Every frame's time, one line per frame ("FRAME MS" and what the game's
// thread did in it: its CPU ms, picture files read, pictures decoded on it,
// waited for, uploaded, and the uploaded kilotexels), into the file that
// $SALON_FRAME_LOG names, so that frame stalls can be measured from outside a
// run without --stats. Written through a large buffer; closed at exit.
class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // False, with the reason in `error`, when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void add(long frame, double ms, double cpuMs, const stage::LoadWork& work);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace salon_host
