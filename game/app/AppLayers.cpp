/*
 * Registers a factory for each of four kinds of main layer, so other code can make them by kind.
 */
#include "game/app/AppLayers.h"

#include "game/app/HomeScene.h"
#include "game/app/StartScene.h"
#include "game/play/CorePlayView.h"
#include "game/play/LevelTip.h"
#include "game/ui/MainLayers.h"

void AppLayers::install() {
    using Kind = MainLayers::Kind;
    MainLayers::set(Kind::Home, [](int) -> stage::Layer* { return new HomeScene(); });
    // Factories share one int parameter: here it is a flag, and any value but 0 opens the level
    // select.
    MainLayers::set(Kind::Start, [](int openLevelSelect) -> stage::Layer* {
        return new StartScene(openLevelSelect != 0);
    });
    MainLayers::set(Kind::LevelTip, [](int level) -> stage::Layer* { return new LevelTip(level); });
    MainLayers::set(Kind::PlayView,
                    [](int level) -> stage::Layer* { return new CorePlayView(level); });
}
