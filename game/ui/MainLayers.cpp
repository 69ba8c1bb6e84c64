/*
 * Keeps one maker per kind of layer and one watcher, both in function-local statics, so they are
 * constructed on first use, whatever the order of static initialisation elsewhere.
 */
#include "game/ui/MainLayers.h"

#include <array>

#include "engine/base/Log.h"

namespace {

std::array<MainLayers::Maker, MainLayers::kKinds>& makers() {
    static std::array<MainLayers::Maker, MainLayers::kKinds> table;
    return table;
}

MainLayers::Watcher& watcher() {
    static MainLayers::Watcher w;
    return w;
}

}  // namespace

void MainLayers::set(Kind kind, Maker maker) {
    makers()[static_cast<size_t>(kind)] = std::move(maker);
}

void MainLayers::watch(Watcher w) {
    watcher() = std::move(w);
}

const char* MainLayers::name(Kind kind) {
    // Indexed by the value of Kind, so the order must match the enumerators.
    static constexpr std::array<const char*, kKinds> names = {"home", "start", "level-tip", "play"};
    return names[static_cast<size_t>(kind)];
}

stage::Layer* MainLayers::make(Kind kind, int argument) {
    stage::logAt(stage::LogLevel::Debug, "MainLayers: the next layer: %s %d", name(kind), argument);
    // Calling an empty std::function throws, so both the watcher and the maker are tested first.
    if (watcher()) watcher()(kind, argument);
    const Maker& maker = makers()[static_cast<size_t>(kind)];
    if (!maker) {
        stage::log("MainLayers: no layer of kind %d was set up", static_cast<int>(kind));
        return nullptr;
    }
    return maker(argument);
}
