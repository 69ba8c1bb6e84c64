/*
 * Maps keys to textures and hands out plain pointers: a caller that keeps one must retain it,
 * since a count of 1 marks a texture as unused. Lookups try the key as given, then the path it
 * resolves to. Adding a file only starts its decode; uploadDecoded, called repeatedly, turns
 * finished decodes into GL textures within a texel budget.
 */
#include "engine/render/TextureCache.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/Texture2D.h"

namespace stage {

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& name) const {
    // A key already in use wins over the file search, so textures added under a made-up name are
    // found. A name that resolves to nothing comes back unchanged.
    if (textures_.count(name)) return name;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string key = keyFor(file);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    // A key that is not an absolute path means that keyFor found no file.
    if (key.empty() || key[0] != '/') {
        log("TextureCache: cannot find \"%s\"", file.c_str());
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (!Image::readFile(key, bytes)) return nullptr;  // it has said why, once
    // Only the header now: the rows decode on the worker pool while the
    // caller goes on building, and are waited for where they are first needed.
    Image::Header header;
    std::string why;
    if (!Image::readHeader(bytes.data(), bytes.size(), header, why)) {
        Image::logUndecodable(key, why);
        return nullptr;
    }
    auto* tex = new Texture2D();
    bool ok = tex->initWithFileBytes(key, std::move(bytes), header.width, header.height);
    if (ok) textures_[key] = RefPtr<Texture2D>(tex);
    // The map's reference keeps the texture alive from here; after a failed init there is none,
    // and this frees it.
    tex->release();
    return ok ? tex : nullptr;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto* tex = new Texture2D();
    bool ok = tex->initWithImage(image);
    if (ok) textures_[key] = RefPtr<Texture2D>(tex);
    tex->release();
    return ok ? tex : nullptr;
}

bool TextureCache::uploadDecoded(int64_t texels) {
    // Without worker threads nothing decodes meanwhile: the pictures are
    // decoded here, within the same budget.
    const bool decodeHere = WorkerPool::getInstance()->getThreadCount() == 0;
    int64_t done = 0;
    bool waiting = false;
    for (auto& [key, texture] : textures_) {
        if (texture->isLoaded()) continue;
        // The budget is checked before an upload, not after, so it can be overshot: with 1000
        // texels and three finished pictures of 900, two go up (1800) and the third waits for the
        // next call.
        if (done >= texels) return true;
        const int64_t uploaded = texture->uploadIfDecoded(decodeHere);
        done += uploaded;
        // A finished picture counts at least one texel, so 0 means that its decode is still
        // running.
        waiting |= uploaded == 0;
    }
    return waiting;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeTextureForKeyIfUnused(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    // A count of 1 is the cache's own reference.
    if (it != textures_.end() && it->second->getReferenceCount() == 1) textures_.erase(it);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The pointer is only compared, so null or a texture that is not cached matches nothing.
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeUnusedTextures() {
    dropUnused();
    purgeAtFrameEnd_ = true;
}

void TextureCache::frameEnded() {
    if (!purgeAtFrameEnd_) return;
    // Cleared before the pass, so a request brings one later pass and not one every frame.
    purgeAtFrameEnd_ = false;
    dropUnused();
}

void TextureCache::dropUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

size_t TextureCache::texelBytes() const {
    size_t bytes = 0;
    // Textures still decoding count in full, as their size is known from the start: 512x256 adds
    // 524288 bytes.
    for (const auto& entry : textures_)
        bytes +=
            static_cast<size_t>(entry.second->getPixelsWide()) * entry.second->getPixelsHigh() * 4;
    return bytes;
}

size_t TextureCache::alphaMaskBytes() const {
    size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->alphaMaskBytes();
    return bytes;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    purgeAtFrameEnd_ = false;
}

}  // namespace stage
