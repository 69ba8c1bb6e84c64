#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/AlphaMask.h"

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
    // The texels' alpha (opaque when every texel is), with the drawn bounds
    // and rows the renderer reads.
    AlphaMask takeAlphaMask() { return std::move(mask_); }

protected:
    void run() override;

private:
    std::string path_;
    std::vector<unsigned char> bytes_;
    Image image_;
    AlphaMask mask_;
    std::string why_;
    bool ok_ = false;
};

}  // namespace stage
