#include "engine/base/Singleton.h"

#include <algorithm>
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

}  // namespace detail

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
