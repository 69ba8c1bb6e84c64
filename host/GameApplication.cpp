/*
 * Gives the host a factory that allocates a new GameApplication per call; the caller owns it.
 */
#include "game/app/GameApplication.h"

#include "host/AppFactory.h"

namespace salon_host {

namespace {

stage::Application* createGameApplication() {
    return new GameApplication();
}

}  // namespace

AppFactory gameApplicationFactory() {
    return createGameApplication;
}

}  // namespace salon_host
