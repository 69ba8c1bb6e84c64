#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/Texture2D.h"

namespace stage {

// A picture file's rows decoded off the main thread into what a texture
// uploads: premultiplied pixels and the alpha mask hit tests read. The bytes
// were read when the texture was asked for, so a file written over later
// cannot change the picture, however late the decode runs.
class PictureDecodeJob : public WorkerPool::Job {
public:
    PictureDecodeJob(std::string path, std::vector<unsigned char> bytes);

    // After finish(): whether the rows decoded, and if not, why.
    bool succeeded() const { return ok_; }
    const std::string& getPath() const { return path_; }
    const std::string& getFailure() const { return why_; }
    // Premultiplied RGBA rows, top first.
    const Image& getImage() const { return image_; }
    // The texels' alpha, empty when every one is opaque.
    std::vector<uint8_t> takeAlphaMask() { return std::move(mask_); }
    // The box around the texels above alpha 0 (the texture's drawn bounds).
    const Texture2D::TexelBox& getDrawnBounds() const { return bounds_; }
    std::vector<Texture2D::RowSpan> takeRowSpans() { return std::move(rows_); }

protected:
    void run() override;

private:
    std::string path_;
    std::vector<unsigned char> bytes_;
    Image image_;
    std::vector<uint8_t> mask_;
    Texture2D::TexelBox bounds_;
    std::vector<Texture2D::RowSpan> rows_;
    std::string why_;
    bool ok_ = false;
};

}  // namespace stage
