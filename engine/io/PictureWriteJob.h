#pragma once

#include <string>

#include "engine/io/Image.h"
#include "engine/io/WorkerPool.h"

namespace stage {

// A picture encoded and written to its file off the main thread, the way
// Image::saveToFile writes it (through a temporary renamed over the target).
// The job keeps a copy of the pixels, so nothing the main thread does to the
// image afterwards can reach the file. Premultiplied pixels go into a PNG
// with straight alpha, so the file loads as the same picture.
class PictureWriteJob : public WorkerPool::Job {
public:
    PictureWriteJob(const Image& pixels, std::string path,
                    Image::WriteOptions options = Image::WriteOptions{});

    const std::string& getPath() const { return path_; }
    // After finish(): whether the whole file is in place.
    bool succeeded() const { return ok_; }

protected:
    void run() override;

private:
    Image image_;
    std::string path_;
    Image::WriteOptions options_;
    bool ok_ = false;
};

}  // namespace stage
