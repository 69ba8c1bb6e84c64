#pragma once

#include <string>
#include <utility>
#include <vector>

namespace stage {
class Image;
}

namespace salon_host {

// A screenshot on its way to disk: an opaque frame of width * height RGBA
// pixels and every path it is to be written to.
class ShotFile {
public:
    ShotFile(std::vector<unsigned char>&& rgba, int width, int height,
             std::vector<std::string> paths)
        : rgba_(std::move(rgba)), width_(width), height_(height), paths_(std::move(paths)) {}
    // A copy of a frame read back (the view keeps its image).
    ShotFile(const stage::Image& frame, std::vector<std::string> paths);

    // Encodes the frame once and writes it to every path, each logged; false
    // if any could not be written. Gives its pixels up.
    bool save();

private:
    std::vector<unsigned char> rgba_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::string> paths_;
};

}  // namespace salon_host
