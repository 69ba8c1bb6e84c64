/*
 * Keeps the record of which photo number sits in which waiting slot or frame, as decimal strings
 * in a dictionary saved as a plist. Access goes through sharePhotosLocationDic, which files
 * pending writes and loads the dictionary on first use; readNumber and writeNumber sit on top of
 * it and turn strings into checked numbers. Changes happen in memory, and the operations that file
 * or hang a picture save once at their end. A store that cannot be parsed is set aside and rebuilt
 * from the picture files and their times.
 */
#include "game/photos/PhotosLocationHander.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "game/photos/PhotoKeeps.h"

namespace fs = std::filesystem;

// Null until the first use and after purgeSharedDic; held with one reference in between.
stage::Dictionary* PhotosLocationHander::s_dic = nullptr;

namespace {

constexpr const char* kStoreName = "photosLocation.plist";
// Matched as text by getPhotoName, never used for formatting. The keys are spelled out by waitKey
// and frameKey, so a changed prefix has to change there too.
constexpr const char* kWaitFormat = "photo_wait_%i";
constexpr const char* kFrameFormat = "photo_frame_%i";

// Set when a damaged store could not be moved out of the way: the run goes
// on from memory and never writes over the file it could not read.
bool s_readOnly = false;

std::string waitKey(int slot) {
    return "photo_wait_" + std::to_string(slot);
}

std::string frameKey(int frame) {
    return "photo_frame_" + std::to_string(frame);
}

// The whole text as a decimal integer, or false.
bool parseInt(const std::string& text, int& out) {
    // from_chars accepts no leading blank or plus sign and reports overflow in ec. The end check
    // refuses trailing text: "7" gives 7, "7x" fails.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool isPhotoNumber(int n) {
    return n >= 1 && n <= PhotosLocationHander::kMaxPhotos;
}

// Waiting slots come before frames, and validate depends on that order when one number appears
// twice.
std::vector<std::string> placeKeys() {
    std::vector<std::string> keys;
    for (int i = 1; i <= PhotosLocationHander::kWaitSlots; ++i) keys.push_back(waitKey(i));
    for (int i = 1; i <= PhotosLocationHander::kFrames; ++i) keys.push_back(frameKey(i));
    return keys;
}

}  // namespace

std::string PhotosLocationHander::getPhotosLocationFilePath() {
    return stage::FileUtils::getInstance()->getWritablePath() + kStoreName;
}

stage::Dictionary* PhotosLocationHander::sharePhotosLocationDic() {
    // A picture still being written is filed before anyone reads the store.
    PhotoKeeps::finishAll();
    // Assigned before save runs, because save asks for the store again and must find it loaded
    // instead of loading it a second time.
    if (!s_dic) {
        bool rebuilt = false;
        s_dic = load(rebuilt);
        s_dic->retain();
        // The damaged file is out of the way: the next run reads the rebuilt one.
        if (rebuilt) save();
    }
    return s_dic;
}

void PhotosLocationHander::purgeSharedDic() {
    // Writes still going are filed first, while their result can still reach the store and its
    // file.
    PhotoKeeps::finishAll();
    if (s_dic) s_dic->release();
    s_dic = nullptr;
    // The next load decides afresh whether the file may be written.
    s_readOnly = false;
}

// Gives 0 for a missing key, an empty place and an unusable value alike, so callers need only one
// test. "11" gives 11; "12" is logged and read as 0.
int PhotosLocationHander::readNumber(const std::string& key) {
    const std::string text = sharePhotosLocationDic()->valueForKey(key);
    if (text.empty()) return 0;
    int n = 0;
    if (parseInt(text, n) && (n == 0 || isPhotoNumber(n))) return n;
    stage::log("PhotosLocationHander: %s holds \"%s\", not a photo number; ignored", key.c_str(),
               text.c_str());
    return 0;
}

// Changes memory only; the caller has to save.
void PhotosLocationHander::writeNumber(const std::string& key, int n) {
    sharePhotosLocationDic()->setObject(stage::String::create(std::to_string(n)), key);
}

// With anyKey, a number under any key of the dictionary counts, even one that is neither a slot
// nor a frame. Without it, only the eleven real places count.
bool PhotosLocationHander::isTaken(int n, bool anyKey) {
    if (!anyKey) {
        for (const std::string& key : placeKeys())
            if (readNumber(key) == n) return true;
        return false;
    }
    stage::Dictionary* dic = sharePhotosLocationDic();
    for (const std::string& key : dic->allKeys()) {
        int value = 0;
        if (parseInt(dic->valueForKey(key), value) && value == n) return true;
    }
    return false;
}

// Moves each filled slot down to the next free place, keeping the order: 3, 0, 5, 0, 0, 0 becomes
// 3, 5, 0, 0, 0, 0. Since j never passes i, no slot is overwritten before it has been read.
void PhotosLocationHander::reSortWaitArea() {
    int j = 1;
    for (int i = 1; i <= kWaitSlots; ++i) {
        const int n = readNumber(waitKey(i));
        if (n == 0) continue;
        if (i != j) {
            writeNumber(waitKey(j), n);
            writeNumber(waitKey(i), 0);
        }
        ++j;
    }
}

// Reserves nothing: the number counts as taken only once addWaitIdx files it. The packing done
// first puts the oldest waiting picture in slot 1.
int PhotosLocationHander::getPhotoWaitAbleIdx() {
    reSortWaitArea();
    for (int n = 1; n <= kMaxPhotos; ++n)
        if (!isTaken(n, true)) return n;
    // Six slots and five frames match the eleven numbers, so without stray keys this is reached
    // only when every place is full. The caller then writes over the oldest waiting picture's
    // file.
    const int oldest = readNumber(waitKey(1));
    if (oldest != 0) return oldest;
    // Every number looks taken, yet nothing waits: stray keys of a damaged
    // store hold them. A number that no slot or frame holds is free in truth.
    for (int n = 1; n <= kMaxPhotos; ++n) {
        // Nothing waits at this point, so the frames hold at most five of the eleven numbers.
        if (isTaken(n, false)) continue;
        stage::log("PhotosLocationHander: stray keys hold every photo number; using %d", n);
        return n;
    }
    stage::log("PhotosLocationHander: no photo number is free and none is waiting");
    return 0;
}

// Only builds the path; the file need not exist, as when a new picture is about to be written
// there.
std::string PhotosLocationHander::getPhotoNameWithAbleIdx(int n) {
    if (!isPhotoNumber(n)) {
        stage::log("PhotosLocationHander: photo number %d is outside 1 to %d", n, kMaxPhotos);
        return "";
    }
    return stage::FileUtils::getInstance()->getWritablePath() + "location_photo_" +
           std::to_string(n) + ".jpg";
}

// Expects the file of n to be complete already. Refiling a waiting number moves it to the end:
// with 4, 5, 6, 7, 8, 9 waiting, filing 4 gives 5, 6, 7, 8, 9, 4.
bool PhotosLocationHander::addWaitIdx(int n) {
    if (!isPhotoNumber(n)) {
        stage::log("PhotosLocationHander: refusing to file photo number %d (outside 1 to %d)", n,
                   kMaxPhotos);
        return false;
    }
    // The file of n now holds the new picture: no other place may show it, and
    // the newest picture goes after every one still waiting.
    for (const std::string& key : placeKeys())
        if (readNumber(key) == n) writeNumber(key, 0);
    // Closes the gaps, so the first empty slot found below lies behind every waiting picture and
    // not between older ones.
    reSortWaitArea();
    for (int slot = 1; slot <= kWaitSlots; ++slot) {
        if (readNumber(waitKey(slot)) != 0) continue;
        writeNumber(waitKey(slot), n);
        save();
        return true;
    }
    // All six slots hold other pictures: each moves down one and slot 1 falls out. Filing 7 over 1
    // to 6 leaves 2 to 7; the file of 1 stays on disk.
    for (int slot = 1; slot < kWaitSlots; ++slot)
        writeNumber(waitKey(slot), readNumber(waitKey(slot + 1)));
    writeNumber(waitKey(kWaitSlots), n);
    save();
    return true;
}

std::string PhotosLocationHander::getPhotoNameWithWaitIdx(int slot) {
    return getPhotoName(kWaitFormat, slot);
}

std::string PhotosLocationHander::getPhotoNameWithFrameIdx(int frame) {
    return getPhotoName(kFrameFormat, frame);
}

// A null or unknown format, or an index outside its range, matches no place and yields an empty
// path.
std::string PhotosLocationHander::getPhotoName(const char* format, int i) {
    const std::string f = format ? format : "";
    std::string key;
    if (f == kWaitFormat && i >= 1 && i <= kWaitSlots)
        key = waitKey(i);
    else if (f == kFrameFormat && i >= 1 && i <= kFrames)
        key = frameKey(i);
    if (key.empty()) {
        stage::log("PhotosLocationHander: no place \"%s\" %d; ignored", f.c_str(), i);
        return "";
    }
    const int n = readNumber(key);
    if (n == 0) return "";
    std::string path = getPhotoNameWithAbleIdx(n);
    // A missing file hides the picture from the caller only. The store keeps the number, which
    // still counts as taken.
    return stage::FileUtils::getInstance()->isFileExist(path) ? path : "";
}

// The slot is left empty and the others are not packed, so slot numbers a caller already holds
// stay valid.
void PhotosLocationHander::moveWaitToFrame(int slot, int frame) {
    if (slot < 1 || slot > kWaitSlots || frame < 1 || frame > kFrames) {
        stage::log("PhotosLocationHander: no waiting slot %d or frame %d; nothing moved", slot,
                   frame);
        return;
    }
    const int n = readNumber(waitKey(slot));
    if (n == 0) {
        // Hanging nothing would take the frame's picture down for good.
        stage::log("PhotosLocationHander: waiting slot %d is empty; frame %d kept", slot, frame);
        return;
    }
    // Replaces whatever number the frame held, whose file stays on disk. Both places change before
    // the one save, so the saved store does not show the picture twice.
    writeNumber(frameKey(frame), n);
    writeNumber(waitKey(slot), 0);
    save();
}

void PhotosLocationHander::save() {
    // Set when a damaged file still lies at the store's path; changes then last only for this run.
    if (s_readOnly) return;
    stage::FileUtils::getInstance()->writeToFile(sharePhotosLocationDic(),
                                                 getPhotosLocationFilePath());
}

// An interrupted save of the store or of a picture leaves its temporary
// beside it; those older than a minute are no save in progress.
void PhotosLocationHander::sweepTemporaries() {
    // Covers every possible picture name, whether or not the store lists it, since an interrupted
    // write was never filed.
    int removed = stage::FileUtils::removeStaleTemporaries(getPhotosLocationFilePath());
    for (int n = 1; n <= kMaxPhotos; ++n)
        removed += stage::FileUtils::removeStaleTemporaries(getPhotoNameWithAbleIdx(n));
    if (removed > 0)
        stage::log("PhotosLocationHander: removed %d temporary file%s of interrupted saves",
                   removed, removed == 1 ? "" : "s");
}

// Always hands back a dictionary. The flag tells the caller that it came from the pictures and
// should be saved.
stage::Dictionary* PhotosLocationHander::load(bool& rebuilt) {
    rebuilt = false;
    sweepTemporaries();
    const std::string path = getPhotosLocationFilePath();
    stage::FileUtils* files = stage::FileUtils::getInstance();
    std::error_code ec;
    // Without a store file the wall starts empty; picture files are consulted only when an
    // existing store is damaged.
    if (!fs::exists(path, ec)) return stage::Dictionary::create();
    bool ok = false;
    const std::string xml = files->getStringFromFile(path, &ok);
    // Stands as the reason when reading fails; a failed parse can replace it with its own.
    std::string why = "it could not be read";
    stage::Dictionary* dic = nullptr;
    if (ok) {
        stage::Ref* root = stage::PlistReader::parse(xml, path, &why);
        dic = dynamic_cast<stage::Dictionary*>(root);
        if (root && !dic) why = "its root is not a dictionary";
    }
    if (dic) {
        validate(dic);
        return dic;
    }
    // Moved out of the way as the settings store does, never written over.
    const std::string aside = files->keepAside(path);
    stage::log("PhotosLocationHander: %s is damaged (%s); %s, rebuilt from the pictures on disk",
               path.c_str(), why.c_str(),
               aside.empty() ? "it could not be moved aside and is left as it is"
                             : ("kept as " + aside).c_str());
    // With no copy set aside, the original is the only one left, so save is blocked before the
    // caller tries it for the rebuilt store.
    s_readOnly = aside.empty();
    rebuilt = true;
    return rebuildFromPictures();
}

// Empties places with unusable or repeated numbers, in memory until the next save. The first place
// in key order wins: if slot 2 and frame 1 both hold 4, the slot keeps it and the frame becomes 0.
void PhotosLocationHander::validate(stage::Dictionary* dic) {
    std::set<int> seen;
    for (const std::string& key : placeKeys()) {
        // A missing key may stay missing, as readNumber takes it for empty.
        if (!dic->objectForKey(key)) continue;
        const std::string text = dic->valueForKey(key);
        int n = 0;
        const bool number = parseInt(text, n) && (n == 0 || isPhotoNumber(n));
        // Zero is let through before the set is asked, so any number of places can be empty.
        if (number && (n == 0 || seen.insert(n).second)) continue;
        stage::log(number ? "PhotosLocationHander: %s holds photo %s, already shown elsewhere; "
                            "ignored"
                          : "PhotosLocationHander: %s holds \"%s\", not a photo number; ignored",
                   key.c_str(), text.c_str());
        dic->setObject(stage::String::create("0"), key);
    }
}

// Guesses the places from file times alone, as the order of writing is all that the pictures
// themselves still tell.
stage::Dictionary* PhotosLocationHander::rebuildFromPictures() {
    struct Picture {
        fs::file_time_type written;
        int n;
    };
    std::vector<Picture> pictures;
    for (int n = 1; n <= kMaxPhotos; ++n) {
        std::error_code ec;
        const fs::path file = getPhotoNameWithAbleIdx(n);
        if (!fs::is_regular_file(file, ec)) continue;
        const fs::file_time_type written = fs::last_write_time(file, ec);
        // A file whose time cannot be read counts as the oldest, so it is still given a place.
        pictures.push_back({ec ? fs::file_time_type::min() : written, n});
    }
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        // Equal times fall back to the photo number, which keeps the result the same from run to
        // run.
        return a.written != b.written ? a.written < b.written : a.n < b.n;
    });
    // The newest six wait, oldest first as if filed in that order; older ones
    // were the likeliest to have been hung, so they fill the frames.
    stage::Dictionary* dic = stage::Dictionary::create();
    // With eight pictures, six wait and the two oldest hang in frames 1 and 2; with four, all
    // wait. At most 11 - 6 = 5 are hung, which just fits the frames.
    const size_t waiting = std::min<size_t>(pictures.size(), kWaitSlots);
    const size_t hung = pictures.size() - waiting;
    for (size_t i = 0; i < hung; ++i)
        dic->setObject(stage::String::create(std::to_string(pictures[i].n)),
                       frameKey(static_cast<int>(i) + 1));
    for (size_t i = 0; i < waiting; ++i)
        dic->setObject(stage::String::create(std::to_string(pictures[hung + i].n)),
                       waitKey(static_cast<int>(i) + 1));
    // Places left over get an explicit 0, so the rebuilt store names all eleven.
    for (const std::string& key : placeKeys())
        if (!dic->objectForKey(key)) dic->setObject(stage::String::create("0"), key);
    return dic;
}
