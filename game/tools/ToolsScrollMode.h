#pragma once

#include <cstdint>

// Which tools the shelf offers: everything in free play, fewer in the early
// level groups. 0 means no shelf has been built yet.
enum ToolsScrollMode : int32_t {
    ToolsScrollModeNone = 0,
    ToolsScrollModeFree = 1,
    ToolsScrollModeEarly = 2,
    ToolsScrollModeMiddle = 3,
    ToolsScrollModeLate = 4,
};
