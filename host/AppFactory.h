#pragma once

namespace stage {
class Application;
}

namespace salon_host {

// Makes the application the host runs; called once the screen and the
// Director are ready. The caller owns the result.
using AppFactory = stage::Application* (*)();

// The factory of the game's application (host/GameApplication.cpp).
AppFactory gameApplicationFactory();

}  // namespace salon_host
