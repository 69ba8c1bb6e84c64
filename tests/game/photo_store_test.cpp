/*
 * Exercises the photo store through its static calls, checking what it reports and what it leaves
 * in the plist and picture files of the writable folder. Photo numbers run from 1 to 11 and sit
 * either in six waiting slots, oldest first, or in five wall frames; 0 marks an empty place.
 * Helpers write a store file, read the places back through the shared dictionary, and purge that
 * dictionary so that the next access loads from disk. Because loading happens on first access,
 * tests prepare files and clear logs before they touch the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/io/PlistReader.h"
#include "game/photos/PhotosLocationHander.h"

namespace fs = std::filesystem;
using Store = PhotosLocationHander;

namespace {

class PhotoStoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The shared dictionary is static and outlives a test object, so it is dropped on both
        // sides of a test; otherwise slots loaded by one test would show up in the next.
        Store::purgeSharedDic();
    }
    void TearDown() override {
        Store::purgeSharedDic();
        GameTest::TearDown();
    }

    std::string storePath() const { return writable_ + "/photosLocation.plist"; }
    std::string picture(int n) const {
        return writable_ + "/location_photo_" + std::to_string(n) + ".jpg";
    }
    void writePicture(int n, const std::string& bytes = "jpeg") {
        std::ofstream(picture(n), std::ios::binary) << bytes;
    }
    // What the share menu does to keep a picture for the wall.
    int keepNewPicture(const std::string& bytes = "jpeg") {
        // Asking for a number does not reserve it. It becomes taken only when addWaitIdx files it,
        // so the picture is written under that number in between.
        const int n = Store::getPhotoWaitAbleIdx();
        if (n == 0) return 0;
        EXPECT_EQ(Store::getPhotoNameWithAbleIdx(n), picture(n));
        writePicture(n, bytes);
        EXPECT_TRUE(Store::addWaitIdx(n));
        return n;
    }
    // Writes a store file with the given keys and values and forgets the loaded one.
    void writeStore(const std::map<std::string, std::string>& values) {
        // Keys and values go into the XML unescaped, so they must not contain markup characters.
        // The stream is a temporary that closes at the end of its statement, which puts the bytes
        // on disk before the purge makes the next access read them.
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [k, v] : values) xml += "<key>" + k + "</key><string>" + v + "</string>\n";
        xml += "</dict>\n</plist>\n";
        std::ofstream(storePath()) << xml;
        Store::purgeSharedDic();
    }
    // Reading a slot loads the store if it was purged, so a call to this or to frame() can be what
    // triggers loading, with its repairs and log lines.
    static int slot(int i) {
        return Store::sharePhotosLocationDic()->intForKey("photo_wait_" + std::to_string(i));
    }
    static int frame(int i) {
        return Store::sharePhotosLocationDic()->intForKey("photo_frame_" + std::to_string(i));
    }
    static std::vector<int> slots() {
        std::vector<int> v;
        for (int i = 1; i <= 6; ++i) v.push_back(slot(i));
        return v;
    }
    static std::vector<int> frames() {
        std::vector<int> v;
        for (int i = 1; i <= 5; ++i) v.push_back(frame(i));
        return v;
    }
    // Every photo number stands in at most one waiting slot or frame.
    static ::testing::AssertionResult eachNumberOnce() {
        std::map<int, int> count;
        // Empty places are counted too, under 0, which is why the check below skips that number.
        for (int n : slots()) ++count[n];
        for (int n : frames()) ++count[n];
        for (const auto& [n, c] : count)
            if (n != 0 && c > 1)
                return ::testing::AssertionFailure()
                       << "photo " << n << " is in " << c << " places";
        return ::testing::AssertionSuccess();
    }
    // The store as the next run reads it.
    static void restart() { Store::purgeSharedDic(); }
};

// Fresh install hands out numbers in order and drops the oldest at seven.
TEST_F(PhotoStoreTest, FreshInstallNumbersInOrderDropsOldestAtSeven) {
    EXPECT_EQ(Store::getPhotoWaitAbleIdx(), 1);
    EXPECT_EQ(Store::getPhotoNameWithFrameIdx(1), "");
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(1), "");
    // Merely asking for a number or a name must not create the store file.
    EXPECT_FALSE(fs::exists(storePath()));

    // The seventh picture finds slots 1 to 6 holding 1 to 6, so number 1 falls out and 7 goes
    // last.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(keepNewPicture(), i);
    EXPECT_EQ(slots(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Store::getPhotoWaitAbleIdx(), 1);  // the dropped number is free again
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(6), picture(7));
    restart();
    EXPECT_EQ(slots(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(PhotoStoreTest, FreeNumberRequestPacksTheWaitingSlotsFirst) {
    writeStore({{"photo_wait_1", "5"}, {"photo_wait_2", "0"}, {"photo_wait_3", "8"}});
    EXPECT_EQ(Store::getPhotoWaitAbleIdx(), 1);
    // The gap in slot 2 is closed without changing the order: 5, 0, 8 becomes 5, 8, 0.
    EXPECT_EQ(slots(), (std::vector<int>{5, 8, 0, 0, 0, 0}));
}

TEST_F(PhotoStoreTest, HangingReplacesTheFramesPictureAndFreesItsNumber) {
    // Numbers 1 to 9 are all placed, so hanging slot 2 in frame 4 puts 2 where 9 was and makes 9
    // the lowest free number.
    writeStore({{"photo_wait_1", "1"},
                {"photo_wait_2", "2"},
                {"photo_frame_4", "9"},
                {"photo_frame_1", "3"},
                {"photo_frame_2", "4"},
                {"photo_frame_3", "5"},
                {"photo_frame_5", "6"},
                {"photo_wait_3", "7"},
                {"photo_wait_4", "8"}});
    for (int n = 1; n <= 9; ++n) writePicture(n);
    Store::moveWaitToFrame(2, 4);
    EXPECT_EQ(frame(4), 2);
    // This has to be checked before the next request for a free number, since that request packs
    // the tray and moves 7 into slot 2.
    EXPECT_EQ(slot(2), 0);
    EXPECT_EQ(Store::getPhotoNameWithFrameIdx(4), picture(2));
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(2), "");
    EXPECT_EQ(Store::getPhotoWaitAbleIdx(), 9);
    EXPECT_EQ(slots(), (std::vector<int>{1, 7, 8, 0, 0, 0}));
    restart();
    EXPECT_EQ(frame(4), 2);
}

TEST_F(PhotoStoreTest, AtElevenPicturesTheOldestWaitingNumberIsReused) {
    // With the lowest free number taken each time, the tray ends as 6, 7, 1, 2, 3, 4. The loop
    // below then hangs 6, 7, 1, 2, 3 and leaves 4, 5, 8, 9, 10, 11 waiting, so no number is free.
    for (int i = 1; i <= 11; ++i) keepNewPicture();
    // Six wait; hang five of them as the wall fills.
    for (int f = 1; f <= 5; ++f) {
        Store::moveWaitToFrame(1, f);
        keepNewPicture();
    }
    ASSERT_TRUE(eachNumberOnce());
    std::vector<int> waiting = slots();
    ASSERT_EQ(std::count(waiting.begin(), waiting.end(), 0), 0);
    const std::vector<int> hung = frames();
    const int oldest = slot(1);
    EXPECT_EQ(Store::getPhotoWaitAbleIdx(), oldest);
    EXPECT_EQ(keepNewPicture("newer"), oldest);
    std::rotate(waiting.begin(), waiting.begin() + 1, waiting.end());
    EXPECT_EQ(slots(), waiting);  // the oldest left the tray, the new one is last
    EXPECT_EQ(frames(), hung);    // the wall is untouched
    EXPECT_TRUE(eachNumberOnce());
}

// Random play keeps every number in one place and the tray in filing order.
TEST_F(PhotoStoreTest, RandomPlayKeepsNumbersUniqueTrayOrdered) {
    // The fixed seed makes a failing step repeat on the next run.
    std::mt19937 rng(7);
    std::vector<int> filed;  // waiting pictures, oldest first
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        if (rng() % 3 != 0) {
            const int n = keepNewPicture();
            ASSERT_NE(n, 0);
            // With every number taken, the store hands back the oldest waiting one, which is still
            // in this model. Removing it first leaves five entries, so the size check does not
            // drop a second picture.
            filed.erase(std::remove(filed.begin(), filed.end(), n), filed.end());
            if (filed.size() == 6) filed.erase(filed.begin());
            filed.push_back(n);
        } else if (!filed.empty()) {
            const int s = 1 + static_cast<int>(rng() % 6);
            // Read before the move, which empties the slot. If the slot is already empty, n is 0,
            // the move changes nothing and the erase below finds nothing to remove.
            const int n = slot(s);
            Store::moveWaitToFrame(s, 1 + static_cast<int>(rng() % 5));
            filed.erase(std::remove(filed.begin(), filed.end(), n), filed.end());
        }
        ASSERT_TRUE(eachNumberOnce());
        // Hanging can leave a gap in the tray while the model has none, so the slots are packed
        // before comparing.
        Store::reSortWaitArea();
        std::vector<int> want = filed;
        want.resize(6, 0);
        ASSERT_EQ(slots(), want);
        // Reloading after steps 0, 30, 60 and 90 makes the following steps depend on what was
        // saved, not just on what was in memory.
        if (step % 30 == 0) restart();
    }
}

TEST_F(PhotoStoreTest, StrayKeysHoldingEveryNumberDoNotFileAPictureUnderZero) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> store;
        int expected;
    };
    std::map<std::string, std::string> allStray, framesAndStray;
    for (int n = 1; n <= 11; ++n) allStray["junk_" + std::to_string(n)] = std::to_string(n);
    for (int f = 1; f <= 5; ++f)
        framesAndStray["photo_frame_" + std::to_string(f)] = std::to_string(f);
    for (int n = 6; n <= 11; ++n) framesAndStray["junk_" + std::to_string(n)] = std::to_string(n);
    // When stray keys use up the numbers, the expected choice is the lowest one that no slot or
    // frame holds: 1 with an empty wall, 6 when the frames hold 1 to 5.
    const Case cases[] = {{"only stray keys", allStray, 1},
                          {"frames full, the rest stray", framesAndStray, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeStore(c.store);
        clearLogs();
        const std::vector<int> wall = frames();
        EXPECT_EQ(keepNewPicture(), c.expected);
        EXPECT_EQ(slot(1), c.expected);
        EXPECT_EQ(frames(), wall);
        EXPECT_TRUE(logged("stray keys hold every photo number"));
    }
    clearLogs();
    // 0 and 12 lie just outside the valid range; each is refused with its own log line, and slot 2
    // stays empty behind the picture filed in the last case.
    EXPECT_FALSE(Store::addWaitIdx(0));
    EXPECT_FALSE(Store::addWaitIdx(12));
    EXPECT_EQ(countLogs("refusing to file photo number"), 2u);
    EXPECT_EQ(slot(2), 0);
}

// Damaged store is kept aside and rebuilt from the pictures on disk.
TEST_F(PhotoStoreTest, DamagedStoreKeptAsideAndRebuilt) {
    struct Case {
        const char* what;
        std::string bytes;          // empty: a folder stands where the file should be
        std::vector<int> pictures;  // written oldest first
        std::vector<int> waiting, hung;
    };
    // Rebuilding goes by write time, not by number: 11 written before 2 stays ahead of it. The
    // newest six pictures wait and older ones are hung, so of eight pictures 3 to 8 wait while 1
    // and 2 take frames.
    const Case cases[] = {
        {"not XML", "\x01\x02garbage", {3, 7, 9}, {3, 7, 9, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"truncated",
         "<?xml version=\"1.0\"?><plist><dict><key>photo_wait_1</key>",
         {11, 2},
         {11, 2, 0, 0, 0, 0},
         {0, 0, 0, 0, 0}},
        {"root is a list",
         "<plist version=\"1.0\"><array/></plist>",
         {1, 2, 3, 4, 5, 6, 7, 8},
         {3, 4, 5, 6, 7, 8},
         {1, 2, 0, 0, 0}},
        {"a folder in its place", "", {5}, {5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(writable_)) fs::remove_all(entry.path());
        // Explicit times a minute apart fix the order, since files written in quick succession
        // could share a timestamp.
        auto when = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (int n : c.pictures) {
            writePicture(n);
            fs::last_write_time(picture(n), when);
            when += std::chrono::minutes(1);
        }
        if (c.bytes.empty())
            fs::create_directory(storePath());
        else
            std::ofstream(storePath(), std::ios::binary) << c.bytes;
        Store::purgeSharedDic();
        clearLogs();

        // This first read loads the store and sets off the rebuild; frames() then uses the same
        // dictionary, so the damage is logged once.
        EXPECT_EQ(slots(), c.waiting);
        EXPECT_EQ(frames(), c.hung);
        EXPECT_EQ(countLogs("photosLocation.plist is damaged"), 1u);
        const std::string aside = storePath() + ".damaged";
        ASSERT_TRUE(fs::exists(aside));
        if (!c.bytes.empty()) {
            std::ifstream in(aside, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        }
        // The rebuilt store is on disk and reads back without complaint.
        clearLogs();
        restart();
        EXPECT_EQ(slots(), c.waiting);
        EXPECT_FALSE(logged("PhotosLocationHander"));
    }
}

TEST_F(PhotoStoreTest, NumbersAndPlacesOutsideTheirRangesAreIgnored) {
    writeStore({{"photo_wait_1", "15"},
                {"photo_wait_2", "-2"},
                {"photo_wait_3", "abc"},
                {"photo_wait_4", "4"},
                {"photo_frame_1", "4"},
                {"photo_frame_2", "../../etc"},
                {"photo_frame_3", "3"}});
    writePicture(3);
    writePicture(4);
    writePicture(0);
    writePicture(15);
    // Slot 4 and frame 1 both claim 4; the waiting slot keeps it and the frame reads as empty.
    // Pictures 0 and 15 exist on disk, so the empty names below cannot be put down to missing
    // files.
    EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0, 4, 0, 0}));
    EXPECT_EQ(frames(), (std::vector<int>{0, 0, 3, 0, 0}));
    EXPECT_EQ(countLogs("not a photo number; ignored"), 4u);
    EXPECT_EQ(countLogs("already shown elsewhere; ignored"), 1u);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Store::getPhotoNameWithWaitIdx(s), "") << s;

    clearLogs();
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(0), "");
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(7), "");
    EXPECT_EQ(Store::getPhotoNameWithFrameIdx(6), "");
    EXPECT_EQ(Store::getPhotoNameWithFrameIdx(-1), "");
    EXPECT_EQ(Store::getPhotoName("%s%s%n", 1), "");
    EXPECT_EQ(Store::getPhotoNameWithAbleIdx(0), "");
    EXPECT_EQ(Store::getPhotoNameWithAbleIdx(12), "");
    // One line for each of the seven refused lookups above.
    EXPECT_EQ(countLogs("PhotosLocationHander"), 7u);

    const std::vector<int> wall = frames();
    Store::moveWaitToFrame(0, 1);
    // Slot 4 does hold a picture here, so a move to a frame that does not exist must leave it
    // waiting.
    Store::moveWaitToFrame(4, 6);
    Store::moveWaitToFrame(7, 2);
    Store::moveWaitToFrame(1, 3);  // an empty slot does not take frame 3's picture down
    EXPECT_EQ(frames(), wall);
    EXPECT_EQ(slot(4), 4);
    EXPECT_EQ(Store::getPhotoNameWithFrameIdx(3), picture(3));
}

TEST_F(PhotoStoreTest, MissingPictureReadsAsEmptyWhileItsNumberStaysTaken) {
    writeStore({{"photo_wait_1", "1"}, {"photo_frame_2", "2"}});
    writePicture(2);
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(1), "");
    EXPECT_EQ(Store::getPhotoNameWithFrameIdx(2), picture(2));
    // Number 1 has no file yet still counts as taken, and 2 hangs in a frame, so 3 is next.
    EXPECT_EQ(Store::getPhotoWaitAbleIdx(), 3);
}

}  // namespace

// A save of the store or of a picture cut short leaves its temporary; the
// next load removes those older than a minute, and only those.
TEST_F(PhotoStoreTest, StaleTemporariesOfTheStoreAndPicturesAreSwept) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::string stale[] = {storePath() + ".tmp-AAAAAA", picture(1) + ".tmp-BBBBBB",
                                 picture(11) + ".tmp-CCCCCC"};
    const std::string kept[] = {
        picture(2) + ".tmp-DDDDDD",                       // young: perhaps a save in progress
        picture(3) + ".tmp-longer-name",                  // not a temporary of ours
        writable_ + "/location_photo_12.jpg.tmp-EEEEEE",  // no picture of the store
        writable_ + "/UserDefault.xml.tmp-FFFFFF",        // the settings store's own
    };
    for (const auto& p : stale) std::ofstream(p) << "x";
    for (const auto& p : kept) std::ofstream(p) << "x";
    for (const auto& p : stale) fs::last_write_time(p, old);
    // Starts at 1 so that the first entry stays young and survives by its age alone; the others
    // are old and survive by their names.
    for (size_t i = 1; i < std::size(kept); ++i) fs::last_write_time(kept[i], old);

    // Called only for its effect: the first access loads the store, and loading does the sweep.
    Store::sharePhotosLocationDic();
    for (const auto& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_EQ(std::count_if(logs_.begin(), logs_.end(),
                            [](const std::string& l) {
                                return l.find("removed 3 temporary files") != std::string::npos;
                            }),
              1);
}
