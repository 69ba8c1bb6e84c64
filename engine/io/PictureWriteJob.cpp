#include "engine/io/PictureWriteJob.h"

#include <utility>
#include <vector>

namespace stage {

PictureWriteJob::PictureWriteJob(const Image& pixels, std::string path, Image::WriteOptions options)
    : path_(std::move(path)), options_(options) {
    const int w = pixels.getWidth();
    const int h = pixels.getHeight();
    std::vector<unsigned char> rgba(pixels.getData(), pixels.getData() + pixels.getDataLen());
    if (w > 0 && h > 0 &&
        image_.initWithRawData(std::move(rgba), w, h, pixels.isPremultipliedAlpha()))
        image_.setHasAlpha(pixels.hasAlpha());
}

void PictureWriteJob::run() {
    // PNG holds straight alpha (as RenderTexture::saveToFile writes it), so a
    // premultiplied read-back is divided back first; JPEG keeps the colours as
    // composed over black.
    if (Image::formatForPath(path_) == Image::Format::Png) image_.unpremultiplyAlpha();
    // Image::saveToFile says why it failed, one line, naming the file.
    ok_ = image_.getDataLen() > 0 && image_.saveToFile(path_, options_);
}

}  // namespace stage
