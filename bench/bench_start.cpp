// Start to first frame, headless: the game as `salon --headless --frames 1`
// starts it, against the least a program can do to show one frame on this GL
// (bench/baseline/bare_start.cpp). Each iteration starts the program afresh.
// "Time" is the whole process, start to exit, as a person waiting sees it;
// first_frame_ms is what each program reports from its own start to its
// first frame (the game's --stats figure).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs argv to its end; its standard output and error are returned together.
bool runCapturing(const std::vector<std::string>& argv, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        output.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double firstFrameMs(const std::string& output) {
    size_t at = output.rfind("first frame ");
    return at == std::string::npos ? -1 : std::atof(output.c_str() + at + 12);
}

void startToFirstFrame(benchmark::State& state, const std::vector<std::string>& argv) {
    double reported = 0;
    for (auto _ : state) {
        std::string output;
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = runCapturing(argv, output);
        const auto t1 = std::chrono::steady_clock::now();
        double ms = firstFrameMs(output);
        if (!ok || ms < 0) return state.SkipWithError(("did not start: " + output).c_str());
        reported += ms;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["first_frame_ms"] = reported / static_cast<double>(state.iterations());
}

void BM_StartGame(benchmark::State& state) {
    startToFirstFrame(state, {SALON_BINARY, "--headless", "--frames", "1", "--stats"});
}
BENCHMARK(BM_StartGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartBareEGL(benchmark::State& state) {
    startToFirstFrame(state, {BARE_START_BINARY});
}
BENCHMARK(BM_StartBareEGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
