#pragma once

#include <string>

namespace stage {
class Image;
}

namespace salon_host {

// The desktop's camera: where a phone would film the child with the styled
// princess over the camera's picture, it puts the picture the game hands over
// onto a photo backdrop (a photo of the user's choice, or a photo-booth
// backdrop drawn here), and writes the photo (PNG or JPEG by its name).
class CameraComposer {
public:
    // `backdropPath` empty: the drawn backdrop.
    explicit CameraComposer(std::string backdropPath = {}) : backdrop_(std::move(backdropPath)) {}

    // The picture, scaled to fit nine tenths of the photo and standing on its
    // lower edge, over the backdrop; false with the reason when a picture
    // cannot be read or the photo cannot be written.
    bool compose(const std::string& picturePath, const std::string& outPath,
                 std::string& error) const;

    // The photo's size: the backdrop photo's, at most 1600 pixels each way
    // (larger ones are scaled down), or 768 x 1024 for the drawn one.
    static constexpr int kMaxSide = 1600;

private:
    bool loadBackdrop(stage::Image& out, std::string& error) const;

    std::string backdrop_;
};

}  // namespace salon_host
