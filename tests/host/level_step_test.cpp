// The `level N` step's line: a level the player can see, as a whole number.
#include <gtest/gtest.h>

#include <string>

#include "host/HostSteps.h"
#include "host/Script.h"

using salon_host::Script;

TEST(LevelStep, TakesOneLevelTheLevelSelectShows) {
    // Comes before the first parse, since `level` is a step the host adds to the script language.
    salon_host::registerHostSteps();
    // Script text and the exact error it must give, empty for none. 0 and 19 sit just outside the
    // range; a missing or extra word gets the message without the "not" part.
    const std::pair<const char*, const char*> cases[] = {
        {"level 1\n", ""},
        {"level 18  # the last\n", ""},
        {"level\n", "line 1: level needs a level number from 1 to 18"},
        {"level 0\n", "line 1: level needs a level number from 1 to 18, not \"0\""},
        {"level 19\n", "line 1: level needs a level number from 1 to 18, not \"19\""},
        {"level 2.5\n", "line 1: level needs a level number from 1 to 18, not \"2.5\""},
        {"level two\n", "line 1: level needs a level number from 1 to 18, not \"two\""},
        {"level 1 2\n", "line 1: level needs a level number from 1 to 18"},
    };
    for (const auto& [text, want] : cases) {
        Script s;
        std::string err;
        // An empty `want` starts with '\0', so parse must return true there; "level 0" has a
        // message, so false.
        EXPECT_EQ(s.parse(text, err), *want == '\0') << text;
        EXPECT_EQ(err, want) << text;
    }
}
