/*
 * Checks how the language setting chooses between a stored choice and the device language. The
 * choice is made when the instance is created, so the tests set the device code or the stored
 * value first and then call release, which makes the next instance() start afresh like a restarted
 * game.
 */
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/DeviceInfo.h"
#include "game/bridge/ConfigLanguageSetting.h"

namespace {

class LanguageSettingTest : public GameTest {
protected:
    // The device code and the instance are static and outlive a test, so both are reset for the
    // next one.
    void TearDown() override {
        stage::DeviceInfo::setLanguageCode("");
        ConfigLanguageSetting::release();
        GameTest::TearDown();
    }
};

TEST_F(LanguageSettingTest, NamesByType) {
    // Numbers outside 0 to 12, tried here with 13 and -1, give Default.
    const std::pair<int, const char*> cases[] = {
        {0, "English"},    {1, "Chinese"},     {2, "French"},  {3, "Italian"},  {4, "German"},
        {5, "Spanish"},    {6, "Dutch"},       {7, "Russian"}, {8, "Korean"},   {9, "Japanese"},
        {10, "Hungarian"}, {11, "Portuguese"}, {12, "Arabic"}, {13, "Default"}, {-1, "Default"}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(ConfigLanguageSetting::calcLanguageName(type), name) << type;
}

TEST_F(LanguageSettingTest, DeviceLanguageIsFollowedWithoutAStoredChoice) {
    stage::DeviceInfo::setLanguageCode("zh");
    ConfigLanguageSetting::release();
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 1);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Chinese");
}

TEST_F(LanguageSettingTest, StoredChoiceWinsAndSurvivesARestart) {
    stage::DeviceInfo::setLanguageCode("zh");
    ConfigLanguageSetting::instance()->setCurLanguage(2);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "French");
    stage::UserDefault::destroyInstance();  // read back from the file
    ConfigLanguageSetting::release();
    // The fallback 99 tells a stored 2 from a key that was never written.
    EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("LanguageType", 99), 2);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "French");
}

TEST_F(LanguageSettingTest, StoringMinusOneFollowsTheDeviceAtTheNextStart) {
    stage::DeviceInfo::setLanguageCode("zh");
    ConfigLanguageSetting::instance()->setCurLanguage(-1);
    // The running instance keeps the raw -1 and does not turn to the device; only the one created
    // after release does, and gives Chinese for zh.
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), -1);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Default");
    ConfigLanguageSetting::release();
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Chinese");
}

}  // namespace
