/*
 * Measures each frame's CPU time on the calling thread and collects the picture work counted up to
 * its end. begin() and end() must come in pairs on one thread: end() subtracts the clock noted by
 * begin(), takes the work counters and feeds both into the running figures. summary() prints those
 * figures for the whole run.
 */
#include "host/FrameWork.h"

#include <time.h>

#include <algorithm>

#include "engine/base/StringFormat.h"

namespace salon_host {

namespace {

// Frames that read 3 files and then 1 leave 4 in total and 3 in most. Each maximum stands alone,
// so the figures in most may come from different frames.
void addTo(stage::LoadWork& total, stage::LoadWork& most, const stage::LoadWork& w) {
    auto keep = [](int64_t& sum, int64_t& top, int64_t v) {
        sum += v;
        top = std::max(top, v);
    };
    keep(total.filesRead, most.filesRead, w.filesRead);
    keep(total.ranHere, most.ranHere, w.ranHere);
    keep(total.waitedFor, most.waitedFor, w.waitedFor);
    keep(total.uploads, most.uploads, w.uploads);
    keep(total.uploadedTexels, most.uploadedTexels, w.uploadedTexels);
}

// int64_t may be plain long, while %lld needs long long.
long long ll(int64_t v) {
    return static_cast<long long>(v);
}

}  // namespace

double FrameWork::threadCpuMs() {
    // Zeroed, so a failing clock call reads as 0 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void FrameWork::begin() {
    startedMs_ = threadCpuMs();
}

void FrameWork::end() {
    cpuMs_ = threadCpuMs() - startedMs_;
    work_ = stage::LoadWork::take();
    cpu_.add(cpuMs_);
    addTo(total_, most_, work_);
}

std::string FrameWork::summary() const {
    return stage::format(
        "main thread cpu: mean %.2f ms, p50 %.2f, p99 %.2f, max %.2f, over 33 ms %llu; "
        "pictures: read %lld, decoded here %lld, waited for %lld, uploaded %lld (%.1f Mpx); "
        "most in a frame: read %lld, decoded here %lld, waited for %lld, uploaded %lld "
        "(%.1f Mpx)",
        cpu_.count() ? cpu_.mean() : 0.0, cpu_.percentile(50), cpu_.percentile(99), cpu_.max(),
        static_cast<unsigned long long>(cpu_.slow()), ll(total_.filesRead), ll(total_.ranHere),
        ll(total_.waitedFor), ll(total_.uploads), static_cast<double>(total_.uploadedTexels) / 1e6,
        ll(most_.filesRead), ll(most_.ranHere), ll(most_.waitedFor), ll(most_.uploads),
        static_cast<double>(most_.uploadedTexels) / 1e6);
}

}  // namespace salon_host
