/*
 * Holds the game's sound list and turns it into the templates that the audio controller looks up
 * by key. Each lookup in the table first calls InitData, which returns at once unless nothing is
 * built yet or the language has changed. A build empties the table, copies the fixed rows into
 * owned records and then adds the numbered voice lines. The rows are the same for each language,
 * but a rebuild destroys the old records, so pointers to them must not be kept across a language
 * change.
 */
#include "game/sound/SoundTemplate.h"

#include "engine/base/StringFormat.h"
#include "game/bridge/ConfigLanguageSetting.h"

namespace {

// One line of the fixed list. Fields left out of a row take the defaults here, so a plain row
// plays once, at once and without a countdown.
struct Row {
    const char* key;
    // Paths separated by colons, one of which is chosen per play; null means that filesOf puts the
    // list together.
    const char* files;
    // Seconds until the countdown stops the effect. Only a value above 0 keeps the key in the
    // state that blocks others, so a key named in blockedBy needs one.
    float stopAfter = 0;
    float delay = 0;
    bool loop = false;
    // Keys separated by commas with no spaces, since the pieces are compared as they are.
    const char* blockedBy = "";
};

// Seven files shared by the three Random keys. Random:001 and Random:002 each put one more in
// front and choose among eight.
constexpr const char* kRandomTail =
    "sound/Random_19_1.mp3:sound/Random_19_2.mp3:sound/Random_20_1.mp3:sound/Random_20_2.mp3:"
    "sound/Random_21_1.mp3:sound/Random_21_2.mp3:sound/Random_22.mp3";

// Everything up to the level-mode voice lines 008 to 025, which follow a
// numbering rule and are added in a loop.
const Row kRows[] = {
    {"Common:button01", "sound/button.mp3"},
    {"Common:button02", "sound/button.mp3"},
    {"Common:button03", "sound/Common_button02.mp3"},
    {"Common:button04", "sound/Common_button4.mp3"},
    {"Common:camera", "sound/camera.mp3"},
    {"Common:close", "sound/close.mp3"},
    {"Common:popup", "sound/popup.mp3"},
    {"Common:choose_01", ""},
    {"Common:choose_02", "sound/Common_choose_02.mp3"},
    {"Common:choose_03", "sound/Common_choose_01.mp3"},
    {"Common:scissors", "sound/Common_scissors.mp3", 100000, 0, true},
    {"Common:pilatory", "sound/Common_pilatory.mp3", 100000, 0, true},
    {"Common:straightener02", "sound/Common_straightener02.mp3", 0, 0.3f},
    {"Common:lock", "sound/Common_lock.mp3"},
    {"Common:glide", "sound/Common_glide.mp3"},
    {"Common:touch", "sound/Common_touch.mp3"},
    {"Common:sfx01", "sound/Common_sfx01.mp3"},
    {"Common:sfx02", "sound/Common_sfx02.mp3"},
    {"Common:unlock", "sound/Common_unlock.mp3"},
    {"Common:spray", "sound/Common_spray.mp3", 100000, 0, true},
    {"Common:wipe", "sound/Common_wipe.mp3", 0.5f, 0, false, "Common:wipe"},
    {"Common:scissors_1", "sound/Common_scissors_1.mp3"},
    {"Common:bottle_1", "sound/Common_bottle_1.mp3"},
    {"Common:perm_1", "sound/Common_touch.mp3"},
    {"BGM:homePage", "sound/BGM_homePage.mp3"},
    {"BGM:mainPage", "sound/BGM_mainPage.mp3"},
    {"BGM:hair", "sound/BGM_hair.mp3"},
    {"HomePage:001", "sound/HomePage_title.mp3"},
    {"Main:002", ""},
    {"Main:003", "sound/Common_button02.mp3"},
    {"Main:004", "sound/Common_button02.mp3"},
    {"Main:005", "sound/Main_012.mp3"},
    {"Main:006", "sound/Main_012.mp3"},
    {"Main:007", "sound/Main_011.mp3"},
    {"Main:008", "sound/Main_012.mp3"},
    {"Main:009", "sound/Mainscene_2.mp3"},
    {"Main:010", "sound/Mainscene_3.mp3"},
    {"Main:011", "sound/Mainscene_4.mp3"},
    {"Main:012", "sound/Mainscene_5.mp3"},
    {"Setphoto:001", "sound/Photowall_11.mp3"},
    {"Setphoto:002", "sound/Photowall_12.mp3"},
    {"Setphoto:003", "sound/Setphoto_003.mp3"},
    {"Setphoto:004", "sound/Setphoto_004.mp3"},
    {"Setphoto:005", "sound/Setphoto_005.mp3"},
    {"Freemode:001", "sound/Freemode_6.mp3:sound/Freemode_7.mp3", 0, 2.0f},
    {"Freemode:002", "sound/Freemode_004.mp3"},
    {"Princess_Rating:001", "sound/Rating_23.mp3:sound/Rating_24.mp3:sound/Rating_25.mp3"},
    {"Princess_Rating:002", "sound/Rating_26.mp3"},
    {"Finish:001", "sound/Finish_13.mp3"},
    {"Finish:002", "sound/Finish_14.mp3"},
    {"Finish:003", "sound/Finish_15.mp3"},
    {"Finish:004", "sound/Finish_16.mp3"},
    {"Camera:001", "sound/Camera_10.mp3"},
    {"Random:001", nullptr},  // "sound/Random_17.mp3" + the tail, built below
    {"Random:002", nullptr},  // "sound/Random_18.mp3" + the tail
    {"Random:003", kRandomTail},
    {"Copymode:000", "sound/Copymode_8.mp3:sound/Copymode_9.mp3", 0, 2.0f},
    {"Copymode:001", "sound/Copymode02_001.mp3"},
    {"Copymode:002", "sound/Copymode02_002.mp3"},
    {"Copymode:005", "sound/Common_hairdye.mp3", 0, 0.3f},
    {"Copymode:006", "sound/Copymode02_022.mp3"},
    {"Copymode:007", "sound/Copymode02_024.mp3"},
};

// Tells the null rows apart by key: Random:001 gets its own head and another null row gets the
// Random_18 one, so a new null row needs a case here.
std::string filesOf(const Row& row) {
    if (row.files) return row.files;
    std::string head =
        std::string(row.key) == "Random:001" ? "sound/Random_17.mp3" : "sound/Random_18.mp3";
    return head + ":" + kRandomTail;
}

// Sets only the key and files. Other fields, such as playMode and volume, keep the defaults of
// SoundTemplate unless the caller fills them in.
std::unique_ptr<SoundTemplate> makeTemplate(const std::string& key, const std::string& files) {
    auto t = std::make_unique<SoundTemplate>();
    t->key = key;
    t->files = files;
    return t;
}

void buildRows() {
    for (const Row& row : kRows) {
        std::unique_ptr<SoundTemplate> t = makeTemplate(row.key, filesOf(row));
        t->stopAfter = row.stopAfter;
        t->delay = row.delay;
        t->loop = row.loop;
        t->blockedBy = row.blockedBy;
        SoundTemplateTable::insert(std::move(t));
    }
    // File numbers run 19 ahead of the key numbers: 8 gives Copymode:008 with Model_27, and 25
    // gives Copymode:025 with Model_44. The fixed rows stop at Copymode:007; a row with a number
    // from this range would win, as insert keeps the first record.
    for (int n = 8; n <= 25; ++n)
        SoundTemplateTable::insert(makeTemplate(stage::format("Copymode:%03d", n),
                                                stage::format("sound/Model_%d.mp3", n + 19)));
}

}  // namespace

void SoundTemplate::InitData() {
    std::string language = ConfigLanguageSetting::instance()->getCurLanguageName();
    if (SoundTemplateTable::isInstance && language == SoundTemplateTable::lastLoadLanguage) return;
    SoundTemplateTable::isInstance = false;
    // Needed before a rebuild, because insert would otherwise keep the old record of each key.
    SoundTemplateTable::clear();
    SoundTemplateTable::lastLoadLanguage = language;
    // Set before the rows are built, so that a lookup made during the build would return at once
    // instead of starting another.
    SoundTemplateTable::isInstance = true;
    buildRows();
}
