/*
 * Checks the device facts the engine reports: language, dpi and frame size. The setters change
 * static state shared by the whole process, so defaults are checked before anything is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/DeviceInfo.h"
#include "support/TempDir.h"

using namespace stage;

namespace {

TEST(DeviceInfoTest, LanguageCodeComesFromTheLocaleName) {
    // The code is the lower-cased part before the first "_", "-", "." or "@"; "C", "POSIX" and
    // names without a language part give "en".
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {
        {"zh_CN.UTF-8", "zh"}, {"zh_TW", "zh"}, {"en_US.UTF-8", "en"},
        {"de_DE@euro", "de"},  {"FR_fr", "fr"}, {"pt-BR", "pt"},
        {"ast_ES", "ast"},     {"C", "en"},     {"C.UTF-8", "en"},
        {"POSIX", "en"},       {"", "en"},      {"_x", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceInfo::languageCodeFromLocale(c.locale), c.code) << c.locale;
}

TEST(DeviceInfoTest, LanguageFollowsLangUntilTheHostSetsOne) {
    setenv("LANG", "zh_CN.UTF-8", 1);
    DeviceInfo::setLanguageCode("");
    EXPECT_EQ(DeviceInfo::getLanguageCode(), "zh");
    EXPECT_EQ(DeviceInfo::getLanguageType(), LanguageType::Chinese);
    DeviceInfo::setLanguageCode("ja");
    EXPECT_EQ(DeviceInfo::getLanguageType(), LanguageType::Japanese);
    // A code without a language type of its own is kept as it is, while the type falls back to
    // English.
    DeviceInfo::setLanguageCode("sv");
    EXPECT_EQ(DeviceInfo::getLanguageCode(), "sv");
    EXPECT_EQ(DeviceInfo::getLanguageType(), LanguageType::English);
    DeviceInfo::setLanguageCode("");
    unsetenv("LANG");
    EXPECT_EQ(DeviceInfo::getLanguageCode(), "en");
}

TEST(DeviceInfoTest, DpiAndFrameSizeDefaultAndRejectNonsense) {
    EXPECT_EQ(DeviceInfo::getDpi(), 160.0f);
    EXPECT_EQ(DeviceInfo::getFrameSize(), Size(768, 1152));
    // The three expected lines are the refused 0 and -1 dpi and the zero-width frame size.
    testsupport::LogCapture log;
    DeviceInfo::setDpi(320);
    DeviceInfo::setDpi(0);
    DeviceInfo::setDpi(-1);
    EXPECT_EQ(DeviceInfo::getDpi(), 320.0f);
    DeviceInfo::setFrameSize(Size(1080, 1920));
    DeviceInfo::setFrameSize(Size(0, 100));
    EXPECT_EQ(DeviceInfo::getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
