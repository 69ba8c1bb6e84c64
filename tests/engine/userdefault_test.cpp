/*
 * Exercises the settings store against real files in a temporary folder: what it reads when its
 * file is missing, damaged or unreadable, and what a flush leaves on disk. The store is a
 * process-wide singleton whose path follows the writable folder set in FileUtils, so the fixture
 * points that folder at a TempDir and drops the instance before and after a test. Many cases set
 * values, flush, drop the instance and read again, so that the answers come from the file and not
 * from memory. Others first put something unusable at the store's path, then check the log lines,
 * the defaults returned and what is left in the folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/UserDefault.h"
#include "support/TempDir.h"

using stage::FileUtils;
using stage::UserDefault;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so results can be compared exactly. A file that cannot
// be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setWritablePath(dir.path());
        // Dropped after the folder is set, so the instance a test then creates starts out in the
        // temporary folder and inherits nothing from an earlier test.
        UserDefault::destroyInstance();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }
    // Forgets the in-memory store, as a restart would.
    UserDefault* restart() {
        // Nothing is flushed here, so unsaved values are lost. Callers must go on with the
        // returned pointer, since the instance they held has been destroyed.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string storePath() const { return dir.path() + "UserDefault.xml"; }
    void writeStore(const std::string& text) {
        std::ofstream(storePath(), std::ios::binary) << text;
    }

    // Both members outlive TearDown, so the folder still exists while the store is destroyed.
    stage::AutoreleasePool pool;
    testsupport::TempDir dir;
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(UserDefault::getFilePath(), storePath());
    EXPECT_FALSE(ud->hasKey("isBGMusicMute"));
    EXPECT_EQ(ud->getIntegerForKey("isBGMusicMute"), 0);
    EXPECT_EQ(ud->getIntegerForKey("LanguageType", -1), -1);
    EXPECT_TRUE(ud->getBoolForKey("b", true));
    EXPECT_EQ(ud->getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(ud->getDoubleForKey("d", 0.25), 0.25);
    EXPECT_EQ(ud->getStringForKey("s", "dflt"), "dflt");
    EXPECT_FALSE(fs::exists(storePath())) << "reading alone must not create the store";
}

TEST_F(UserDefaultTest, FlushedValuesSurviveARestart) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("bool", true);
    ud->setIntegerForKey("checkPointItem_3_starCount", -7);
    ud->setFloatForKey("float", 0.3f);
    // One third has no exact decimal form, so the exact comparison after the restart holds only if
    // the file keeps enough digits to restore the same double.
    ud->setDoubleForKey("double", 1.0 / 3.0);
    // Non-ASCII text, markup characters and quotes must all come back unchanged from the XML.
    ud->setStringForKey("text", "公主 <&> \"x\"");
    ud->setStringForKey("emptyText", "");
    ud->setIntegerForKey("gone", 1);
    ud->deleteValueForKey("gone");
    ASSERT_TRUE(ud->flush());

    ud = restart();
    EXPECT_TRUE(ud->getBoolForKey("bool"));
    EXPECT_EQ(ud->getIntegerForKey("checkPointItem_3_starCount"), -7);
    EXPECT_EQ(ud->getFloatForKey("float"), 0.3f);
    EXPECT_EQ(ud->getDoubleForKey("double"), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("text"), "公主 <&> \"x\"");
    // An empty string is a stored value, distinct from an absent key: the default "dflt" must not
    // replace it.
    EXPECT_TRUE(ud->hasKey("emptyText"));
    EXPECT_EQ(ud->getStringForKey("emptyText", "dflt"), "");
    EXPECT_FALSE(ud->hasKey("gone"));
}

TEST_F(UserDefaultTest, UnflushedChangesAreNotWritten) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    ASSERT_TRUE(ud->flush());
    ud->setIntegerForKey("a", 2);
    // The 2 existed only in the destroyed instance; the file still holds the flushed 1.
    EXPECT_EQ(restart()->getIntegerForKey("a"), 1);
}

TEST_F(UserDefaultTest, ValuesReadAcrossTypes) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("i", 3);
    ud->setBoolForKey("b", true);
    ud->setStringForKey("s", "12");
    ud->setDoubleForKey("d", 2.75);
    EXPECT_TRUE(ud->getBoolForKey("i"));
    EXPECT_EQ(ud->getDoubleForKey("i"), 3.0);
    EXPECT_EQ(ud->getStringForKey("i"), "3");
    EXPECT_EQ(ud->getIntegerForKey("b"), 1);
    EXPECT_EQ(ud->getIntegerForKey("s"), 12);
    // The fraction is cut off: 2.75 gives 2, where rounding would give 3.
    EXPECT_EQ(ud->getIntegerForKey("d"), 2);
}

// Bad stores read as empty with one log line and stay until the next flush.
TEST_F(UserDefaultTest, BadStoresReadAsEmptyUntilTheNextFlush) {
    std::string valid;
    {
        UserDefault* ud = UserDefault::getInstance();
        ud->setIntegerForKey("isEffectMute", 1);
        ud->setStringForKey("k", "some longer text so that truncation cuts inside it");
        ASSERT_TRUE(ud->flush());
        valid = slurp(storePath());
    }
    const std::string stores[] = {
        valid.substr(0, valid.size() / 2),  // truncated mid-write
        valid.substr(0, valid.size() - 10),
        "",                                                // zero length
        "this is not xml",                                 // garbage
        std::string("\0\0\0\0", 4),                        // zero-filled block
        "<?xml version=\"1.0\"?><plist><array/></plist>",  // wrong root kind
    };
    for (const auto& bad : stores) {
        writeStore(bad);
        // Capturing starts before the restart, so a line logged while loading is counted too. The
        // total must stay at one across the lookups and the set that follow.
        testsupport::LogCapture log;
        UserDefault* ud = restart();
        EXPECT_FALSE(ud->hasKey("isEffectMute"));
        EXPECT_EQ(ud->getIntegerForKey("isEffectMute", 5), 5);
        ud->setIntegerForKey("x", 1);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(slurp(storePath()), bad) << "the bad store is rewritten only by a flush";
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(restart()->getIntegerForKey("x"), 1);
    }
}

TEST_F(UserDefaultTest, InterruptedWritesLeaveTheOldStoreReadable) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("checkPointItem_0_starCount", 3);
    ASSERT_TRUE(ud->flush());
    std::string valid = slurp(storePath());

    // What a crash mid-flush leaves beside the store: a temporary that is
    // empty, half written, or complete but never renamed.
    std::ofstream(storePath() + ".tmp-AAAAAA") << "";
    std::ofstream(storePath() + ".tmp-BBBBBB") << valid.substr(0, valid.size() / 2);
    std::ofstream(storePath() + ".tmp-CCCCCC") << valid;

    // The leftovers must neither be taken for the store nor hinder the next flush: the 3 comes
    // from UserDefault.xml, and the later save has to keep it beside the new key.
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("checkPointItem_0_starCount"), 3);
    ud->setIntegerForKey("checkPointItem_1_starCount", 2);
    ASSERT_TRUE(ud->flush());
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("checkPointItem_0_starCount"), 3);
    EXPECT_EQ(ud->getIntegerForKey("checkPointItem_1_starCount"), 2);
}

TEST_F(UserDefaultTest, FlushReplacesTheFileWithoutTouchingTheOldOneInPlace) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "first");
    ASSERT_TRUE(ud->flush());
    std::string before = slurp(storePath());
    // This stream stays on the file as it was before the second flush. Were that file rewritten in
    // place, the read below would return some of the 100000 new characters instead of the first
    // store.
    std::ifstream openedBefore(storePath(), std::ios::binary);
    ud->setStringForKey("k", std::string(100000, 'y'));
    ASSERT_TRUE(ud->flush());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string seen((std::istreambuf_iterator<char>(openedBefore)),
                     std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary is left behind";
}

// A flush that would write what the file already holds leaves it alone; any
// change, or a file gone, is written.
TEST_F(UserDefaultTest, FlushWritesOnlyWhatTheFileDoesNotHold) {
    // Tells a rewrite from an untouched file: a flush that replaces the store by renaming a new
    // file over it changes the inode number. A missing file gives 0.
    auto inode = [&] {
        struct stat st {};
        return ::stat(storePath().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("_firstRun", false);
    ASSERT_TRUE(ud->flush());
    const auto first = inode();
    ud = restart();  // as the next start does
    ud->setBoolForKey("_firstRun", false);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(inode(), first) << "an unchanged store was written again";

    ud->setIntegerForKey("IsNewVemloAndroidNativeVersion", 1);
    ASSERT_TRUE(ud->flush());
    EXPECT_NE(inode(), first);
    // No value changes between the removal and the flush, so the store has to notice that the file
    // itself is gone.
    fs::remove(storePath());
    ASSERT_TRUE(ud->flush());
    ud = restart();
    // The default is the opposite of the stored value, so false can only come from the file.
    EXPECT_FALSE(ud->getBoolForKey("_firstRun", true));
    EXPECT_EQ(ud->getIntegerForKey("IsNewVemloAndroidNativeVersion"), 1);
}

TEST_F(UserDefaultTest, FailedFlushReportsFalseAndKeepsValuesInMemory) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 4);
    // The folder appears after the store is already in use. In UnreadableStoresAreKeptAside it is
    // there before the restart, and the flush succeeds by moving it aside.
    fs::create_directory(storePath());  // rename over a directory fails
    testsupport::LogCapture log;
    EXPECT_FALSE(ud->flush());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(ud->getIntegerForKey("a"), 4);
}

TEST_F(UserDefaultTest, MovingTheWritableFolderReadsTheStoreThere) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    ASSERT_TRUE(ud->flush());
    testsupport::TempDir other;
    // The same instance is kept throughout: it has to notice the changed path by itself, find
    // nothing in the new folder, and read the flushed 1 again once the path is back.
    FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_FALSE(ud->hasKey("a"));
    FileUtils::getInstance()->setWritablePath(dir.path());
    EXPECT_EQ(ud->getIntegerForKey("a"), 1);
}

// A store that exists but cannot be read or parsed is reported with its reason
// and never written over: the next flush keeps it aside whole, then writes.
TEST_F(UserDefaultTest, UnreadableStoresAreKeptAside) {
    // A dictionary whose innermost array lies one level below the limit.
    std::string tooDeep = "<plist><dict><key>k</key>";
    // Every tag opened here is closed below, so depth is the only thing wrong with the text.
    for (int i = 0; i < stage::kPlistMaxDepth + 1; ++i) tooDeep += "<array>";
    for (int i = 0; i < stage::kPlistMaxDepth + 1; ++i) tooDeep += "</array>";
    tooDeep += "</dict></plist>";
    // One kind of unusable store: make creates it at the given path, and reason is text the single
    // log line must contain.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"garbage", [](const std::string& p) { std::ofstream(p) << "this is not xml"; }, "line"},
        {"nested too deep", [&](const std::string& p) { std::ofstream(p) << tooDeep; },
         "nesting deeper"},
        {"a folder",
         [](const std::string& p) {
             // The file inside lets the test check that the folder was kept with its contents.
             fs::create_directory(p);
             std::ofstream(p + "/inside") << "x";
         },
         "a folder is in its place"},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
    };
    if (::geteuid() != 0) {  // permissions do not stop root
        cases.push_back({"no permission",
                         [](const std::string& p) {
                             // The content is well formed, so only the missing permission can make
                             // the load fail.
                             std::ofstream(p) << "<plist><dict/></plist>";
                             fs::permissions(p, fs::perms::none);
                         },
                         "Permission denied"});
    }
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first round there is nothing to remove. Later the path holds the plain file
        // written by the previous round's flush, since the unusable item was moved aside.
        fs::remove(storePath());
        c.make(storePath());
        const fs::file_type type = fs::symlink_status(storePath()).type();
        // Only a regular file is read, because opening a pipe with no writer would block.
        std::string before = type == fs::file_type::regular ? slurp(storePath()) : "";
        testsupport::LogCapture log;
        UserDefault* ud = restart();
        EXPECT_EQ(ud->getIntegerForKey("x", 7), 7);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];

        ud->setIntegerForKey("x", 1);
        ASSERT_TRUE(ud->flush());
        // Items set aside pile up in the one folder, so names are numbered from the second on:
        // .damaged, then .damaged-2, then .damaged-3.
        std::string aside = storePath() + ".damaged" + (++n == 1 ? "" : "-" + std::to_string(n));
        EXPECT_EQ(fs::symlink_status(aside).type(), type) << aside;
        if (type == fs::file_type::regular) {
            EXPECT_EQ(slurp(aside), before);
        } else if (type == fs::file_type::directory) {
            EXPECT_TRUE(fs::exists(aside + "/inside"));
        }
        EXPECT_EQ(restart()->getIntegerForKey("x"), 1);
    }
}

TEST_F(UserDefaultTest, StaleTemporariesAreSweptAtStart) {
    // Two hours counts as stale, while a file just written does not.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::string stale = storePath() + ".tmp-AAAAAA";
    const std::string young = storePath() + ".tmp-BBBBBB";  // perhaps a save in progress
    // Both are made as old as the stale one, so only their names can spare them: one has a longer
    // suffix, the other belongs to a different store.
    const std::string others[] = {storePath() + ".tmp-longer-name",
                                  dir.path() + "photosLocation.plist.tmp-CCCCCC"};
    for (const auto& p : {stale, young, others[0], others[1]}) std::ofstream(p) << "x";
    // Set after the writes, which would otherwise renew the times.
    for (const auto& p : {stale, others[0], others[1]}) fs::last_write_time(p, old);

    testsupport::LogCapture log;
    restart()->getIntegerForKey("x");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    for (const auto& p : others) EXPECT_TRUE(fs::exists(p)) << p;
    // One file was swept and one line logged.
    EXPECT_EQ(log.lines.size(), 1u);
}

// Runs without the fixture, so it has to reset the writable path itself at the end; otherwise
// later tests would inherit a folder that cannot be made.
TEST(FileUtilsWritable, AFolderThatCannotBeMadeIsReportedOnce) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "file") << "x";
    FileUtils* files = FileUtils::getInstance();
    testsupport::LogCapture log;
    files->setWritablePath(dir.path() + "file/data");  // under a file: never a folder
    // Asking repeatedly for the same folder must not repeat the message.
    for (int i = 0; i < 3; ++i) files->getWritablePath();
    EXPECT_EQ(log.lines.size(), 1u);
    files->setWritablePath(dir.path() + "file/other");
    files->getWritablePath();
    EXPECT_EQ(log.lines.size(), 2u);  // a new folder is reported anew
    files->setWritablePath("");
}

}  // namespace
