#pragma once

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

    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops every texture no one but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    friend class Singleton<TextureCache>;
    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& name) const;
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace stage
