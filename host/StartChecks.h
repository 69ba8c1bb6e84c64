#pragma once

#include <string>

namespace salon_host {

// What the host checks before it opens a screen, so that a run that cannot
// work says why at once instead of failing later or flooding the log. Each
// returns "" when all is well, or one sentence saying what is wrong.

// The screenshot folder: created when missing, then written to and cleaned.
std::string outFolderProblem(const std::string& dir);

// The game's resource folder (image/, sound/, ...): where it was looked for
// when it is missing.
std::string resourceRootProblem();

// Why the window cannot be shown, even if one could be made: no display
// named, none answering, or SDL's off-screen or dummy video driver (which
// draw into nothing). Chooses SDL's video driver from the display variables
// unless $SDL_VIDEODRIVER names one. When it returns "", SDL's video stays
// initialised for the window: the caller quits it once the window is made.
std::string windowProblem();

}  // namespace salon_host
