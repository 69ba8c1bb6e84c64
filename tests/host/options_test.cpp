// The command line: one table feeds the parser and the usage text.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "host/HostOptions.h"

using salon_host::HostOptions;
using salon_host::parseOptions;

namespace {

// Builds an argv as main() would get it, with the program name in front. The words are taken by
// value because parseOptions wants writable char pointers; they are collected after the insert,
// which may move the strings, and stay valid until the call returns.
bool parse(std::vector<std::string> words, HostOptions& o, std::string& error) {
    words.insert(words.begin(), "salon");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

}  // namespace

TEST(Options, BadValuesNameTheRule) {
    // Messages are compared whole, so rewording one in the parser means changing it here. 8193 is
    // one past the upper limit. The case with -1 also gives --monkey, so that the range rule is
    // what fails; the case with 4 has a good value and fails only for want of --monkey.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--size", "0x0"}, "--size wants WxH, each a whole number from 1 to 8192, not 0x0"},
        {{"--size", "8193x10"},
         "--size wants WxH, each a whole number from 1 to 8192, not 8193x10"},
        {{"--size", "x10"}, "--size wants WxH, each a whole number from 1 to 8192, not x10"},
        {{"--size", "10x"}, "--size wants WxH, each a whole number from 1 to 8192, not 10x"},
        {{"--frames", "0"}, "--frames wants a positive count, not 0"},
        {{"--seed", "-1", "--monkey", "3"}, "--seed wants a number from 0 to 4294967295, not -1"},
        {{"--seed", "4"}, "--seed is the monkey's: give --monkey N too"},
        {{"--script"}, "--script needs FILE"},
        {{"--colour"}, "unknown option --colour"},
    };
    for (auto& [words, want] : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(words, o, error)) << want;
        EXPECT_EQ(error, want);
    }
}

TEST(Options, GoodLineFillsEveryField) {
    HostOptions o;
    std::string error;
    // Takes both ends of the size range, 1 and 8192, and the largest 32-bit seed, 4294967295.
    ASSERT_TRUE(parse({"--headless", "--size", "1x8192", "--lang", "zh_CN", "--out", "shots",
                       "--monkey", "5", "--seed", "4294967295", "--stats", "--frames", "9"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameSize.width, 1);
    EXPECT_EQ(o.frameSize.height, 8192);
    EXPECT_EQ(o.language, "zh_CN");
    EXPECT_EQ(o.outDir, "shots");
    EXPECT_TRUE(o.outGiven);
    EXPECT_EQ(o.monkey, 5);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.seedGiven && o.stats);
    EXPECT_EQ(o.frames, 9);
}

// Every option the usage text shows is one the parser takes, with a value
// exactly when the usage shows one.
TEST(Options, UsageTextAndParserAgree) {
    std::istringstream usage(salon_host::usageText());
    std::string line;
    int options = 0;
    while (std::getline(usage, line)) {
        // The second word decides whether a value is expected. On a line with the option name
        // alone, value stays empty, its first character reads as the null character, and the
        // option counts as a plain switch.
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        if (name.rfind("--", 0) != 0) continue;
        ++options;
        // Placeholders are capitals (FILE, WxH); the help after them is not.
        const bool takesValue = std::isupper(static_cast<unsigned char>(value[0])) != 0;
        std::vector<std::string> argv = {name};
        // A new option whose value can be neither "1" nor, for --size, "2x2" needs its own sample
        // here.
        if (takesValue) argv.push_back(name == "--size" ? "2x2" : "1");
        // A seed is refused without --monkey, so the pair is given together.
        if (name == "--seed") argv.insert(argv.end(), {"--monkey", "1"});
        HostOptions o;
        std::string error;
        EXPECT_TRUE(parse(argv, o, error)) << line << ": " << error;
        if (takesValue) {
            EXPECT_FALSE(parse({name}, o, error)) << name << " without its value";
        }
    }
    // Without this, a usage text in which no line begins with an option would pass unchecked.
    EXPECT_GT(options, 0);
}

// An empty result means the code is accepted; otherwise it holds the complaint. A separator must
// be followed by something, so "zh_" fails, while the digits in "es-419" are a valid region.
TEST(Options, LanguageCodes) {
    for (const char* good : {"en", "zh", "fil", "zh_CN", "pt-BR", "de_DE.UTF-8", "sr_RS@latin",
                             "es-419", "zh-Hant-TW"})
        EXPECT_EQ(salon_host::languageCodeProblem(good), "") << good;
    for (const char* bad : {"english", "e", "", "zh_", "12", "en US", "../x"})
        EXPECT_NE(salon_host::languageCodeProblem(bad), "") << bad;
}
