// The photo wall's store read from any file: every place it reports is a
// picture name or empty, a new number is 1 to 11, and filing it works.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StoreFolder.h"
#include "engine/base/AutoreleasePool.h"
#include "game/photos/PhotosLocationHander.h"

using Store = PhotosLocationHander;

namespace {

void checkName(const std::string& name) {
    if (!name.empty() && name.find("location_photo_") == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StoreFolder folder;
    folder.reset("photosLocation.plist", data, size);
    Store::purgeSharedDic();
    Store::sharePhotosLocationDic();
    for (int slot = 1; slot <= Store::kWaitSlots; ++slot)
        checkName(Store::getPhotoNameWithWaitIdx(slot));
    for (int frame = 1; frame <= Store::kFrames; ++frame)
        checkName(Store::getPhotoNameWithFrameIdx(frame));
    const int n = Store::getPhotoWaitAbleIdx();
    if (n < 1 || n > Store::kMaxPhotos || !Store::addWaitIdx(n)) std::abort();
    Store::moveWaitToFrame(1, 1 + static_cast<int>(size % Store::kFrames));
    Store::purgeSharedDic();
    stage::AutoreleasePool::current().clear();
    return 0;
}
