/*
 * Checks file lookup, the writable folder, the search for resource folders, and whole-file reading
 * and writing against real files in temporary folders. FileUtils is one shared instance, so the
 * fixture points it at a fresh root and restores the earlier settings after each test. Lookup
 * tests lay out files under that root and ask for them by short names. Writing tests use a
 * separate folder and full paths, so counting its entries shows whether a temporary file was left
 * behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "support/TempDir.h"

using stage::FileUtils;
namespace fs = std::filesystem;

namespace {

// The parent folders are made first because an output stream does not create them. Existing
// contents are replaced.
void put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Tests may change the root, search paths and writable folder freely, since TearDown resets all
// three even after a failed assertion.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        savedRoot = fu->getResourceRoot();
        savedPaths = fu->getSearchPaths();
        fu->setResourceRoot(root.path());
    }
    void TearDown() override {
        fu->setResourceRoot(savedRoot);
        fu->setSearchPaths(savedPaths);
        fu->setWritablePath("");
    }
    FileUtils* fu = nullptr;
    // As a member it is built before SetUp and destroyed after TearDown, so the shared instance
    // has its old root back before this object goes.
    testsupport::TempDir root;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    testsupport::TempDir outside;
    put(root.path() + "image/a.png", "image");
    put(root.path() + "cols/a.png", "cols");
    put(root.path() + "a.png", "root");
    put(root.path() + "cols/only.png", "cols");
    put(outside.path() + "a.png", "outside");

    // Each row holds the search paths, the name asked for and the full path expected, empty when
    // nothing should be found. Folders are not searched unless listed: with only "image" given,
    // only.png under cols stays hidden. The "fonts" row names a folder that does not exist, so the
    // lookup falls through to the file in the root. A full path is answered as it stands, but only
    // if the file exists.
    struct Case {
        std::vector<std::string> paths;
        std::string name, expected;
    } cases[] = {
        {{"image", "cols"}, "a.png", root.path() + "image/a.png"},
        {{"cols", "image"}, "a.png", root.path() + "cols/a.png"},
        {{"cols/", "image"}, "a.png", root.path() + "cols/a.png"},
        {{}, "a.png", root.path() + "a.png"},
        {{"fonts"}, "a.png", root.path() + "a.png"},
        {{"image"}, "only.png", ""},
        {{"image", "cols"}, "only.png", root.path() + "cols/only.png"},
        {{outside.path(), "image"}, "a.png", outside.path() + "a.png"},
        {{"image"}, "image/a.png", root.path() + "image/a.png"},
        {{"image"}, "missing.png", ""},
        {{"image"}, "", ""},
        {{"image"}, root.path() + "cols/a.png", root.path() + "cols/a.png"},
        {{"image"}, root.path() + "nothere.png", ""},
    };
    for (const auto& c : cases) {
        fu->setSearchPaths(c.paths);
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(fu->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, SettingSearchPathsReplacesTheWholeList) {
    put(root.path() + "image/a.png", "x");
    fu->setSearchPaths({"image"});
    fu->setSearchPaths({"cols"});
    // The list is kept with a closing slash on each folder, even when given without one.
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{"cols/"});
    // The file exists only under image, so finding it here would mean the first list was still in
    // use.
    EXPECT_EQ(fu->fullPathForFilename("a.png"), "");
}

TEST_F(FileUtilsTest, DirectoriesAreNotFiles) {
    fs::create_directories(root.path() + "image/sub");
    fu->setSearchPaths({"image"});
    EXPECT_EQ(fu->fullPathForFilename("sub"), "");
    EXPECT_FALSE(fu->isFileExist("sub"));
    // Directory checks go through the search paths too: "sub" is found under image.
    EXPECT_TRUE(fu->isDirectoryExist("sub"));
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedOnFirstUse) {
    testsupport::TempDir home;
    std::string dir = home.path() + "a/b/c";
    fu->setWritablePath(dir);
    // Setting the path touches no disk; asking for it makes all the missing levels and adds the
    // slash, so a file name can be appended directly.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(fu->getWritablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));
}

// A folder given relative is fixed against the current folder when given: a
// later change of folder moves nothing, and files in it have full paths.
TEST_F(FileUtilsTest, RelativeWritableFolderBecomesAbsolute) {
    testsupport::TempDir home;
    const fs::path before = fs::current_path();
    fs::create_directories(home.path() + "in");
    fs::current_path(home.path() + "in");
    const std::pair<const char*, std::string> cases[] = {
        {"rel", home.path() + "in/rel/"},
        {"rel/", home.path() + "in/rel/"},
        {"./a/../b", home.path() + "in/b/"},
        {"../up", home.path() + "up/"},
    };
    for (const auto& [given, full] : cases) {
        fu->setWritablePath(given);
        // Moving away between giving the folder and asking for it shows which moment counts:
        // "../up" taken from here would lie outside home, but taken when given it is home's own
        // "up".
        fs::current_path(home.path());
        EXPECT_EQ(fu->getWritablePath(), full) << given;
        EXPECT_TRUE(fs::is_directory(full)) << given;
        fs::current_path(home.path() + "in");
    }
    // The current folder belongs to the whole process, so later tests would otherwise start inside
    // this temporary one.
    fs::current_path(before);
}

TEST_F(FileUtilsTest, WritableFolderDefaultsUnderTheDataHome) {
    testsupport::TempDir home;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (home.path() + "data").c_str(), 1);
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), home.path() + "data/tiara-salon/");
    EXPECT_TRUE(fs::is_directory(home.path() + "data/tiara-salon"));
    // A variable that was unset is removed again, not set to an empty text, which would be a
    // different state. The checks above are EXPECTs, so a failure still reaches this point.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// An installed game and one in its build tree find their resources from where
// they run; the installed layout wins where both could apply.
TEST(ResourceFolders, TheFirstThatExistsIsTheOneBesideTheProgram) {
    // The program's folder, the folders to create, and the one that should be chosen, all relative
    // to a temporary folder. In the "x/bin" row both candidates exist and the share folder must
    // win; in the last row the folders that exist are not candidates.
    struct Case {
        const char* program;
        std::vector<const char*> folders;
        const char* found;  // "" = none beside the program
    } cases[] = {
        {"usr/games", {"usr/share/tiara-salon"}, "usr/share/tiara-salon/"},
        {"usr/bin", {"usr/share/tiara-salon"}, "usr/share/tiara-salon/"},
        {"usr/local/games", {"usr/local/share/tiara-salon"}, "usr/local/share/tiara-salon/"},
        {"src/build", {"src/resources"}, "src/resources/"},
        {"x/bin", {"x/resources", "x/share/tiara-salon"}, "x/share/tiara-salon/"},
        {"usr/games", {"usr/games/resources", "usr/share/games/tiara-salon"}, ""},
    };
    for (const Case& c : cases) {
        testsupport::TempDir tmp;
        for (const char* f : c.folders) fs::create_directories(tmp.path() + f);
        const std::string program = tmp.path() + c.program + "/";
        fs::create_directories(program);
        std::string found;
        for (const std::string& dir : FileUtils::resourceFolders(program)) {
            EXPECT_EQ(dir.find(".."), std::string::npos) << dir;
            EXPECT_EQ(dir.back(), '/') << dir;
            // Only the first existing folder is kept, but the loop goes on so that the form of
            // every candidate is checked.
            if (found.empty() && fs::is_directory(dir)) found = dir;
        }
        // A development build's last resort, the source tree, lies outside tmp.
        if (found.rfind(tmp.path(), 0) != 0) found.clear();
        EXPECT_EQ(found, *c.found ? tmp.path() + c.found : "") << c.program;
    }
}

TEST_F(FileUtilsTest, WholeFilesRoundTripIncludingZeroBytes) {
    testsupport::TempDir dir;
    // The length is given because the text holds a zero byte; without it the string would end
    // there and be just "a".
    const std::string data("a\0b\xff\n", 5);
    std::string path = dir.path() + "blob.bin";
    ASSERT_TRUE(fu->writeStringToFile(data, path));
    bool ok = false;
    EXPECT_EQ(fu->getStringFromFile(path, &ok), data);
    EXPECT_TRUE(ok);
    auto bytes = fu->getDataFromFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);

    // A relative name is read through the same lookup as other resources, here from the root.
    put(root.path() + "res.txt", "resource");
    EXPECT_EQ(fu->getStringFromFile("res.txt"), "resource");
}

TEST_F(FileUtilsTest, MissingFileReadsAsFailureNotAsEmptyContent) {
    testsupport::TempDir dir;
    // Starts as true so that the check below proves the call cleared it.
    bool ok = true;
    EXPECT_EQ(fu->getStringFromFile(dir.path() + "none", &ok), "");
    EXPECT_FALSE(ok);
    put(dir.path() + "empty", "");
    // The text is the same as for the missing file, so only the flag tells the two apart.
    EXPECT_EQ(fu->getStringFromFile(dir.path() + "empty", &ok), "");
    EXPECT_TRUE(ok);
}

TEST_F(FileUtilsTest, WriteReplacesByRenameAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    std::string path = dir.path() + "f.txt";
    put(path, "old contents");
    // A reader holding the old file keeps seeing it whole: the write never
    // truncates it in place.
    std::ifstream reader(path);
    ASSERT_TRUE(fu->writeStringToFile("new", path));
    // Nothing was read before the write, so this text comes from the old file itself, which stays
    // readable through the open stream after the rename.
    std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "old contents");
    EXPECT_EQ(fu->getStringFromFile(path), "new");
    // One entry means only f.txt is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, WriteIntoMissingFolderFailsAndLeavesNothing) {
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    // Writing does not create parent folders, so the caller has to make them first, for instance
    // with createDirectory.
    EXPECT_FALSE(fu->writeStringToFile("x", dir.path() + "no/such/f.txt"));
    EXPECT_EQ(log.lines.size(), 1u);
    // Renaming over a directory fails after the temporary was written: it must be removed.
    fs::create_directories(dir.path() + "target");
    EXPECT_FALSE(fu->writeStringToFile("x", dir.path() + "target"));
    // The single entry is "target" itself, which also shows that the first failure created no
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParents) {
    testsupport::TempDir dir;
    EXPECT_TRUE(fu->createDirectory(dir.path() + "x/y/z"));
    EXPECT_TRUE(fu->isDirectoryExist(dir.path() + "x/y/z"));
    // A folder that already exists counts as success, with or without the closing slash.
    EXPECT_TRUE(fu->createDirectory(dir.path() + "x/y/z/"));
    put(dir.path() + "file", "");
    // A plain file stands where a parent folder is needed, so this cannot succeed.
    EXPECT_FALSE(fu->createDirectory(dir.path() + "file/sub"));
}

}  // namespace
