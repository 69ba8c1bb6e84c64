#pragma once

#include <functional>

namespace stage {
class Layer;
}

// The game's main layers by kind, so that a screen leads to another without
// including it: the top folder (app/) fills the table at start and a screen
// asks for its next layer here. A layer comes constructed but not initialised
// (the curtain initialises it).
class MainLayers {
public:
    enum class Kind {
        Home,      // the title screen
        Start,     // the start scene; argument 1 opens the level select on it
        LevelTip,  // the tip before a level; argument: the level
        PlayView,  // the play view; argument: the level, -1 for free play
    };
    static constexpr int kKinds = 4;
    static constexpr int kFreePlay = -1;

    using Maker = std::function<stage::Layer*(int argument)>;
    // Told of every layer asked for, before it is made: a host that fetches
    // files as they are needed starts on the next layer's here.
    using Watcher = std::function<void(Kind kind, int argument)>;

    static void set(Kind kind, Maker maker);
    static void watch(Watcher watcher);
    // Null, with a log line naming the kind, when nothing was set for it.
    static stage::Layer* make(Kind kind, int argument = 0);
    // "home", "start", "level-tip", "play".
    static const char* name(Kind kind);
};
