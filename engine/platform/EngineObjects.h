#pragma once

#include <memory>
#include <string>

#include "engine/core/Clock.h"

namespace stage {

class AudioBackend;

// The one owner of the engine's process-wide objects. Its constructor makes
// them all, in one order, each from the settings it needs before anyone reads
// it (the store from the writable folder it is given); end() ends them in the
// reverse order. From the end on, asking for one is a loud error, never a
// fresh object with default settings: a host ends its application first,
// whose last writes still reach the store in the folder it was given.
class EngineObjects {
public:
    struct Settings {
        Clock::Mode clock = Clock::Mode::Wall;
        std::string writablePath;  // empty: the per-user default folder
        std::string resourceRoot;  // empty: the default resource root
        // The sound backend; null keeps the recording one (no device).
        std::unique_ptr<AudioBackend> audio;
        // A GL context is current: the renderer, the program and texture
        // caches and the font rasterizer are made too.
        bool graphics = false;
    };

    explicit EngineObjects(Settings settings);
    ~EngineObjects();
    EngineObjects(const EngineObjects&) = delete;
    EngineObjects& operator=(const EngineObjects&) = delete;

    // Ends every engine object (a second call does nothing). A GL context the
    // graphics objects were made in must still be current.
    void end();
    bool isEnded() const { return ended_; }

private:
    bool ended_ = false;
};

}  // namespace stage
