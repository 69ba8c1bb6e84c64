/*
 * Copies a frame's pixels on construction, so that save() can write them to each path later
 * without the source image.
 */
#include "host/ShotFile.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace salon_host {

ShotFile::ShotFile(const stage::Image& frame, std::vector<std::string> paths)
    : rgba_(frame.getData(), frame.getData() + frame.getDataLen()),
      width_(frame.getWidth()),
      height_(frame.getHeight()),
      paths_(std::move(paths)) {}

bool ShotFile::save() {
    // On the stack, never autoreleased: the pools belong to the main thread.
    stage::Image img;
    // Gives the pixel buffer away, so save() is good for one call per object.
    const bool made = img.initWithRawData(std::move(rgba_), width_, height_, false);
    img.setHasAlpha(false);
    bool ok = true;
    // A path that fails does not stop the others, but the result is then false.
    for (const std::string& path : paths_) {
        if (made && img.saveToFile(path, stage::Image::screenshotOptions())) {
            stage::log("salon: screenshot %s", path.c_str());
        } else {
            stage::log("salon: cannot write screenshot %s", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace salon_host
