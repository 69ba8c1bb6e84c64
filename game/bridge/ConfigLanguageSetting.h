#pragma once

#include <string>

// The language in which language-dependent tables are built. A choice stored
// under "LanguageType" wins over the device's language; -1 (or nothing stored)
// follows the device.
class ConfigLanguageSetting {
public:
    static ConfigLanguageSetting* instance();
    static void release();

    int queryUsedLanguage();
    static std::string calcLanguageName(int type);
    int getCurLanguage() const { return curLanguage_; }
    std::string getCurLanguageName() const { return curLanguageName_; }
    void setCurLanguage(int type);

private:
    ConfigLanguageSetting() = default;

    static ConfigLanguageSetting* s_pInstance;
    std::string curLanguageName_;
    int curLanguage_ = -1;
};
