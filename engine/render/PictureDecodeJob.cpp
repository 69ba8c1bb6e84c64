#include "engine/render/PictureDecodeJob.h"

#include <utility>

#include "engine/render/Texture2D.h"

namespace stage {

PictureDecodeJob::PictureDecodeJob(std::string path, std::vector<unsigned char> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {}

void PictureDecodeJob::run() {
    ok_ = image_.decode(bytes_.data(), bytes_.size(), why_);
    std::vector<unsigned char>().swap(bytes_);
    if (!ok_) return;
    if (image_.hasAlpha()) {
        mask_ = Texture2D::alphaMaskOf(image_.getData(), image_.getWidth(), image_.getHeight());
        image_.premultiplyAlpha();
    }
    bounds_ = Texture2D::boundsOf(mask_, image_.getWidth(), image_.getHeight());
    rows_ = Texture2D::rowSpansOf(mask_, image_.getWidth(), image_.getHeight());
}

}  // namespace stage
