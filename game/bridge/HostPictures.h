#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Singleton.h"

namespace stage {
class Image;
class PictureWriteJob;
}  // namespace stage

// Pictures handed to the host as files (its share sheet, its camera). Each is
// encoded and written on the worker pool, and the host is told of it on the
// frame after the one that drew it, once the file is whole: the frame of the
// tap pays for neither the encoding nor the disk, and the host never opens
// half a file. That frame waits for whatever is left of the write, so every
// run tells the host at the same frame.
class HostPictures : public stage::Singleton<HostPictures> {
public:
    using Ready = std::function<void(const std::string& path)>;

    // Starts writing the pixels to `path` (PNG or JPEG by its extension);
    // `ready` runs once the file is whole. A write that fails is logged and
    // runs nothing. False when the write cannot start.
    bool start(const stage::Image& pixels, const std::string& path, Ready ready);
    // Hands over the writes begun before this frame; once a frame while any is going.
    void handDue();
    bool isWriting() const { return !writes_.empty(); }

private:
    friend class stage::Singleton<HostPictures>;
    HostPictures() = default;
    // Waits for the writes still going and tells no one: the game is ending.
    ~HostPictures();

    struct Write {
        std::shared_ptr<stage::PictureWriteJob> job;
        Ready ready;
        unsigned long frame = 0;  // the frame that began it
    };
    std::vector<Write> writes_;
};
