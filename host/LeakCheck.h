#pragma once

namespace salon_host {

// In the sanitizer build, keeps every shared library loaded so far in memory
// until the process ends. The GL driver and the window system's libraries
// are loaded at run time and unloaded at tear-down; LeakSanitizer, checking
// at exit, would then see their still-referenced blocks as leaks it cannot
// even name. Does nothing in other builds.
void keepLibrariesForLeakCheck();

}  // namespace salon_host
