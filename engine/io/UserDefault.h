#pragma once

#include <string>

#include "engine/base/Singleton.h"

namespace stage {

// Key-value settings kept as an XML file in the writable folder
// ("UserDefault.xml"). Values are held in memory; flush() writes the whole store
// atomically (temporary file, fsync, rename).
class UserDefault : public Singleton<UserDefault> {
public:
    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0);
    double getDoubleForKey(const char* key, double defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);

    // Returns false (and logs) when the file could not be written.
    bool flush();
    static std::string getFilePath();

private:
    friend class Singleton<UserDefault>;
    UserDefault();
    ~UserDefault();
    struct Impl;
    Impl* impl_;
};

}  // namespace stage
