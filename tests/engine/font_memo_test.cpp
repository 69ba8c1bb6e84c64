// Fontconfig's answers for font names, kept in a file: a later start is given
// the kept answer without fontconfig while the font file is unchanged, and the
// answers are checked once fontconfig is ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/FontFinder.h"
#include "engine/render/FontMatchMemo.h"
#include "support/TempDir.h"

using stage::FontFinder;
using stage::FontMatchMemo;
namespace fs = std::filesystem;

namespace {

// A family no system has: fontconfig answers it with its default face.
const char* const kUnknownFamily = "Salon Kept Face";

class FontMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        face_ = dir_.path() + "kept.ttf";
        fs::copy_file(SALON_SOURCE_DIR "/resources/fonts/ec.ttf", face_);
        memo_ = dir_.path() + "cache/fonts.txt";
    }
    void TearDown() override { FontFinder::rememberMatchesIn(""); }

    // Writes the memo file with `name` answered by the copied face.
    void keep(const std::string& name) const {
        FontMatchMemo m;
        m.setPath(memo_);
        m.put(name, {face_, 0});
    }
    std::string memoText() const {
        std::stringstream text;
        text << std::ifstream(memo_).rdbuf();
        return text.str();
    }

    testsupport::TempDir dir_;
    std::string face_, memo_;
};

TEST_F(FontMemoTest, AKeptAnswerIsGivenWhileItsFileIsUnchanged) {
    FontFinder plain;
    const FontFinder::FontFile asked = plain.match(kUnknownFamily);
    ASSERT_NE(asked.first, face_);
    keep(kUnknownFamily);
    FontFinder::rememberMatchesIn(memo_);
    EXPECT_TRUE(FontFinder::remembersMatches());
    FontFinder finder;
    EXPECT_EQ(finder.match(kUnknownFamily), (FontFinder::FontFile{face_, 0}));

    // The face changed (a font package updated): fontconfig is asked again,
    // and its answer kept.
    std::ofstream(face_, std::ios::app) << "more";
    EXPECT_EQ(finder.match(kUnknownFamily), asked);
    EXPECT_NE(memoText().find(asked.first), std::string::npos) << memoText();
}

TEST_F(FontMemoTest, LinesThatDoNotReadAreLeftOut) {
    keep(kUnknownFamily);
    {
        std::ofstream out(memo_, std::ios::app);
        out << "no tabs at all\n"
            << "Broken\t" << face_ << "\tnot-a-number\t1\t2\n"
            << "\t" << face_ << "\t0\t1\t2\n"
            << "Short\t" << face_ << "\n";
    }
    FontFinder::rememberMatchesIn(memo_);
    FontFinder finder;
    EXPECT_EQ(finder.match(kUnknownFamily), (FontFinder::FontFile{face_, 0}));
    for (const char* name : {"Broken", "Short"}) EXPECT_NE(finder.match(name).first, face_) << name;
}

TEST_F(FontMemoTest, KeptAnswersAreCheckedOnceFontconfigIsReady) {
    FontFinder plain;
    const FontFinder::FontFile asked = plain.match(kUnknownFamily);
    keep(kUnknownFamily);  // a wrong answer, its file unchanged
    FontFinder::rememberMatchesIn(memo_);
    FontFinder::prepareInBackground();
    FontFinder finder;
    finder.withChar(U'A');  // waits for the background start
    EXPECT_EQ(finder.match(kUnknownFamily), asked);
    EXPECT_EQ(memoText().find(face_), std::string::npos) << memoText();
}

}  // namespace
