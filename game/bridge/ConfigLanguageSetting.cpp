/*
 * Keeps one language choice as a number and a name, taken from the stored setting or else from the
 * device. The first instance() call fills both fields, and setCurLanguage() updates the store and
 * the fields together.
 */
#include "game/bridge/ConfigLanguageSetting.h"

#include <array>

#include "engine/io/UserDefault.h"
#include "engine/platform/DeviceInfo.h"

namespace {

constexpr const char* kLanguageKey = "LanguageType";

constexpr std::array<const char*, 13> kLanguageNames = {
    "English", "Chinese", "French",   "Italian",   "German",     "Spanish", "Dutch",
    "Russian", "Korean",  "Japanese", "Hungarian", "Portuguese", "Arabic"};

}  // namespace

ConfigLanguageSetting* ConfigLanguageSetting::s_pInstance = nullptr;

ConfigLanguageSetting* ConfigLanguageSetting::instance() {
    if (!s_pInstance) {
        s_pInstance = new ConfigLanguageSetting();
        s_pInstance->queryUsedLanguage();
    }
    return s_pInstance;
}

void ConfigLanguageSetting::release() {
    // Pointers obtained from instance() dangle after this; the next instance() call reads the
    // setting afresh.
    delete s_pInstance;
    s_pInstance = nullptr;
}

int ConfigLanguageSetting::queryUsedLanguage() {
    int type = stage::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, -1);
    // The device's language is not written back, so a later query can still follow the device.
    if (type == -1) type = static_cast<int>(stage::DeviceInfo::getLanguageType());
    curLanguage_ = type;
    curLanguageName_ = calcLanguageName(type);
    return type;
}

std::string ConfigLanguageSetting::calcLanguageName(int type) {
    // Type 1 gives "Chinese"; -1 and 13 lie outside the table.
    if (type < 0 || type >= static_cast<int>(kLanguageNames.size())) return "Default";
    return kLanguageNames[static_cast<size_t>(type)];
}

void ConfigLanguageSetting::setCurLanguage(int type) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setIntegerForKey(kLanguageKey, type);
    store->flush();
    curLanguage_ = type;
    curLanguageName_ = calcLanguageName(type);
}
