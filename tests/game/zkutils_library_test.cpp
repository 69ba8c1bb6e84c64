/*
 * Checks the ZKUtils helpers in groups: click limiting, strings and paths, parsing, geometry,
 * base64, bezier plists, folders and files, and copies of collections. Several tests walk a table
 * that holds each input beside its expected result, and stream the input so that a failure names
 * its row. Some lists passed in to be filled already hold an entry, which shows that the helper
 * appends. The plist, folder and file tests take their writable folder, host answers and log
 * counts from the BridgeTest fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "BridgeFixture.h"
#include "engine/action/ActionTransform.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Clock.h"
#include "engine/scene/Node.h"
#include "game/bridge/ZKUtils.h"

namespace {

using Strings = std::vector<std::string>;

class ZKUtilsLibraryTest : public BridgeTest {};

TEST_F(ZKUtilsLibraryTest, CanClickRefusesWithinTheIntervalWithoutExtendingIt) {
    // The 600 ms click tells the two behaviours apart: it is 600 ms after the accepted click but
    // only 200 ms after the refused one, so it passes only if a refusal leaves the stored time
    // alone. The click at 1000 is 400 ms after the one accepted at 600 and is refused.
    const int at[] = {0, 400, 600, 1000};
    const bool want[] = {true, false, true, false};
    // Read once before the loop, because setVirtualTime moves the clock this value comes from and
    // the offsets all count from the same start.
    double start = stage::Clock::getInstance()->now();
    for (int i = 0; i < 4; ++i) {
        stage::Clock::getInstance()->setVirtualTime(start + at[i] / 1000.0);
        EXPECT_EQ(ZKUtils::canClick("k", 500), want[i]) << at[i] << " ms";
    }
    // The clock still stands at 1000 ms, where "k" was just refused, so a shared key would give
    // false here.
    EXPECT_TRUE(ZKUtils::canClick(500)) << "the key-less form has a key of its own";
}

TEST_F(ZKUtilsLibraryTest, SplitSkipsRunsOfDelimiters) {
    struct Case {
        const char* text;
        const char* delimiter;
        Strings pieces;
    };
    // A delimiter at the start yields an empty first piece, while one at the end yields nothing.
    // Empty text still gives one empty piece. In "x::y::::z" the four colons are two delimiters in
    // a row and count as one break.
    const Case cases[] = {
        {"a,,b,", ",", {"a", "b"}},      {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},           {"x::y::::z", "::", {"x", "y", "z"}},
        {"1|2|3", "|", {"1", "2", "3"}}, {"", ",", {""}},
    };
    for (const Case& c : cases) {
        Strings out{"kept"};
        ZKUtils::split(c.text, c.delimiter, out);
        Strings want{"kept"};
        want.insert(want.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, want) << c.text;
    }
}

TEST_F(ZKUtilsLibraryTest, ReplaceAndReplaceAllEndEvenWhenTheReplacementHoldsTheText) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* all;
    };
    // After a match the search goes on behind the inserted text: "aaa" with "a" to "ba" gives
    // "bababa", where searching the new text again would find its "a" and never end. Matches do
    // not overlap, so "aaa" with "aa" to "b" leaves "ba". An empty search text changes nothing.
    const Case cases[] = {
        {"a.b.c", ".", "..", "a..b..c"}, {"aaa", "a", "ba", "bababa"}, {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},        {"abc", "", "y", "abc"},      {"cat", "cat", "", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        ZKUtils::replaceAll(s, c.from, c.to);
        EXPECT_EQ(s, c.all) << c.text << " " << c.from << " -> " << c.to;
    }
    // This form edits the string in place, changes the first match only and returns whether there
    // was one; the form given a literal returns the new string instead.
    std::string once = "a-b-c";
    EXPECT_TRUE(ZKUtils::replace(once, "-", "+"));
    EXPECT_EQ(once, "a+b-c");
    EXPECT_FALSE(ZKUtils::replace(once, "x", "y"));
    EXPECT_EQ(ZKUtils::replace("a-b", "-", "="), "a=b");
}

TEST_F(ZKUtilsLibraryTest, PrefixAndSuffixTests) {
    // The first "abc" ends at 3, short of the length 6; only the one found at 3 reaches the end.
    EXPECT_TRUE(ZKUtils::endWith("abcabc", "abc")) << "the last occurrence counts";
    EXPECT_TRUE(ZKUtils::endWith(std::string("photo.png.png"), ".png"));
    EXPECT_FALSE(ZKUtils::endWith("abcab", "abc"));
    // The suffix is longer than the text. A failed search gives npos, and npos plus the suffix
    // length 3 wraps round to 2, exactly the length of "bc", so comparing that sum alone would
    // wrongly accept it.
    EXPECT_FALSE(ZKUtils::endWith("bc", "abc"));
    EXPECT_TRUE(ZKUtils::endWith("abc", ""));
    EXPECT_TRUE(ZKUtils::startWith("Android 9", "Android"));
    EXPECT_FALSE(ZKUtils::startWith("And", "Android"));
    EXPECT_FALSE(ZKUtils::startWith(nullptr, "a"));
    EXPECT_TRUE(ZKUtils::equals("a", "a"));
    EXPECT_FALSE(ZKUtils::equals(std::string("a"), "b"));
    // The last argument is a least number of digits: 7 is padded to "007", while 1234 is not cut
    // to two.
    EXPECT_EQ(ZKUtils::stringAddInt("n", 7, 3), "n007");
    EXPECT_EQ(ZKUtils::stringAddInt("n", 1234, 2), "n1234");
}

TEST_F(ZKUtilsLibraryTest, FileNamesAndLists) {
    // A null extension stands for ".png", and a width of 0 means no padding.
    EXPECT_EQ(ZKUtils::createFileName("icon_", 3, 2, nullptr), "icon_03.png");
    EXPECT_EQ(ZKUtils::createFileName("icon_", 3, 0, ".jpg"), "icon_3.jpg");
    EXPECT_EQ(ZKUtils::createFileNameSuffix("p", 3, 12, 2), "p03-12.png");

    // Names far past a hundred bytes are whole.
    std::string prefix(300, 'x');
    // Three names counting up from 9, padded to three digits: 009, 010 and 011.
    char** list = ZKUtils::createFileList(prefix.c_str(), 3, 9, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list[0]), prefix + "009.png");
    EXPECT_EQ(std::string(list[2]), prefix + "011.png");
    // The list is a bare pointer that does not carry its length, so the count it was made with
    // goes back with it.
    ZKUtils::deleteFileList(list, 3);
    EXPECT_EQ(ZKUtils::createFileList("a", 0, 1, 1), nullptr);
}

TEST_F(ZKUtilsLibraryTest, PathPieces) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        int number;
    };
    // The folder keeps its closing slash. A number comes back only when the name has a folder
    // before it, an extension after it and nothing but digits between, so "17.png" alone, "a.b/17"
    // and "dir/.png" all give -1. The dot in "a.b/" belongs to the folder and is no extension.
    const Case cases[] = {
        {"dir/17.png", "dir/", "17.png", 17},     {"17.png", "", "17.png", -1},
        {"/a/b/c.d.png", "/a/b/", "c.d.png", -1}, {"a.b/17", "a.b/", "17", -1},
        {"dir/x7.png", "dir/", "x7.png", -1},     {"dir/.png", "dir/", ".png", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZKUtils::getFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ZKUtils::getFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ZKUtils::getFileNameNo(c.path), c.number) << c.path;
    }
}

TEST_F(ZKUtilsLibraryTest, FileSuffixesComeOffAndGoOnBeforeTheExtension) {
    struct Case {
        const char* path;
        const char* suffix;
        const char* removed;
        const char* added;  // with tag "7"
    };
    // Removing cuts from the suffix up to the extension, so "hat_cn_big.png" loses "_big" as well.
    // Adding gives the same result whether or not the suffix is there already: "hat.png" and
    // "hat_cn.png" both become "hat_cn7.png". A suffix in the folder name is left alone, and a
    // name without an extension is not cut, so "hat_cn" grows to "hat_cn_cn7".
    const Case cases[] = {
        {"img/hat_cn.png", "_cn", "img/hat.png", "img/hat_cn7.png"},
        {"img/hat_cn_big.png", "_cn", "img/hat.png", "img/hat_cn7.png"},
        {"img/hat.png", "_cn", "img/hat.png", "img/hat_cn7.png"},
        {"img_cn/hat.png", "_cn", "img_cn/hat.png", "img_cn/hat_cn7.png"},
        {"img/hat.png_cn", "_cn", "img/hat.png", "img/hat_cn7.png"},
        {"hat_cn", "_cn", "hat_cn", "hat_cn_cn7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZKUtils::removeFileSuffix(c.path, c.suffix), c.removed) << c.path;
        EXPECT_EQ(ZKUtils::addFileSuffix(c.path, c.suffix, 7), c.added) << c.path;
    }
}

TEST_F(ZKUtilsLibraryTest, ParsingPositionsColoursAndNumbers) {
    // Starting values that none of the texts contain, so a coordinate left unwritten shows up.
    float x = -9, y = -9;
    ZKUtils::parsePositionCString("{1.5,-2}", x, y);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, -2);
    ZKUtils::parsePositionCString("{7 8}", x, y);
    ZKUtils::parsePositionCString(nullptr, x, y);
    EXPECT_FLOAT_EQ(x, 1.5f) << "no comma leaves the values";
    ZKUtils::parsePositionString(stage::String::create("{ 3 , 4 }"), x, y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);

    auto colour = [](const char* t) { return ZKUtils::parseColorString(stage::String::create(t)); };
    // Each part is cut to a byte, so 300 becomes 300 - 256 = 44. Fewer than three parts give
    // black, but empty parts count as parts and read as 0.
    EXPECT_EQ(colour("255|128|300"), (stage::Color3B{255, 128, 44}));
    EXPECT_EQ(colour("1|2"), stage::Color3B::black());
    EXPECT_EQ(colour("10||"), (stage::Color3B{10, 0, 0}));
    EXPECT_EQ(ZKUtils::parseColorString(nullptr), stage::Color3B::black());

    // The -1 must survive, as numbers are appended, and the empty text must not add a 0.
    std::vector<int> numbers{-1};
    ZKUtils::parseIntString("1,2,30", numbers);
    ZKUtils::parseIntString("", numbers);
    EXPECT_EQ(numbers, (std::vector<int>{-1, 1, 2, 30}));
}

TEST_F(ZKUtilsLibraryTest, AnglesAndAnchors) {
    // The result is the shorter way round: 10 and 350 differ by 340, and 360 - 340 = 20. The order
    // of the arguments does not matter.
    EXPECT_FLOAT_EQ(ZKUtils::subDegree(10, 350), 20);
    EXPECT_FLOAT_EQ(ZKUtils::subDegree(350, 10), 20);
    EXPECT_FLOAT_EQ(ZKUtils::subDegree(30, 50), 20);
    // The angle is that of the first point seen from the second: {1,5} lies straight above {1,0},
    // a quarter turn. Swapped arguments would give the negative.
    EXPECT_FLOAT_EQ(ZKUtils::twoPointRadian({1, 5}, {1, 0}), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(ZKUtils::twoPointRadian({3, 0}, {1, 0}), 0);
    // Directly below, where atan2 would give -pi/2, this form gives 3 * pi / 2. Two equal points
    // have no direction and yield pi.
    EXPECT_FLOAT_EQ(ZKUtils::twoPointRadianNormal({2, 2}, {2, 2}), static_cast<float>(M_PI));
    EXPECT_FLOAT_EQ(ZKUtils::twoPointRadianNormal({0, -1}, {0, 0}),
                    static_cast<float>(3 * M_PI / 2));
    EXPECT_FLOAT_EQ(ZKUtils::radianToDegree(ZKUtils::degreeToRadian(90)), 90);

    stage::Rect r{0, 0, 10, 20};
    // The rectangle grows about its centre: 10 by 20 becomes 20 by 40, and the origin moves back
    // by half the growth, 5 and 10, so the centre stays at {5, 10}.
    ZKUtils::zoomRect(r, 2);
    EXPECT_EQ(r, (stage::Rect{-5, -10, 20, 40}));

    stage::Node* node = stage::Node::create();
    node->setContentSize({100, 50});
    node->setScale(2);
    node->setPosition(300, 200);
    // With scale 2 the node covers 200 by 100, so when the anchor moves the position has to make
    // up for it in scaled size, or the box would shift.
    stage::Rect before = ZKUtils::calculateAABBInWorld(node);
    ZKUtils::setNodeAnchorPoint(node, {0, 1});
    EXPECT_EQ(ZKUtils::calculateAABBInWorld(node), before) << "the node stays where it is";
    EXPECT_EQ(node->getAnchorPoint(), (stage::Point{0, 1}));
}

TEST_F(ZKUtilsLibraryTest, Base64RoundTripsAndReportsALoneCharacter) {
    struct Case {
        const char* data;
        const char* text;
    };
    // Lengths of 3, 2 and 1 bytes need no, one and two pad characters; 11 bytes are three full
    // groups and two left over, hence a single pad.
    const Case cases[] = {{"abc", "YWJj"},
                          {"ab", "YWI="},
                          {"a", "YQ=="},
                          {"", ""},
                          {"hello world", "aGVsbG8gd29ybGQ="}};
    for (const Case& c : cases) {
        char* text = nullptr;
        // The count returned leaves out the closing zero byte. The buffer belongs to the caller,
        // who releases it with free, not delete.
        int n = kpbase64Encode(reinterpret_cast<const unsigned char*>(c.data),
                               static_cast<int>(std::strlen(c.data)), &text);
        EXPECT_EQ(std::string(text, static_cast<size_t>(n)), c.text);
        EXPECT_EQ(text[n], '\0');
        std::free(text);
        unsigned char* data = nullptr;
        n = kpbase64Decode(c.text, static_cast<int>(std::strlen(c.text)), &data);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(n)), c.data);
        std::free(data);
    }
    unsigned char* data = nullptr;
    EXPECT_EQ(kpbase64Decode("YW\nJ j*", 7, &data), 3) << "characters outside are skipped";
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    std::free(data);
    EXPECT_EQ(kpbase64Decode("YQ==YWJj", 8, &data), 1) << "decoding stops at the pad";
    std::free(data);
    // One character is left over after "YWJj" and carries only six bits, less than a byte, so the
    // whole input is refused. data still held the pointer freed above, so the null shows that it
    // is reset on failure too.
    EXPECT_EQ(kpbase64Decode("YWJjY", 5, &data), 0);
    EXPECT_EQ(data, nullptr);
}

// Writes a plist with the two arrays, whose elements come in as ready-made string tags. The stream
// is a temporary that closes at the end of its statement, so the file is complete when the path is
// returned.
std::string writePlist(const std::string& folder, const std::string& points,
                       const std::string& curves) {
    std::string path = folder + "path.plist";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<plist version=\"1.0\"><dict><key>points</key><array>"
                        << points << "</array><key>curves</key><array>" << curves
                        << "</array></dict></plist>\n";
    return path;
}

// Runs action i on a fresh node straight to its end and returns where the node lands. update takes
// progress from 0 to 1, not seconds, so 1 is the end whatever the duration. The entry must be a
// FiniteTimeAction.
stage::Point endOf(stage::Array* actions, size_t i) {
    stage::Node* node = stage::Node::create();
    auto* action = dynamic_cast<stage::FiniteTimeAction*>(actions->objectAtIndex(i));
    action->startWithTarget(node);
    action->update(1.0f);
    return node->getPosition();
}

TEST_F(ZKUtilsLibraryTest, BezierPathsAndTheirClosingSegment) {
    std::string file =
        writePlist(writable_,
                   "<string>{0,0}|{-1,0}|{1,0}</string><string>{10,0}|{9,1}|{11,1}</string>"
                   "<string>{10,10}|{10,9}|{10,11}</string>",
                   "<string>0,1,2</string><string>2,9</string><string>1,0,2</string>"
                   "<string>1,2</string>");
    stage::Array* open = ZKUtils::readBezierActionPlist(file.c_str(), 0.5f, false);
    ASSERT_NE(open, nullptr);
    // A refused curve leaves an empty array in its place, so the index in the result still matches
    // the curve in the file.
    ASSERT_EQ(open->count(), 4u);
    auto* first = open->at<stage::Array>(0);
    // The curve "0,1,2" makes three actions: one that places the node at point 0, then a segment
    // to each of the other two. The time passed in is that of one segment, not of the whole path.
    ASSERT_EQ(first->count(), 3u);
    EXPECT_EQ(endOf(first, 0), (stage::Point{0, 0}));
    EXPECT_EQ(endOf(first, 2), (stage::Point{10, 10}));
    EXPECT_FLOAT_EQ(first->at<stage::FiniteTimeAction>(1)->getDuration(), 0.5f);
    // Point numbers that name no point, or point 0 after the start, are refused.
    EXPECT_EQ(open->at<stage::Array>(1)->count(), 0u);
    EXPECT_EQ(open->at<stage::Array>(2)->count(), 0u);
    EXPECT_EQ(countLogs("readBezierActionPlist"), 2u);
    EXPECT_EQ(open->at<stage::Array>(3)->count(), 2u);

    // When closing, the last number of a curve is not looked up; a segment to point 0 takes its
    // place. That is why "2,9", refused above, now works: it starts at point 2 and ends at {0,0},
    // not back where it began.
    stage::Array* closed = ZKUtils::readBezierActionPlist(file.c_str(), 0.5f, true);
    auto* loop = closed->at<stage::Array>(0);
    ASSERT_EQ(loop->count(), 3u);
    EXPECT_EQ(endOf(loop, 1), (stage::Point{10, 0}));
    EXPECT_EQ(endOf(loop, 2), (stage::Point{0, 0})) << "back to anchor 0 instead of point 2";
    auto* shortLoop = closed->at<stage::Array>(1);
    ASSERT_EQ(shortLoop->count(), 2u) << "9 is replaced by the closing segment";
    EXPECT_EQ(endOf(shortLoop, 1), (stage::Point{0, 0}));
    EXPECT_EQ(ZKUtils::readBezierActionPlist("missing.plist", 1, false), nullptr);
}

TEST_F(ZKUtilsLibraryTest, FoldersListedByTheHostKeepOnlyPlainNames) {
    // Names are joined onto the folder, so the three that hold a slash or are ".." are refused and
    // logged. The empty piece after the last bar is dropped without a log.
    host_.answers[hostCode(HostAction::ListFolder)] =
        stage::HostValue("b.png|a.png|../../etc/passwd|sub/c.png|..|c.png|");
    Strings out;
    ZKUtils::getFolderFiles("assets/photos", out, ".png", 1);
    EXPECT_EQ(host_.argsOf(HostAction::ListFolder), (Strings{"assets/photos|.png"}));
    EXPECT_EQ(out, (Strings{"assets/photos/a.png", "assets/photos/b.png", "assets/photos/c.png"}));
    EXPECT_EQ(countLogs("getFolderFiles: refused"), 3u);
    // The last argument picks the order: 1 sorts the names upwards, 2 downwards.
    Strings reversed;
    ZKUtils::getFolderFiles("assets/photos", reversed, ".png", 2);
    EXPECT_EQ(reversed.front(), "assets/photos/c.png");
}

TEST_F(ZKUtilsLibraryTest, WritableFoldersAndFiles) {
    std::string folder = ZKUtils::getWritableFolderPath("album/2024");
    EXPECT_EQ(folder, writable_ + "/album/2024");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(ZKUtils::getCachesFolderPath(nullptr), ZKUtils::getWritableFolderPath(nullptr));

    std::string from = folder + "/a.bin", to = folder + "/b.bin";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the copy reads it.
    std::ofstream(from) << "bytes";
    ZKUtils::copyFile(from, to);
    EXPECT_TRUE(ZKUtils::fileExists(to));
    ZKUtils::deleteFile(from);
    EXPECT_FALSE(ZKUtils::fileExists(from));
    ZKUtils::copyFile(from, folder + "/c.bin");  // a missing source is ignored
    EXPECT_FALSE(ZKUtils::fileExists(folder + "/c.bin"));
}

TEST_F(ZKUtilsLibraryTest, CollectionsCopyAndFreeWhatTheyMake) {
    Strings to{"x"};
    // The flag picks the end: false puts the new entries in front of "x", true puts them behind
    // it.
    ZKUtils::vectorCopy({"a", "b"}, to, false);
    ZKUtils::vectorCopy({"c"}, to, true);
    EXPECT_EQ(to, (Strings{"a", "b", "x", "c"}));
    const char* array[4];
    ZKUtils::vectorToArray(to, array);
    Strings back;
    ZKUtils::arrayToVector(array, 4, back);
    EXPECT_EQ(back, to);

    stage::Color4B colours[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    stage::Color4B** copies = ZKUtils::cloneColorArray(colours, 2);
    EXPECT_EQ(*copies[1], colours[1]);
    ZKUtils::deleteColorArray(copies, 2);

    stage::Point p{1, 2};
    auto* points = new std::vector<stage::Point*>{&p};
    std::vector<stage::Point*> cloned = ZKUtils::cloneCcpArray(*points);
    ZKUtils::ccpAdd(*cloned[0], {1, 1});
    EXPECT_EQ(*cloned[0], (stage::Point{2, 3}));
    ZKUtils::clearCcpArray(cloned);
    EXPECT_TRUE(cloned.empty());
    // p lives on the stack, so its pointer is taken out before the vector, made with new, is
    // handed over for release.
    points->clear();
    ZKUtils::releaseCcpArray(points);
}

}  // namespace
