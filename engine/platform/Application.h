#pragma once

namespace stage {

// The game's application object derives from this; the host calls the four
// events. There is one application per process.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application* instance_;
};

}  // namespace stage
