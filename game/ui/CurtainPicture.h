#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

namespace stage {
class Texture2D;
}

// The curtain's picture, kept from its first use to the game's end: every
// change of layer draws the same full-screen picture, and reading, decoding
// and uploading it again at each one cost the frame the curtain starts to
// fall. One texture of the visible size (768 x 1152, about 3.5 MB of texels) is
// kept; the cache's purges pass it over because this holds it.
class CurtainPicture : public stage::Singleton<CurtainPicture> {
public:
    static constexpr const char* kFile = "lola_bg.jpg";

    // Asks for the picture ahead of the first change: its rows decode on the
    // worker pool, and it is uploaded in the first frame after they are done.
    void prepare();
    // Holds the cached picture (asking for it if need be); false when the
    // file is missing or cannot be decoded.
    bool keep();

private:
    friend class stage::Singleton<CurtainPicture>;
    CurtainPicture() = default;
    ~CurtainPicture();
    void uploadWhenDecoded();

    stage::RefPtr<stage::Texture2D> texture_;
    bool uploading_ = false;  // a frame's tick asks for the upload
};
