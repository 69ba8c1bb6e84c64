#include "engine/io/UserDefault.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

namespace stage {

namespace {

enum class StoreFile { Absent, Read, Unreadable };

// Tells a first run (nothing there) from a store that exists but cannot be
// read, and says why in `why`.
StoreFile readStore(const std::string& path, std::string& xml, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return StoreFile::Absent;
        why = std::strerror(errno);
        return StoreFile::Unreadable;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "a folder is in its place";
        return StoreFile::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return StoreFile::Unreadable;
    }
    bool ok = false;
    xml = FileUtils::getInstance()->getStringFromFile(path, &ok);
    if (ok) return StoreFile::Read;
    why = std::strerror(errno);
    return StoreFile::Unreadable;
}

// Saves write "<store>.tmp-XXXXXX" and rename it; one interrupted leaves its
// temporary behind. Those older than a minute are no save in progress.
void sweepStaleTemporaries(const std::string& path) {
    const int removed = FileUtils::removeStaleTemporaries(path);
    if (removed > 0)
        log("UserDefault: removed %d temporary file%s of interrupted saves", removed,
            removed == 1 ? "" : "s");
}

}  // namespace

// The store is a property list of typed values; getters convert between types
// so a key written as one type reads sensibly as another.
struct UserDefault::Impl {
    RefPtr<Dictionary> store;
    std::string loadedFrom;
    bool unreadable = false;  // a file is at loadedFrom but could not be read

    // Loads on first use, and again when the writable folder has moved.
    Dictionary* values() {
        std::string path = getFilePath();
        if (store && path == loadedFrom) return store.get();
        loadedFrom = path;
        store = load(path);
        return store.get();
    }

    Dictionary* load(const std::string& path) {
        sweepStaleTemporaries(path);
        unreadable = false;
        std::string xml, why;
        StoreFile file = readStore(path, xml, why);
        if (file == StoreFile::Absent) return Dictionary::create();  // first run
        if (file == StoreFile::Read) {
            why = "not a dictionary";
            Ref* root = PlistReader::parse(xml, path, &why);
            if (auto* d = dynamic_cast<Dictionary*>(root)) return d;
        }
        // It reads as empty and stays as it is until a save moves it aside.
        unreadable = true;
        log("UserDefault: %s cannot be read (%s); starting with empty settings", path.c_str(),
            why.c_str());
        return Dictionary::create();
    }

    // An unreadable store is kept aside, never written over: it may hold the
    // player's settings that a later version or a fixed permission can read.
    bool clearTheWay(const std::string& path) {
        if (!unreadable) return true;
        std::string aside = FileUtils::getInstance()->keepAside(path);
        if (aside.empty() && errno != ENOENT) {
            log("UserDefault: cannot move %s aside (%s); settings not saved", path.c_str(),
                std::strerror(errno));
            return false;
        }
        if (!aside.empty()) log("UserDefault: the unreadable store is kept as %s", aside.c_str());
        unreadable = false;
        return true;
    }

    Ref* find(const char* key) { return key ? values()->objectForKey(key) : nullptr; }
    void put(const char* key, Ref* value) {
        if (key) values()->setObject(value, key);
    }
};

namespace {

// Numeric value of any stored type, or false when it has none.
bool numberOf(Ref* obj, double& out) {
    if (auto* i = dynamic_cast<Integer*>(obj))
        out = i->getValue();
    else if (auto* d = dynamic_cast<Double*>(obj))
        out = d->getValue();
    else if (auto* f = dynamic_cast<Float*>(obj))
        out = f->getValue();
    else if (auto* b = dynamic_cast<Bool*>(obj))
        out = b->getValue() ? 1 : 0;
    else if (auto* s = dynamic_cast<String*>(obj))
        out = s->doubleValue();
    else
        return false;
    return true;
}

}  // namespace

UserDefault::UserDefault() : impl_(new Impl) {}

UserDefault::~UserDefault() {
    delete impl_;
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    Ref* obj = impl_->find(key);
    if (auto* s = dynamic_cast<String*>(obj)) return s->boolValue();
    double v = 0;
    return numberOf(obj, v) ? v != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    Ref* obj = impl_->find(key);
    if (auto* i = dynamic_cast<Integer*>(obj)) return i->getValue();
    if (auto* s = dynamic_cast<String*>(obj)) return s->intValue();
    double v = 0;
    if (!numberOf(obj, v) || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return defaultValue;
    return static_cast<int>(v);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    double v = 0;
    return numberOf(impl_->find(key), v) ? static_cast<float>(v) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    double v = 0;
    return numberOf(impl_->find(key), v) ? v : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!impl_->find(key)) return defaultValue;
    return impl_->values()->valueForKey(key);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    impl_->put(key, Bool::create(value));
}
void UserDefault::setIntegerForKey(const char* key, int value) {
    impl_->put(key, Integer::create(value));
}
void UserDefault::setFloatForKey(const char* key, float value) {
    impl_->put(key, Float::create(value));
}
void UserDefault::setDoubleForKey(const char* key, double value) {
    impl_->put(key, Double::create(value));
}
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    impl_->put(key, String::create(value));
}

bool UserDefault::hasKey(const char* key) {
    return impl_->find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key) impl_->values()->removeObjectForKey(key);
}

bool UserDefault::flush() {
    // Whatever fails has logged its own line.
    Dictionary* values = impl_->values();
    const std::string path = getFilePath();
    // The game flushes at every start, mostly with nothing changed; a store the
    // file already holds is not written again (a save waits for the disk).
    std::string xml, onDisk, why;
    if (!impl_->unreadable && PlistWriter::toXml(values, xml) &&
        readStore(path, onDisk, why) == StoreFile::Read && onDisk == xml)
        return true;
    return impl_->clearTheWay(path) && PlistWriter::writeFile(values, path);
}

}  // namespace stage
