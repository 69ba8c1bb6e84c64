#pragma once

#include <string>
#include <vector>

namespace stage {

class Texture2D;
struct ParticleConfig;

// Decodes base64 text (whitespace ignored); false on any other character.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);
// Inflates gzip or zlib data; false when it is neither, is truncated, or
// would grow past maxSize (an embedded picture is small; a huge one is bad data).
constexpr size_t kMaxInflatedSize = 32u << 20;
bool inflateData(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                 size_t maxSize = kMaxInflatedSize);

// The texture of an emitter: the file named in the config (looked up beside
// the property list, then through the search paths), else the embedded data.
// Null with one log line when neither gives a picture.
Texture2D* loadParticleTexture(const ParticleConfig& config, const std::string& plistPath);

}  // namespace stage
