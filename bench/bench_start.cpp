// Start to first frame, headless: the game as `salon --headless --frames 1`
// starts it, against the least a program can do to show one frame on this GL
// (bench/baseline/bare_start.cpp). Each iteration starts the program afresh.
// "Time" is the whole process, start to exit, as a person waiting sees it;
// first_frame_ms is what each program reports from its own start to its
// first frame (the game's --stats figure). BM_StartGameOverBare runs the two
// in turns, so that both meet the same load, and reports the ratios of their
// medians. The game keeps one data folder over its runs, as a returning
// player's start does: its store is written and the driver's caches in it
// (its linked programs and the driver's own) are warm; the bare program
// compiles nothing. BM_StartGameFirstEver is a first start, caches empty.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// Start-up figures drift with the machine's load: repeated runs report their spread too.
void withSpread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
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

// A folder of the benchmark's own for the game's store, made once and removed
// at exit. One start untimed fills it, so that every timed start is a
// returning player's (a first start also writes the store).
const std::string& dataFolder() {
    // Never destroyed: the handler that removes the folder runs at exit.
    static const std::string* folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "bench-start-XXXXXX").string();
        if (!mkdtemp(path.data())) return new std::string("/nonexistent");
        std::string ignored;
        runCapturing({SALON_BINARY, "--headless", "--frames", "1", "--data", path}, ignored);
        std::atexit([] { std::filesystem::remove_all(dataFolder()); });
        return new std::string(path);
    }();
    return *folder;
}

std::vector<std::string> gameStart() {
    return {SALON_BINARY, "--headless", "--frames", "1", "--stats", "--data", dataFolder()};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct StartRun {
    double wallMs = 0, firstFrameMs = -1;
};

StartRun startOnce(const std::vector<std::string>& argv, std::string& output) {
    StartRun run;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = runCapturing(argv, output);
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (ok) run.firstFrameMs = firstFrameMs(output);
    return run;
}

void BM_StartGame(benchmark::State& state) {
    startToFirstFrame(state, gameStart());
}
BENCHMARK(BM_StartGame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Apply(withSpread);

void BM_StartBareEGL(benchmark::State& state) {
    startToFirstFrame(state, {BARE_START_BINARY});
}
BENCHMARK(BM_StartBareEGL)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Apply(withSpread);

// A first start ever: every iteration in a data folder of its own, so the
// store is written and the driver's caches there start empty (every program
// compiled, every piece of the driver's drawing code built).
void BM_StartGameFirstEver(benchmark::State& state) {
    double reported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = (std::filesystem::temp_directory_path() / "bench-first-XXXXXX").string();
        if (!mkdtemp(path.data())) return state.SkipWithError("no temporary folder");
        state.ResumeTiming();
        std::string output;
        StartRun r = startOnce(
            {SALON_BINARY, "--headless", "--frames", "1", "--stats", "--data", path}, output);
        std::filesystem::remove_all(path);
        if (r.firstFrameMs < 0) return state.SkipWithError(("did not start: " + output).c_str());
        reported += r.firstFrameMs;
        state.SetIterationTime(r.wallMs / 1000);
    }
    state.counters["first_frame_ms"] = reported / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartGameFirstEver)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Apply(withSpread);

// The two in turns, the order swapped every pair: "Time" is the game's,
// first_frame_ratio and whole_ratio the game's medians over the bare program's.
void BM_StartGameOverBare(benchmark::State& state) {
    std::vector<double> game, bare, gameWall, bareWall;
    int pair = 0;
    for (auto _ : state) {
        StartRun runs[2];
        std::string output;
        for (int turn = 0; turn < 2; ++turn) {
            const bool gameTurn = (turn + pair) % 2 == 0;
            output.clear();
            StartRun r = startOnce(
                gameTurn ? gameStart() : std::vector<std::string>{BARE_START_BINARY}, output);
            if (r.firstFrameMs < 0)
                return state.SkipWithError(("did not start: " + output).c_str());
            runs[gameTurn ? 0 : 1] = r;
        }
        ++pair;
        game.push_back(runs[0].firstFrameMs);
        bare.push_back(runs[1].firstFrameMs);
        gameWall.push_back(runs[0].wallMs);
        bareWall.push_back(runs[1].wallMs);
        state.SetIterationTime(runs[0].wallMs / 1000);
    }
    state.counters["game_first_frame_ms"] = median(game);
    state.counters["bare_first_frame_ms"] = median(bare);
    state.counters["first_frame_ratio"] = median(game) / median(bare);
    state.counters["whole_ratio"] = median(gameWall) / median(bareWall);
}
BENCHMARK(BM_StartGameOverBare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15)
    ->Apply(withSpread);

}  // namespace
