/*
 * Produces an emitter's texture by trying the texture cache, then a picture file, then the data
 * embedded in the config. Embedded data passes through base64 decoding, inflation where it is
 * compressed, and picture decoding, and then goes to the cache under a key built from the property
 * list's path and the texture name. A source that fails yields null, which lets the loader go on
 * to the next.
 */
#include "engine/fx/ParticleTexture.h"

#include <zlib.h>

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"

namespace stage {

bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else if (ch == '=') {
            padding = true;
            continue;
        } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t')
            continue;
        else
            return false;
        if (padding) return false;  // data after padding
        // At most 12 bits are pending, so older ones may shift out of acc. For the text TW, 19 and
        // 22 make 1238, and 1238 >> 4 gives the byte 77 with 4 bits left over. Bits short of a
        // byte at the end are dropped.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
        }
    }
    return true;
}

bool inflateData(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                 size_t maxSize) {
    out.clear();
    if (in.empty()) return false;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc;
    do {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Truncated input ends here: with nothing left to read, inflate reports a buffer error
        // instead of progress.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked per chunk, so out passes the limit by one chunk at most. The error code makes
        // the result false even if the stream ended in this very chunk.
        if (out.size() > maxSize) {
            rc = Z_DATA_ERROR;
            break;
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Texture2D* textureFromFile(const std::string& name, const std::string& plistPath) {
    auto* files = FileUtils::getInstance();
    std::string beside = directoryOf(plistPath) + name;
    // A property list path without a directory goes straight to the search paths.
    if (!directoryOf(plistPath).empty() && files->isFileExist(beside))
        return TextureCache::getInstance()->addImage(beside);
    if (files->fullPathForFilename(name).empty()) return nullptr;
    return TextureCache::getInstance()->addImage(name);
}

Texture2D* textureFromData(const ParticleConfig& config, const std::string& plistPath) {
    std::vector<unsigned char> packed, bytes;
    if (!decodeBase64(config.textureImageData, packed) || packed.empty()) return nullptr;
    if (!inflateData(packed, bytes)) {
        if (Image::detectFormat(packed.data(), packed.size()) == Image::Format::Unknown) {
            log("ParticleSystem: embedded texture of %s is neither compressed nor a picture",
                plistPath.c_str());
            return nullptr;
        }
        bytes = packed;  // some tools store the picture as is
    }
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size())) return nullptr;
    // Must be built exactly as in loadParticleTexture, whose lookup by name then finds the picture
    // without decoding it again. The path keeps equal texture names in different property lists
    // apart.
    std::string key = plistPath + "#" + config.textureFileName;
    return TextureCache::getInstance()->addImage(&image, key);
}

}  // namespace

Texture2D* loadParticleTexture(const ParticleConfig& config, const std::string& plistPath) {
    Texture2D* tex = nullptr;
    if (!config.textureFileName.empty()) {
        std::string key = plistPath + "#" + config.textureFileName;
        tex = TextureCache::getInstance()->textureForKey(key);
        if (!tex) tex = textureFromFile(config.textureFileName, plistPath);
    }
    if (!tex && !config.textureImageData.empty()) tex = textureFromData(config, plistPath);
    if (!tex)
        log("ParticleSystem: no texture for %s (\"%s\"); drawing plain quads", plistPath.c_str(),
            config.textureFileName.c_str());
    return tex;
}

}  // namespace stage
