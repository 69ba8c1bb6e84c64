// The PNG and JPEG readers: the header alone, then the whole picture, which
// must agree with the header on its size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    stage::Image::Header header;
    const bool hasHeader = stage::Image::readHeader(data, size, header, why);
    stage::Image* image = new stage::Image();
    if (image->decode(data, size, why)) {
        if (!hasHeader || header.width != image->getWidth() ||
            header.height != image->getHeight() ||
            image->getDataLen() != static_cast<size_t>(image->getWidth()) * image->getHeight() * 4)
            std::abort();
    }
    image->release();
    return 0;
}
