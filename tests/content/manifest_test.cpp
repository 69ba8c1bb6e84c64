/*
 * Runs the manifest checker twice over: once on the real resource folder, once on small temporary
 * folders with a known fault planted in each. The real run reads the manifest and the tool list
 * sizes, hands both to a checker row by row, and fails with a shortened list of what it collected.
 * The planted run goes through a table whose entries name a row, a function that writes the files
 * and a piece of the problem text that must turn up. It shows that a clean real run does not come
 * from a checker that overlooks faults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/ManifestChecker.h"
#include "engine/io/Image.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using stage::Color4B;
using stage::Image;

namespace {

std::string resourceRoot() {
    const char* env = std::getenv("SALON_RESOURCES");
    return env ? env : "resources";
}

// A file that can't be opened gives an empty string, which the caller has to test for.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Caps the output at 40 lines: 43 problems print 40 of them and then "... and 3 more".
std::string listProblems(const std::vector<std::string>& problems) {
    std::string out;
    for (size_t i = 0; i < problems.size() && i < 40; ++i) out += "\n  " + problems[i];
    if (problems.size() > 40)
        out += "\n  ... and " + std::to_string(problems.size() - 40) + " more";
    return out;
}

}  // namespace

TEST(ContentManifest, EveryNamedResourceExistsDecodesAndFitsItsLayout) {
    std::string root = resourceRoot();
    std::string manifest = readText(root + "/../content/manifest");
    ASSERT_FALSE(manifest.empty()) << "content/manifest not found beside " << root;
    auto counts = ManifestChecker::readListCounts(root);
    ASSERT_FALSE(counts.empty()) << "datalist/toolVariants.plist is missing";

    testsupport::LogCapture quiet;
    ManifestChecker checker(root, counts);
    // parse() adds malformed lines to the same problem list, so the check below covers the
    // manifest's own syntax too.
    for (const auto& row : checker.parse(manifest)) checker.checkRow(row);
    EXPECT_TRUE(checker.problems().empty()) << listProblems(checker.problems());
}

TEST(ContentManifest, ListSizesCoverEveryVariantTheTablesOffer) {
    // The detail panel's rows are numbered pictures: each list needs its
    // item picture and layer picture for every entry it offers, which the
    // manifest's "@N" ranges tie to these counts.
    auto counts = ManifestChecker::readListCounts(resourceRoot());
    // Stops here on a wrong count, because operator[] below would quietly insert a zero for a
    // missing index.
    ASSERT_EQ(counts.size(), 15u);
    EXPECT_EQ(counts[1], 3);
    EXPECT_GE(counts[2], 11);  // eraser plus ten or more pen colours
    EXPECT_GE(counts[3], 9);   // eraser, colours and the two multicolour markers
}

// A small resource folder with one planted fault per case.
struct FaultCase {
    const char* what;
    const char* manifestRow;
    // The root must end in a slash, since the plant functions append "image/..." to it directly.
    void (*plant)(const std::string& root);
    // Part of the problem line that must appear; null means the row must raise no problem at all.
    const char* expected;
};

namespace {

void picture(const std::string& path, int w, int h, Color4B fill) {
    Image img;
    img.initWithSize(w, h, fill);
    img.setHasAlpha(true);
    fs::create_directories(fs::path(path).parent_path());
    img.saveToFile(path);
}

void nothing(const std::string&) {}

void wallWithoutWindow(const std::string& root) {
    picture(root + "image/wall.png", 200, 200, {255, 200, 220, 255});
}

// The row's number 1 turns h_%il.png into h_1l.png and h_%i.png into h_1.png: same width, but 60
// high against 80.
void highlightOfOtherSize(const std::string& root) {
    picture(root + "image/h_1.png", 40, 80, {200, 200, 200, 255});
    picture(root + "image/h_1l.png", 40, 60, {255, 255, 255, 128});
}

void longerHairIsShorter(const std::string& root) {
    picture(root + "image/p_1.png", 40, 90, {200, 200, 200, 255});
    picture(root + "image/p_2.png", 40, 80, {200, 200, 200, 255});
}

void notAnMp3(const std::string& root) {
    fs::create_directories(root + "sound");
    std::ofstream(root + "sound/beep.mp3") << "RIFF....WAVEfmt this is a wav, not an mp3";
}

// A valid first frame header with no sound behind it.
void mp3HeaderOnly(const std::string& root) {
    fs::create_directories(root + "sound");
    std::string bytes = "\xff\xfb\x90\x64";
    // The filler stays within 0 to 250, so no 0xff byte, with which an MP3 frame starts, occurs
    // after the header.
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 37 % 251);
    std::ofstream(root + "sound/beep.mp3", std::ios::binary) << bytes;
}

// Every pixel has alpha 0, so the file exists and has a size but shows nothing.
void emptyPicture(const std::string& root) {
    picture(root + "image/icon.png", 32, 32, {0, 0, 0, 0});
}

// The table holds only entry 0, so entry 1 is the first one missing.
void skinListWithoutColours(const std::string& root) {
    fs::create_directories(root + "cols");
    std::ofstream(root + "cols/ColorsValues.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>colVal-1</key><dict>"
           "<key>0</key><string>255|0|0</string></dict></dict></plist>";
}

}  // namespace

TEST(ContentManifest, PlantedFaultsAreReported) {
    const FaultCase cases[] = {
        {"missing file", "gone.png\timage\t-\tours\talpha", nothing, "gone.png: missing"},
        {"level export not yet made", "tar_%i.png\timage\t0-2\tlevel-export\tsize=10x10", nothing,
         nullptr},
        {"window painted over", "wall.png\timage\t-\tours\tclear=50:50:100:100", wallWithoutWindow,
         "not see-through"},
        {"highlight size", "h_%il.png\timage\t1-1\tours\talpha;same=h_%i.png", highlightOfOtherSize,
         "differs in size"},
        {"lengths not rising", "p_%i.png\timage\t1-2\tours\trising", longerHairIsShorter,
         "not taller"},
        {"wav named mp3", "beep.mp3\tsound\t-\tours\t-", notAnMp3, "not an mp3"},
        {"mp3 header only", "beep.mp3\tsound\t-\tours\t-", mp3HeaderOnly, "not an mp3"},
        {"empty picture", "icon.png\timage\t-\tours\talpha", emptyPicture, "is empty"},
        {"colour table short", "ColorsValues.plist\tcols\t-\tours\tcolours", skinListWithoutColours,
         "entry 1"},
    };
    testsupport::LogCapture quiet;
    for (const auto& c : cases) {
        // A new folder for each case, so files planted for one can't satisfy or disturb the next.
        testsupport::TempDir dir;
        c.plant(dir.path());
        ManifestChecker checker(dir.path(), {{1, 3}, {2, 2}, {3, 3}});
        for (const auto& row : checker.parse(c.manifestRow)) checker.checkRow(row);
        const auto& p = checker.problems();
        // Leaves before the search below, which must not be given a null string.
        if (!c.expected) {
            EXPECT_TRUE(p.empty()) << c.what << listProblems(p);
            continue;
        }
        // One matching line is enough; other problems in the same case are allowed.
        bool found = false;
        for (const auto& line : p) found |= line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" among"
                           << listProblems(p);
    }
}
