#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

namespace stage {

class Image;
class Texture2D;

// Textures by key. A picture file is keyed by its full path (so a bare name
// and its full path give the same texture); a texture made from an image is
// keyed by the name it was added under. The cache holds one reference to each.
class TextureCache : public Singleton<TextureCache> {
public:
    // The cached texture, or a new one for the file; null (one log line)
    // when the file is missing or its header undecodable. Only the header is
    // read at once: the rows decode in the background until first needed
    // (Texture2D).
    Texture2D* addImage(const std::string& file);
    // Uploads the image under `key` (replacing the texture that key had).
    Texture2D* addImage(Image* image, const std::string& key);
    // Null when nothing is cached under the key (a name or a full path).
    Texture2D* textureForKey(const std::string& key) const;

    // Uploads textures whose pictures have finished decoding in the
    // background, until about `texels` are uploaded (at least one texture
    // when any is ready), so that their first draw waits for nothing. Waits
    // for no decode (without worker threads, decodes within the budget).
    // True while some picture is still to upload.
    bool uploadDecoded(int64_t texels);

    void removeTextureForKey(const std::string& key);
    // The same, only when no one but the cache holds that texture: a picture
    // its user lets go of for a while, which another may still show.
    void removeTextureForKeyIfUnused(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops every texture no one but the cache holds, now and once more when
    // the frame ends. Screens ask for this as they go, often from their own
    // destructor, while their children (and so their pictures) still hold
    // their textures: a node's children are let go only after the destructor
    // body of its own class has run. The second pass frees those.
    void removeUnusedTextures();
    // The Director calls this after each frame, once the autorelease pool is
    // drained: the second pass asked for above, if any.
    void frameEnded();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // The texels the cached textures hold, 4 bytes each.
    size_t texelBytes() const;
    // What their alpha masks hold.
    size_t alphaMaskBytes() const;

private:
    friend class Singleton<TextureCache>;
    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& name) const;
    void dropUnused();
    std::map<std::string, RefPtr<Texture2D>> textures_;
    bool purgeAtFrameEnd_ = false;
};

}  // namespace stage
