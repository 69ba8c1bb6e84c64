#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace hosttest {

// The `salon` program run to its end: what it printed (stdout and stderr
// together) and its exit status.
struct ProgramRun {
    std::string output;
    int status = -1;

    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
    // How many lines contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (size_t at = output.find(text); at != std::string::npos;
             at = output.find(text, at + text.size()))
            ++n;
        return n;
    }
};

// The folders a run may write into without being told to: HOME,
// XDG_DATA_HOME and XDG_CACHE_HOME, each an empty folder of its own, and the
// working folder. (The GL driver finds the home from the password file, not
// $HOME, but writes its cache under XDG_CACHE_HOME when that is set.)
class Fence {
public:
    Fence() {
        for (const std::string& dir : {home(), dataHome(), cacheHome(), work()})
            std::filesystem::create_directories(dir);
    }
    std::string home() const { return root_.path() + "home"; }
    std::string dataHome() const { return root_.path() + "xdg-data"; }
    std::string cacheHome() const { return root_.path() + "xdg-cache"; }
    std::string work() const { return root_.path() + "work"; }
    // Words for env(1): the run starts in the working folder with the homes
    // fenced, and with no cache folder for the driver named by the caller.
    std::string envWords() const {
        return "-C " + work() + " -u MESA_SHADER_CACHE_DIR -u MESA_GLSL_CACHE_DIR HOME=" + home() +
               " XDG_DATA_HOME=" + dataHome() + " XDG_CACHE_HOME=" + cacheHome();
    }
    // Everything that was written inside the fence, as paths.
    std::vector<std::string> written() const {
        std::vector<std::string> paths;
        for (const std::string& dir : {home(), dataHome(), cacheHome(), work()})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
                paths.push_back(entry.path().string());
        return paths;
    }

private:
    testsupport::TempDir root_;
};

// Runs `salon ARGS` inside `fence`, with the environment changed by ENV,
// words for env(1) such as "-u DISPLAY SDL_VIDEODRIVER=dummy".
inline ProgramRun runSalon(const Fence& fence, const std::string& env, const std::string& args) {
    // Two env(1) calls: the fence's words first, then the case's own, which
    // may end in a command that starts the program (xvfb-run).
    std::string command =
        "env " + fence.envWords() + " env " + env + " " SALON_PROGRAM " " + args + " 2>&1";
    ProgramRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
    int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// As above, in a fence of its own: no run writes into the real home folder.
inline ProgramRun runSalon(const std::string& env, const std::string& args) {
    Fence fence;
    return runSalon(fence, env, args);
}

}  // namespace hosttest
