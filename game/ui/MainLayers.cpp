#include "game/ui/MainLayers.h"

#include <array>

#include "engine/base/Log.h"

namespace {

std::array<MainLayers::Maker, MainLayers::kKinds>& makers() {
    static std::array<MainLayers::Maker, MainLayers::kKinds> table;
    return table;
}

}  // namespace

void MainLayers::set(Kind kind, Maker maker) {
    makers()[static_cast<size_t>(kind)] = std::move(maker);
}

stage::Layer* MainLayers::make(Kind kind, int argument) {
    const Maker& maker = makers()[static_cast<size_t>(kind)];
    if (!maker) {
        stage::log("MainLayers: no layer of kind %d was set up", static_cast<int>(kind));
        return nullptr;
    }
    return maker(argument);
}
