/*
 * Writes one text line per frame to a file opened once. Until open has succeeded, add and the
 * destructor do nothing, so callers need not check first.
 */
#include "host/FrameLog.h"

#include <cerrno>
#include <cstring>

namespace salon_host {

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

bool FrameLog::open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    std::fputs("# frame ms\n", file_);
    return true;
}

void FrameLog::add(long frame, double ms) {
    if (file_) std::fprintf(file_, "%ld %.3f\n", frame, ms);
}

}  // namespace salon_host
