#pragma once

namespace stage {
class Application;
}

namespace salon_host {

// Makes the application the host runs; called once the screen and the
// Director are ready. The caller owns the result.
using AppFactory = stage::Application* (*)();

// The factory of the game's application, or null while the game is not
// built into the host (defined in host/GameApplication.cpp).
AppFactory gameApplicationFactory();
// The engine showcase (host/Showcase.cpp).
stage::Application* createShowcaseApplication();

}  // namespace salon_host
