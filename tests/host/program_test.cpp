// The `salon` program as a newcomer meets it: where it runs, why it stops,
// and what it says on the way. Each case runs the real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TempDir.h"

using hosttest::runSalon;

namespace {

// Leaves only the display variables a case sets.
const std::string kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

}  // namespace

// A display that does not answer, or an SDL video driver that draws into
// nothing, is no window: the run goes headless, says so once, and ends.
TEST(Program, WindowlessDisplaysRunHeadless) {
    const std::pair<const char*, const char*> cases[] = {
        {"DISPLAY=:4242", "no display answers at DISPLAY=:4242"},
        {"DISPLAY=:4242 SDL_VIDEODRIVER=offscreen", "\"offscreen\" video driver shows no window"},
        {"SDL_VIDEODRIVER=dummy", "\"dummy\" video driver shows no window"},
        {"", "no display (DISPLAY and WAYLAND_DISPLAY are unset)"},
    };
    for (auto& [env, why] : cases) {
        auto run = runSalon(kNoDisplay + " " + env, "--frames 3");
        EXPECT_EQ(run.status, 0) << env << "\n" << run.output;
        EXPECT_EQ(run.count("salon: running headless: "), 1) << run.output;
        EXPECT_TRUE(run.has(why)) << run.output;
    }
    // Asked for, headless is no news.
    auto run = runSalon(kNoDisplay, "--headless --frames 3");
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.has("running headless")) << run.output;
}

// SDL and SDL_mixer, with the libraries they bring, are loaded only when a
// window or sound is wanted: a run without a display never maps them.
TEST(Program, RunsWithoutADisplayNeverLoadSdl) {
    for (const char* args : {"--headless --frames 2", "--frames 2"}) {
        auto run = runSalon(kNoDisplay + " LD_DEBUG=files", args);
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_TRUE(run.has("file=libEGL")) << "the loader's log is missing: " << args;
        EXPECT_FALSE(run.has("file=libSDL2")) << args;
    }
}

// Problems found before the first frame stop the run with exit 1 and one line.
TEST(Program, UnusableStartStopsWithOneLine) {
    testsupport::TempDir tmp;
    const std::string file = tmp.path() + "plain-file";
    writeFile(file, "x");
    const std::pair<std::string, std::string> cases[] = {
        {"--out " + file, "salon: --out: " + file + " is a file, not a folder"},
        {"--out " + file + "/sub", "salon: --out: cannot create the folder " + file + "/sub"},
        {"--script " + tmp.path(), "salon: script " + tmp.path() + ": is a folder, not a script"},
        {"--script " + file + "-none",
         "salon: script " + file + "-none: cannot read " + file + "-none"},
    };
    for (auto& [args, line] : cases) {
        auto run = runSalon(kNoDisplay, "--headless --frames 3 " + args);
        EXPECT_EQ(run.status, 1) << args << "\n" << run.output;
        EXPECT_EQ(run.count("salon: "), 1) << run.output;
        EXPECT_TRUE(run.has(line)) << run.output;
    }
}

TEST(Program, ScreenshotThatFailsLaterMakesExitOne) {
    testsupport::TempDir tmp;
    std::filesystem::create_directory(tmp.path() + "taken.png");  // a folder in its place
    writeFile(tmp.path() + "s.script", "wait 0.1\nshot fine.png\nshot taken.png\n");
    auto run =
        runSalon(kNoDisplay, "--headless --script " + tmp.path() + "s.script --out " + tmp.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(run.has("cannot write screenshot " + tmp.path() + "/taken.png")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(tmp.path() + "fine.png"));
}

// Without resources the game cannot show anything: one line names where they
// were looked for, instead of a line for every picture and sound.
TEST(Program, MissingResourceFolderIsSaidOnce) {
    auto run = runSalon(kNoDisplay + " SALON_RESOURCES=/no/such/folder", "--headless --frames 30");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "salon: no resource folder at /no/such/folder/ (from $SALON_RESOURCES)\n");
    // The showcase draws its own pictures and needs none.
    run = runSalon(kNoDisplay + " SALON_RESOURCES=/no/such/folder",
                   "--headless --showcase --frames 3");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Program, LanguageThatIsNoCodeIsWarnedOnce) {
    auto run = runSalon(kNoDisplay, "--headless --frames 3 --lang english");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.count("\"english\" is not a language code"), 1) << run.output;
    run = runSalon(kNoDisplay, "--headless --frames 3 --lang zh_CN");
    EXPECT_FALSE(run.has("language code")) << run.output;
}

// The frame log holds one line per frame without --stats, with what the game's
// thread did in it; --stats adds the time to the first frame and the same
// figures summed.
TEST(Program, FrameTimesReachTheFrameLogAndTheStatsLine) {
    testsupport::TempDir tmp;
    const std::string log = tmp.path() + "frames.txt";
    auto run = runSalon(kNoDisplay + " SALON_FRAME_LOG=" + log, "--headless --frames 12");
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream in(log);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "# frame ms cpu_ms read decoded_here waited_for uploaded upload_ktexels");
    long uploads = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        long frame = -1;
        double ms = -1;
        double cpuMs = -1;
        long counts[5] = {-1, -1, -1, -1, -1};
        words >> frame >> ms >> cpuMs;
        for (long& c : counts) words >> c;
        EXPECT_EQ(frame, static_cast<long>(i - 1));
        EXPECT_GE(ms, 0);
        EXPECT_GE(cpuMs, 0);
        for (long c : counts) EXPECT_GE(c, 0) << lines[i];
        uploads += counts[3];
    }
    // The logo is a picture: its upload is counted.
    EXPECT_GT(uploads, 0);
    run = runSalon(kNoDisplay, "--headless --frames 5 --stats");
    EXPECT_TRUE(run.has("salon: stats: frames 5, mean ")) << run.output;
    EXPECT_TRUE(run.has(", first frame ")) << run.output;
    EXPECT_TRUE(run.has("salon: stats: main thread cpu: mean ")) << run.output;
}

TEST(Program, BadOptionsExitTwoWithTheRule) {
    auto run = runSalon(kNoDisplay, "--size 0x0");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.has("--size wants WxH, each a whole number from 1 to 8192, not 0x0"))
        << run.output;
    EXPECT_TRUE(run.has("usage: salon"));
}

// A window on a virtual X server: the run ends by itself with exit 0, also in
// the sanitizer build, whose leak check at exit must not trip over the GL
// driver and window-system libraries loaded and unloaded at run time.
TEST(Program, WindowRunEndsCleanly) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // A server number of our own: other runs on the machine may start theirs
    // at the same time, and xvfb-run's search for a free one races.
    const std::string server = std::to_string(2000 + ::getpid() % 30000);
    auto run = runSalon(kNoDisplay + " xvfb-run -a -n " + server, "--frames 20");
    // runSalon puts the program after env's words, so xvfb-run starts it.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.has("running headless")) << run.output;
    EXPECT_FALSE(run.has("LeakSanitizer")) << run.output;
}

// Names go into the environment only while the program runs a single
// thread: fontconfig's thread, started while the GL driver opens, reads the
// environment, and a name added meanwhile may free the array it is reading
// (a start now and then crashed so). A preloaded watch says when it happens.
TEST(Program, AddsToItsEnvironmentBeforeItsThreadsStart) {
    std::string watch = "LD_PRELOAD=" SALON_ENVIRONMENT_WATCH;
#if defined(__SANITIZE_ADDRESS__)
    // The watch is loaded ahead of the sanitizer's runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    watch += " ASAN_OPTIONS=verify_asan_link_order=0:" + std::string(asan ? asan : "");
#endif
    struct Start {
        std::string env, args;
    };
    std::vector<Start> starts = {{kNoDisplay + " " + watch, "--headless --frames 5"}};
    if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        const std::string server = std::to_string(2000 + ::getpid() % 30000);
        starts.push_back(
            {kNoDisplay + " xvfb-run -a -n " + server + " env " + watch, "--frames 5"});
    }
    for (const Start& start : starts) {
        auto run = runSalon(start.env, start.args);
        EXPECT_EQ(run.status, 0) << start.args << "\n" << run.output;
        EXPECT_FALSE(run.has("environment-watch:")) << start.args << "\n" << run.output;
    }
}

// The back key on the first scene asks to quit; a script answers the host's
// dialog: no keeps playing, yes ends the run before the script does.
TEST(Program, ScriptAnswersTheExitConfirmation) {
    testsupport::TempDir tmp;
    writeFile(tmp.path() + "s.script",
              // The home scene takes the back key from 4.5 s on (logo, fade, title voice).
              "wait 5\nback\nanswer no\nwait 0.1\nshot kept.png\n"
              "request exit  # as the home scene will\nanswer yes\nwait 5\nshot late.png\n");
    // A small frame: the log and the files are what is looked at.
    auto run =
        runSalon(kNoDisplay, "--headless --size 128x192 --data " + tmp.path() + "data --script " +
                                 tmp.path() + "s.script --out " + tmp.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.count("salon: host: exit confirmation shown"), 2) << run.output;
    EXPECT_TRUE(run.has("salon: host: exit cancelled")) << run.output;
    EXPECT_TRUE(run.has("salon: host: exit confirmed")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(tmp.path() + "kept.png"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "late.png"));
}

// A shared picture leaves only past the grown-ups' gate: a script's `gate`
// steps answer it (wrong, then right), and a script without any has nobody
// to answer it, so nothing leaves.
TEST(Program, ScriptAnswersTheGrownUpsGate) {
    testsupport::TempDir tmp;
    writeFile(tmp.path() + "gate.script", "wait 1\nrequest share\ngate wrong\ngate right\n");
    writeFile(tmp.path() + "none.script", "wait 1\nrequest share\nwait 0.5\n");
    const std::string common = "--headless --size 128x192 --out " + tmp.path() + " --script ";
    auto run = runSalon(kNoDisplay, common + tmp.path() + "gate.script --data " + tmp.path() + "a");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.has("grown-ups' gate wrong answer, 2 tries left: share a picture"))
        << run.output;
    EXPECT_EQ(run.count("grown-ups' gate passed: share a picture"), 1) << run.output;
    EXPECT_TRUE(std::filesystem::exists(tmp.path() + "a/outbox/shot.png")) << run.output;

    run = runSalon(kNoDisplay, common + tmp.path() + "none.script --data " + tmp.path() + "b");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.has("grown-ups' gate: nobody to answer it here, so nothing done"))
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "b/outbox")) << run.output;
}

// Seed 14 presses the back key on the home scene within 20 events: the
// monkey is not stopped by the exit confirmation and plays every event.
TEST(Program, MonkeyPlaysOnPastTheExitConfirmation) {
    testsupport::TempDir tmp;
    // A small frame: the log is what is looked at.
    auto run = runSalon(kNoDisplay,
                        "--headless --size 128x192 --monkey 20 --seed 14 --data " + tmp.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.has("exit confirmation answered no (the monkey plays on)")) << run.output;
    EXPECT_TRUE(run.has("monkey: 20 events, seed 14\n")) << run.output;
}

// A run writes only into its data folder: with --data, nothing lands in the
// home folders or where it was started (the guide's progress, written as the
// game ends, once went to the default folder; the GL driver's shader cache
// once went to the user's cache folder); without it, the default folder under
// XDG_DATA_HOME holds the store and the cache.
TEST(Program, WritesOnlyIntoItsDataFolder) {
    auto storeText = [](const std::string& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };
    {
        testsupport::TempDir data;
        hosttest::Fence fence;
        auto run = runSalon(fence, kNoDisplay, "--headless --frames 30 --data " + data.path());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fence.written(), std::vector<std::string>{}) << run.output;
        EXPECT_NE(storeText(data.path() + "UserDefault.xml").find("GuideHander_isPlayedCopyMode"),
                  std::string::npos);
        EXPECT_TRUE(std::filesystem::is_directory(data.path() + "cache"));
    }
    hosttest::Fence fence;
    auto run = runSalon(fence, kNoDisplay, "--headless --frames 30");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string folder = fence.dataHome() + "/tiara-salon";
    for (const std::string& path : fence.written())
        EXPECT_EQ(path.rfind(folder, 0), 0u) << path << " is outside " << folder;
    EXPECT_NE(storeText(folder + "/UserDefault.xml").find("GuideHander_isPlayedCopyMode"),
              std::string::npos);
}
