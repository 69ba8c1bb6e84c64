/*
 * Decodes a picture's bytes once, keeping either the failure reason or the pixels with their alpha
 * mask.
 */
#include "engine/render/PictureDecodeJob.h"

#include <utility>

namespace stage {

PictureDecodeJob::PictureDecodeJob(std::string path, std::vector<unsigned char> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {}

void PictureDecodeJob::run() {
    ok_ = image_.decode(bytes_.data(), bytes_.size(), why_);
    // Swapping frees the encoded bytes even after a failed decode; clear() would keep the
    // capacity.
    std::vector<unsigned char>().swap(bytes_);
    if (!ok_) return;
    if (image_.hasAlpha()) {
        mask_ = AlphaMask::ofPixels(image_.getData(), image_.getWidth(), image_.getHeight());
        image_.premultiplyAlpha();
    } else {
        // Without alpha the mask carries only the size, no per-pixel data.
        mask_ = AlphaMask({}, image_.getWidth(), image_.getHeight());
    }
}

}  // namespace stage
