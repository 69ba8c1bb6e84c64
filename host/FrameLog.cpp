/*
 * Writes one text line per frame to a file that stays open until the object is destroyed.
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
    // Must come before the first write to the stream; the 64 KiB buffer keeps most frames from
    // touching the disk.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    std::fputs("# frame ms cpu_ms read decoded_here waited_for uploaded upload_ktexels\n", file_);
    return true;
}

// Does nothing unless a file is open. Texels are cut to whole thousands, so 1999 logs as 1.
void FrameLog::add(long frame, double ms, double cpuMs, const stage::LoadWork& work) {
    if (!file_) return;
    std::fprintf(file_, "%ld %.3f %.3f %lld %lld %lld %lld %lld\n", frame, ms, cpuMs,
                 static_cast<long long>(work.filesRead), static_cast<long long>(work.ranHere),
                 static_cast<long long>(work.waitedFor), static_cast<long long>(work.uploads),
                 static_cast<long long>(work.uploadedTexels / 1000));
}

}  // namespace salon_host
