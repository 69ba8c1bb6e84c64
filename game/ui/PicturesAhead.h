#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace stage {
class Texture2D;
}

// Asks for the pictures of a dialog a layer may open (the share menu, the
// result card, the level select) while the layer idles, so that the frame of
// the tap that opens it reads, decodes and uploads none of them. Added to the
// layer as a child that draws nothing: some frames after it enters it reads a
// few files a frame, their rows decode on the worker pool, and each is
// uploaded in a later frame, within a budget, without waiting for a decode.
// The textures are held while the layer lives, so that the cache's purges
// keep them; they go with it.
class PicturesAhead : public stage::Node {
public:
    // Frames after entering before the first file is read: the layer's own
    // entrance (the curtain rising, its first frames) goes first.
    static constexpr int kWaitFrames = 30;
    static constexpr int kFilesPerFrame = 2;
    static constexpr int64_t kTexelsPerFrame = 512 * 1024;

    static PicturesAhead* create(std::vector<std::string> files);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // Whether every picture has been asked for and is uploaded (or missing).
    bool isDone() const { return asked_ == files_.size() && uploading_.empty(); }

private:
    std::vector<std::string> files_;
    size_t asked_ = 0;
    int wait_ = kWaitFrames;
    std::vector<stage::RefPtr<stage::Texture2D>> held_;
    std::vector<stage::Texture2D*> uploading_;  // held, not yet uploaded
};
