#include "engine/base/Singleton.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace stage {

namespace {

struct Entry {
    void (*destroy)();
    Teardown when;
};

// In order of making. Never destroyed, like the objects it lists.
std::vector<Entry>& entries() {
    static auto* list = new std::vector<Entry>();
    return *list;
}

std::atomic<bool> s_ended{false};

std::string readableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

namespace detail {

void addInstance(void (*destroy)(), Teardown when) {
    entries().push_back({destroy, when});
}

void removeInstance(void (*destroy)()) {
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [destroy](const Entry& e) { return e.destroy == destroy; }),
               list.end());
}

void askedAfterEnd(const std::type_info& type) {
    const std::string name = readableName(type);
    log("%s asked for after the engine's end; not made again", name.c_str());
    // The log may be captured by a sink; the reason must reach the terminal too.
    std::fprintf(stderr, "fatal: %s asked for after the engine's end\n", name.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace detail

bool instancesEnded() {
    return s_ended.load();
}

void openInstances() {
    s_ended = false;
}

void endAllInstances() {
    // From here on an object that is gone stays gone: one ended early and
    // asked for by another's end is a fault in the order, not a fresh start.
    s_ended = true;
    destroyAllInstances();
}

void destroyAllInstances() {
    // An object's destructor may make another afresh; that one is ended too,
    // but a pair that keeps making each other must not hang the exit.
    constexpr int kMostEnds = 1000;
    auto& list = entries();
    for (int ends = 0; !list.empty(); ++ends) {
        if (ends == kMostEnds) {
            log("destroyAllInstances: objects keep making each other; %zu left", list.size());
            return;
        }
        auto first = std::find_if(list.rbegin(), list.rend(),
                                  [](const Entry& e) { return e.when == Teardown::First; });
        void (*destroy)() = first != list.rend() ? first->destroy : list.back().destroy;
        destroy();
    }
}

}  // namespace stage
