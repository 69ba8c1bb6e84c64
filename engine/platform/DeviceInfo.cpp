/*
 * Holds the process-wide language, dpi and frame size in one State object that the static getters
 * and setters share. Setters check or normalise their input before storing it, so getters return
 * stored values unchecked; the language alone may be worked out on each call, from the
 * environment.
 */
#include "engine/platform/DeviceInfo.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"

namespace stage {

namespace {

struct State {
    std::string language;  // "" = follow $LANG
    float dpi = 160;
    Size frame{768, 1152};
};

State& state() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static State s;
    return s;
}

bool positive(float v) {
    // The comparison alone rejects NaN but would let infinity through.
    return std::isfinite(v) && v > 0;
}

}  // namespace

// Takes the leading letters in lower case: "en_US.UTF-8" stops at the underscore and gives "en".
// "C" is too short and "POSIX" too long, so both give "en", as does an empty string.
std::string DeviceInfo::languageCodeFromLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C", "POSIX" and nonsense name no language.
    if (code.size() < 2 || code.size() > 3 || code == "posix") return "en";
    return code;
}

std::string DeviceInfo::getLanguageCode() {
    if (!state().language.empty()) return state().language;
    const char* lang = std::getenv("LANG");
    return languageCodeFromLocale(lang ? lang : "");
}

void DeviceInfo::setLanguageCode(const std::string& code) {
    // Non-empty input that names no language pins "en" instead of going back to $LANG.
    state().language = code.empty() ? std::string() : languageCodeFromLocale(code);
}

LanguageType DeviceInfo::getLanguageType() {
    static const std::pair<const char*, LanguageType> table[] = {
        {"en", LanguageType::English},   {"zh", LanguageType::Chinese},
        {"fr", LanguageType::French},    {"it", LanguageType::Italian},
        {"de", LanguageType::German},    {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},
        {"ko", LanguageType::Korean},    {"ja", LanguageType::Japanese},
        {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},
    };
    std::string code = getLanguageCode();
    for (const auto& [c, type] : table)
        if (code == c) return type;
    return LanguageType::English;
}

float DeviceInfo::getDpi() {
    return state().dpi;
}

void DeviceInfo::setDpi(float dpi) {
    if (!positive(dpi)) {
        log("DeviceInfo: ignoring dpi %g", static_cast<double>(dpi));
        return;
    }
    state().dpi = dpi;
}

Size DeviceInfo::getFrameSize() {
    return state().frame;
}

void DeviceInfo::setFrameSize(Size size) {
    // One bad side rejects the whole size, so the previous width and height stay together.
    if (!positive(size.width) || !positive(size.height)) {
        log("DeviceInfo: ignoring frame size %g x %g", static_cast<double>(size.width),
            static_cast<double>(size.height));
        return;
    }
    state().frame = size;
}

}  // namespace stage
