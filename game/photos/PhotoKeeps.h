#pragma once

#include <memory>

namespace stage {
class Image;
class PictureWriteJob;
}  // namespace stage

// Pictures kept for the photo wall while their files are encoded and written
// off the game's thread. A photo number is filed in the store
// (PhotosLocationHander) only once its file is whole, so a run killed
// mid-write leaves the store naming what it named before; the stray temporary
// is swept at the next start. A write is filed on the frame after the one that
// began it, waiting there for whatever is left of it, so the frame that asked
// pays for neither the encoding nor the disk, and the keep lands at the same
// frame in every run. Whatever reads the store first files every write still
// going (PhotosLocationHander does), so no reader sees a keep half done.
class PhotoKeeps {
public:
    // Starts writing the pixels as photo n's file. False (logged) when the
    // write cannot start.
    static bool start(const stage::Image& pixels, int n);
    // Files the writes begun before this frame; once a frame while any is going.
    static void fileDue();
    // Waits for every write still going and files it.
    static void finishAll();
    static bool isWriting();
};
