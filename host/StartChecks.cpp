/*
 * Tests what a run needs from the machine and turns each obstacle into the sentence to show. The
 * folder and window checks do the real thing, creating a file or starting SDL's video, and add the
 * system's own error text; the resource check only looks whether the folder exists. The helpers
 * read the environment and the program's own path.
 */
#include "host/StartChecks.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/io/FileUtils.h"

namespace salon_host {

namespace {

// A variable set to nothing counts as unset, so an empty DISPLAY names no display.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink() writes no terminator, so the string is built from the length it returns.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "<the program's folder>/";
    std::string exe(buf, static_cast<size_t>(n));
    // Keeps the last slash: /opt/salon/bin/host gives /opt/salon/bin/.
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

std::string outFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return dir + " is a file, not a folder";
    // Makes missing parents too; a folder already there is no error and leaves ec clear.
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the folder " + dir + " (" + ec.message() + ")";
    std::string probe = dir + "/.salon-write-test-XXXXXX";
    // mkstemp() replaces the XXXXXX in place, so probe then holds the name to unlink, and no
    // existing file is touched.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write into " + dir + " (" + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string resourceRootProblem() {
    const std::string& root = stage::FileUtils::getInstance()->getResourceRoot();
    if (stage::FileUtils::getInstance()->isDirectoryExist(root)) return {};
    if (set("SALON_RESOURCES")) return "no resource folder at " + root + " (from $SALON_RESOURCES)";
    std::string looked = "$SALON_RESOURCES (unset)";
    for (const std::string& dir : stage::FileUtils::resourceFolders(executableDir()))
        looked += ", " + dir;
    return "no resource folder: looked in " + looked +
           "; set SALON_RESOURCES to the game's resources/ folder";
}

std::string windowProblem() {
    const bool x11 = set("DISPLAY"), wayland = set("WAYLAND_DISPLAY");
    const bool forced = set("SDL_VIDEODRIVER");
    if (!forced && !x11 && !wayland) return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    // Only the systems a display variable names: SDL would otherwise try
    // them all and fall back to drivers that show nothing.
    if (!forced) SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string why = SDL_GetError();
        // x11 means DISPLAY is set and not empty, so getenv() cannot give null below.
        if (x11 && !wayland)
            return "no display answers at DISPLAY=" + std::string(std::getenv("DISPLAY")) + " (" +
                   why + ")";
        return "no display answers (" + why + ")";
    }
    const char* current = SDL_GetCurrentVideoDriver();
    std::string driver = current ? current : "";
    // These drivers can start with no display at all, so a successful start does not prove that a
    // window will be seen.
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "SDL's \"" + driver + "\" video driver shows no window";
    }
    // Left open for the window: an X server whose last client goes resets,
    // and would refuse the window's connection for a moment.
    return {};
}

}  // namespace salon_host
