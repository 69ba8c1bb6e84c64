#pragma once

#include <string>

namespace stage {
class Dictionary;
}

// Where each kept picture of the photo wall is: six waiting slots and five
// frames, each holding a photo number 1 to 11 (0 is empty). The pictures are
// "location_photo_%i.jpg" in the writable folder; the store is
// "photosLocation.plist" beside them, loaded once and kept for the run.
//
// Paths come back as strings; an empty string is "no picture".
class PhotosLocationHander {
public:
    static constexpr int kMaxPhotos = 11;
    static constexpr int kWaitSlots = 6;
    static constexpr int kFrames = 5;

    static std::string getPhotosLocationFilePath();
    // The store, loaded on first use (a damaged file is kept aside and the
    // store rebuilt from the pictures on disk).
    static stage::Dictionary* sharePhotosLocationDic();

    // A photo number for a new picture: the lowest free one, else the oldest
    // waiting picture's. 0 (logged) when none can be given.
    static int getPhotoWaitAbleIdx();
    static std::string getPhotoNameWithAbleIdx(int n);
    // Files n as the newest waiting picture (dropping the oldest when all six
    // are full) and saves. False (logged) for a number outside 1 to 11.
    static bool addWaitIdx(int n);
    static std::string getPhotoNameWithWaitIdx(int slot);
    static std::string getPhotoNameWithFrameIdx(int frame);
    // The picture under "photo_wait_%i" or "photo_frame_%i" for i, when its
    // file exists.
    static std::string getPhotoName(const char* format, int i);
    // Hangs the picture of a waiting slot in a frame and saves.
    static void moveWaitToFrame(int slot, int frame);
    // Packs the waiting slots to 1..k in filing order (in memory only).
    static void reSortWaitArea();

    // Forgets the loaded store, so the next call reads the file again (tests).
    static void purgeSharedDic();

private:
    static int readNumber(const std::string& key);
    static void writeNumber(const std::string& key, int n);
    static bool isTaken(int n, bool anyKey);
    static void save();
    static void sweepTemporaries();
    static stage::Dictionary* load(bool& rebuilt);
    static void validate(stage::Dictionary* dic);
    static stage::Dictionary* rebuildFromPictures();

    static stage::Dictionary* s_dic;  // retained
};
