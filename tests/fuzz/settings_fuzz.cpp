// The settings store read from any file: it loads, a value set is saved and
// read back after a restart, and a file it could not read is kept aside.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "StoreFolder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StoreFolder folder;
    folder.reset("UserDefault.xml", data, size);
    stage::UserDefault::destroyInstance();
    stage::UserDefault* store = stage::UserDefault::getInstance();
    (void)store->getIntegerForKey("LanguageType", -1);
    (void)store->getStringForKey("name");
    (void)store->getBoolForKey("isBGMusicMute");
    (void)store->getDoubleForKey("d");
    store->setIntegerForKey("fuzz-key", 42);
    if (!store->flush()) std::abort();
    stage::UserDefault::destroyInstance();
    if (stage::UserDefault::getInstance()->getIntegerForKey("fuzz-key") != 42) std::abort();
    stage::UserDefault::destroyInstance();
    stage::AutoreleasePool::current().clear();
    return 0;
}
