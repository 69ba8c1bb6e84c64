#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace stage {

// The device's languages, numbered as the game's language settings store them.
enum class LanguageType {
    English = 0,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
};

// Facts about the device that the host knows and the game asks for. Defaults
// suit a headless run: language from $LANG, 160 dpi, a 768 x 1152 frame. The
// host overrides them from its window and command line.
class DeviceInfo {
public:
    // Two-letter code: "en", "zh", ... ("en" when the locale names none).
    static std::string getLanguageCode();
    // "" goes back to the $LANG default.
    static void setLanguageCode(const std::string& code);
    // Unlisted languages count as English.
    static LanguageType getLanguageType();
    static std::string languageCodeFromLocale(const std::string& locale);

    static float getDpi();
    static void setDpi(float dpi);  // ignored (with a log line) unless positive
    static Size getFrameSize();
    static void setFrameSize(Size size);  // ignored (with a log line) unless positive
};

}  // namespace stage
