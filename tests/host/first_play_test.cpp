// What a newcomer's first runs meet: the data folder typed as a relative
// name, and a log that holds only what matters unless --verbose asks for more.
// Each case runs the real program from a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ProgramRun.h"
#include "support/TempDir.h"

using hosttest::runSalon;

namespace {

const std::string kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// The game's trace lines, each one of its formats; none belongs in the default log.
const char* const kDebugLines[] = {
    "callaction_void: actiontype ",  "callaction_void_callback: actiontype ",
    "===========same rate [",        "matchCounts = ",
    "getAdomHeight old admobHeight", "outputSetting_start",
    "Not found sound file: \n",  // a silent row of the sound table, naming no file
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `salon` started in `dir`, its home there too, with `args`. A small frame:
// what these runs look at does not depend on it, and it costs far less to draw.
hosttest::ProgramRun runIn(const std::string& dir, const std::string& args) {
    return runSalon(
        kNoDisplay + " -C " + dir + " HOME=" + dir + "home XDG_DATA_HOME=" + dir + "xdg",
        "--headless --size 128x192 " + args);
}

}  // namespace

// The demo with "--data rel": the kept picture lands in rel/, and the log
// says what happened without one of the game's trace lines.
TEST(FirstPlay, DemoKeepsAPhotoInARelativeFolderAndLogsNoTrace) {
    testsupport::TempDir tmp;
    auto run = runIn(tmp.path(), "--script " SALON_SOURCE_DIR
                                 "/scripts/demo.script --out shots "
                                 "--data rel");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.path() + "rel/location_photo_1.jpg"))
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "rel/rel")) << run.output;
    EXPECT_FALSE(run.has("cannot")) << run.output;
    EXPECT_FALSE(run.has("could not")) << run.output;
    for (const char* line : kDebugLines) EXPECT_FALSE(run.has(line)) << line << "\n" << run.output;
    EXPECT_TRUE(run.has("salon: screenshot shots/11-result.png")) << run.output;
}

// Level 1's recorded solution, rated with the data folder given relative: the
// rating finds the picture it renders there and gives the three stars it earns.
// --verbose brings the trace back, the rating's counts among it.
TEST(FirstPlay, LevelOneSolutionEarnsThreeStarsWithARelativeFolder) {
    testsupport::TempDir tmp;
    const std::string steps = tmp.path() + "level1.script";
    ASSERT_EQ(std::system(("bash " SALON_SOURCE_DIR "/content/levels/levels.sh steps 1 >" + steps +
                           " && printf 'tap 648 1072\\nwait 2\\n' >>" + steps)
                              .c_str()),
              0);
    auto run = runIn(tmp.path(), "--verbose --script level1.script --data rel");
    EXPECT_EQ(run.status, 0) << run.output;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(run.output, counts,
                                  std::regex("matchCounts = (\\d+) ,totalCounts = (\\d+)")))
        << run.output;
    EXPECT_EQ(counts[1], counts[2]) << run.output;
    EXPECT_TRUE(run.has("===========same rate [1.0")) << run.output;
    EXPECT_TRUE(run.has("ZKUtils: callaction_void: actiontype ")) << run.output;
    const std::string stored = readFile(tmp.path() + "rel/UserDefault.xml");
    EXPECT_TRUE(std::regex_search(
        stored, std::regex("checkPointItem_0_starCount</key>\\s*<integer>3</integer>")))
        << stored;
}
