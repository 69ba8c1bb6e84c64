// The property-list reader, and what it reads written and read again: the
// second reading must give the same text when written once more.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string why;
    stage::Ref* root = stage::PlistReader::parse(xml, "fuzz", &why);
    std::string once, twice;
    if (root && stage::PlistWriter::toXml(root, once)) {
        stage::Ref* again = stage::PlistReader::parse(once, "fuzz again", &why);
        if (!again || !stage::PlistWriter::toXml(again, twice) || twice != once) std::abort();
    }
    stage::AutoreleasePool::current().clear();
    return 0;
}
