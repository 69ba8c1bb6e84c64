/*
 * Keeps a pointer to the latest constructed application, cleared only if that same object is
 * destroyed.
 */
#include "engine/platform/Application.h"

namespace stage {

Application* Application::instance_ = nullptr;

Application::Application() {
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() {
    return instance_;
}

}  // namespace stage
