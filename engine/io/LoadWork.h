#pragma once

#include <cstdint>

namespace stage {

// What the game's thread did towards showing pictures since it last asked,
// counted so that a long frame can be told from a busy machine: files read,
// background jobs it ran itself or waited for, textures uploaded. A host asks
// once a frame (take()) and logs the figures beside the frame's time.
struct LoadWork {
    int64_t filesRead = 0;
    int64_t ranHere = 0;    // jobs no worker had reached, run by the thread that needed them
    int64_t waitedFor = 0;  // jobs that thread waited for a worker to finish
    int64_t uploads = 0;
    int64_t uploadedTexels = 0;

    static void countFileRead();
    static void countRanHere();
    static void countWaitedFor();
    static void countUpload(int64_t texels);
    // The figures since the last take(), which starts them again from zero.
    static LoadWork take();
};

}  // namespace stage
