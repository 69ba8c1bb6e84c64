// An emitter's property list: its settings, and the picture it may carry
// inside (base64 of gzip or zlib data of a PNG or JPEG).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleTexture.h"
#include "engine/io/Image.h"
#include "engine/io/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto* dict = dynamic_cast<stage::Dictionary*>(stage::PlistReader::parse(xml, "fuzz", &why));
    if (dict) {
        stage::ParticleConfig config = stage::ParticleConfig::fromDictionary(*dict);
        std::vector<unsigned char> packed, picture;
        if (stage::decodeBase64(config.textureImageData, packed) &&
            stage::inflateData(packed, picture)) {
            stage::Image* image = new stage::Image();
            image->decode(picture.data(), picture.size(), why);
            image->release();
        }
    }
    stage::AutoreleasePool::current().clear();
    return 0;
}
