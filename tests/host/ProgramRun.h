#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

// Runs `salon ARGS` with the environment changed by ENV, words for env(1)
// such as "-u DISPLAY SDL_VIDEODRIVER=dummy".
inline ProgramRun runSalon(const std::string& env, const std::string& args) {
    std::string command = "env " + env + " " SALON_PROGRAM " " + args + " 2>&1";
    ProgramRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
    int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace hosttest
