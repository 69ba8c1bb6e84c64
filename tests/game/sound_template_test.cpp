/*
 * Checks the table that maps sound keys to their playing rules: sample rows, failed lookups, the
 * rebuild on a change of language, and the files behind the rows. Tem() hands out pointers to
 * records held in the static mapdata, and it loads the table anew when the current language
 * differs from the loaded one. Code that keeps such a pointer must therefore not count on it after
 * a language change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GameTestFixture.h"
#include "game/bridge/ConfigLanguageSetting.h"
#include "game/sound/KPAudioControllerT.h"
#include "game/sound/SoundTemplate.h"

namespace {

class SoundTemplateTest : public GameTest {};

struct RowCase {
    const char* key;
    // Paths joined by colons; an empty string is a valid row without a sound.
    const char* files;
    float stopAfter;
    float delay;
    bool loop;
    const char* blockedBy;
};

TEST_F(SoundTemplateTest, TableHoldsTheRowsWithTheirValues) {
    const RowCase cases[] = {
        {"Common:button02", "sound/button.mp3", 0, 0, false, ""},
        {"Common:choose_01", "", 0, 0, false, ""},
        {"Common:scissors", "sound/Common_scissors.mp3", 100000, 0, true, ""},
        {"Common:straightener02", "sound/Common_straightener02.mp3", 0, 0.3f, false, ""},
        {"Common:wipe", "sound/Common_wipe.mp3", 0.5f, 0, false, "Common:wipe"},
        {"Common:perm_1", "sound/Common_touch.mp3", 0, 0, false, ""},
        {"Freemode:001", "sound/Freemode_6.mp3:sound/Freemode_7.mp3", 0, 2.0f, false, ""},
        {"Main:002", "", 0, 0, false, ""},
        {"Random:001",
         "sound/Random_17.mp3:sound/Random_19_1.mp3:sound/Random_19_2.mp3:sound/Random_20_1.mp3:"
         "sound/Random_20_2.mp3:sound/Random_21_1.mp3:sound/Random_21_2.mp3:sound/Random_22.mp3",
         0, 0, false, ""},
        {"Random:003",
         "sound/Random_19_1.mp3:sound/Random_19_2.mp3:sound/Random_20_1.mp3:sound/Random_20_2.mp3:"
         "sound/Random_21_1.mp3:sound/Random_21_2.mp3:sound/Random_22.mp3",
         0, 0, false, ""},
        {"Copymode:005", "sound/Common_hairdye.mp3", 0, 0.3f, false, ""},
        {"Copymode:008", "sound/Model_27.mp3", 0, 0, false, ""},
        {"Copymode:025", "sound/Model_44.mp3", 0, 0, false, ""},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Must come first and stop the test, because a missing key makes Tem() return null and the
        // lines below read through it.
        ASSERT_TRUE(SoundTemplateTable::Has(c.key));
        const SoundTemplate* t = SoundTemplateTable::Tem(c.key);
        EXPECT_EQ(t->key, c.key);
        EXPECT_EQ(t->files, c.files);
        EXPECT_EQ(t->playMode, "NoRepetitionRandom");
        EXPECT_FLOAT_EQ(t->stopAfter, c.stopAfter);
        EXPECT_FLOAT_EQ(t->delay, c.delay);
        EXPECT_EQ(t->loop, c.loop);
        EXPECT_EQ(t->blockedBy, c.blockedBy);
        EXPECT_FLOAT_EQ(t->volume, 1.0f);
    }
    // The cases are a sample, so the total guards against rows lost or added elsewhere.
    EXPECT_EQ(SoundTemplateTable::mapdata.size(), 80u);
}

TEST_F(SoundTemplateTest, KeysOutsideTheTableAreMisses) {
    // Covers numbers missing from the Copymode rows, a key that differs in case alone, and the
    // empty key.
    for (const char* key : {"Copymode:003", "Copymode:004", "Copymode:026", "common:touch", ""}) {
        EXPECT_FALSE(SoundTemplateTable::Has(key)) << key;
        EXPECT_EQ(SoundTemplateTable::Tem(key), nullptr) << key;
    }
    // Indexing a map with an unknown key would insert an empty row. The unchanged size shows that
    // a miss adds nothing.
    EXPECT_EQ(SoundTemplateTable::mapdata.size(), 80u);
}

TEST_F(SoundTemplateTest, TableIsRebuiltOnlyWhenTheLanguageChanges) {
    const SoundTemplate* before = SoundTemplateTable::Tem("Common:touch");
    // The same address means that the record was reused, which equal contents would not prove.
    EXPECT_EQ(SoundTemplateTable::Tem("Common:touch"), before);

    ConfigLanguageSetting::instance()->setCurLanguage(2);
    // Mark the old record so a table that was not rebuilt shows itself.
    SoundTemplateTable::mapdata["Common:touch"]->files = "stale";
    // The mark was set directly in mapdata, which skips the language check. This lookup is the
    // step that notices the new language and replaces the table.
    const SoundTemplate* after = SoundTemplateTable::Tem("Common:touch");
    EXPECT_EQ(SoundTemplateTable::lastLoadLanguage, "French");
    EXPECT_EQ(after->files, "sound/Common_touch.mp3");
    EXPECT_EQ(SoundTemplateTable::mapdata.size(), 80u);
}

// The shipped resources hold every file the table names, under that exact
// name (the content generators and the table are written apart).
TEST_F(SoundTemplateTest, EveryFileOfTheTableIsShipped) {
    const char* resources = std::getenv("SALON_RESOURCES");
    // The test needs the variable to be set, since a null pointer must not be turned into a string
    // below.
    ASSERT_NE(resources, nullptr);
    size_t files = 0;
    for (const auto& [key, tem] : SoundTemplateTable::mapdata) {
        std::vector<std::string> paths;
        KPAudioControllerT<SoundTemplate>::split(tem->files, ":", paths);
        for (const std::string& path : paths) {
            // Rows without a sound yield an empty path, which would otherwise test the resource
            // directory itself.
            if (path.empty()) continue;
            ++files;
            EXPECT_TRUE(std::filesystem::is_regular_file(std::string(resources) + "/" + path))
                << key << ": " << path;
        }
    }
    // An empty table would pass the loop without checking anything. The count can exceed the 80
    // rows because some name several files; Random:001 alone has eight.
    EXPECT_GT(files, 80u);
}

}  // namespace
