#include "engine/io/UserDefault.h"

#include <cmath>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

namespace stage {

// The store is a property list of typed values; getters convert between types
// so a key written as one type reads sensibly as another.
struct UserDefault::Impl {
    RefPtr<Dictionary> store;
    std::string loadedFrom;

    // Loads on first use, and again when the writable folder has moved.
    Dictionary* values() {
        std::string path = getFilePath();
        if (store && path == loadedFrom) return store.get();
        loadedFrom = path;
        store = load(path);
        return store.get();
    }

    static Dictionary* load(const std::string& path) {
        bool ok = false;
        std::string xml = FileUtils::getInstance()->getStringFromFile(path, &ok);
        if (!ok) return Dictionary::create();  // first run
        // A bad file reads as empty and stays on disk until the next flush.
        std::string why = "not a dictionary";
        Ref* root = PlistReader::parse(xml, path, &why);
        if (auto* d = dynamic_cast<Dictionary*>(root)) return d;
        log("UserDefault: %s is unreadable (%s); starting with empty settings", path.c_str(),
            why.c_str());
        return Dictionary::create();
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
    return PlistWriter::writeFile(impl_->values(), getFilePath());
}

}  // namespace stage
