/*
 * Checks the export of a look as a level and the rating of a look against such a level.
 * outputSetting writes a plist and a hair picture into the writable folder; checkPointResult finds
 * them through the search paths, compares them with the model and logs the match and total counts
 * that counts() reads back. Tests therefore export first, then change the file or the model, then
 * rate. A fresh look gives a total of 8: seven hair entries and the hair picture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "ModelFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/PlistReader.h"
#include "game/model/HairSprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"

using stage::Point;

namespace {

// A model, and the writable folder first on the search paths, so a level just
// exported is the level the rating reads.
class LevelRatingTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        model_ = makeModel(0);
        ASSERT_NE(model_, nullptr);
        auto* files = stage::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        // At the front, since the search takes the first hit and shipped levels use the same file
        // names.
        paths.insert(paths.begin(), writable_);
        files->setSearchPaths(paths);
    }
    std::string path(const std::string& name) const { return writable_ + "/" + name; }
    stage::Dictionary* readLevel(int level) {
        return stage::PlistReader::readDictionary(path(stage::format("check%d.plist", level)));
    }
    void writeLevel(int level, stage::Dictionary* file) {
        ASSERT_TRUE(stage::FileUtils::getInstance()->writeToFile(
            file, path(stage::format("check%d.plist", level))));
    }
    // Rewrites one value of the exported level file.
    void editLevel(int level, const std::function<void(stage::Dictionary*)>& edit) {
        stage::Dictionary* file = readLevel(level);
        ASSERT_NE(file, nullptr);
        edit(file);
        writeLevel(level, file);
    }
    // Entries stand in the order of getHair, so index 6 is the bangs. The file must still have its
    // hair array.
    static stage::Dictionary* hairEntry(stage::Dictionary* file, size_t i) {
        return file->get<stage::Array>("cp_hairArray")->at<stage::Dictionary>(i);
    }
    static void set(stage::Dictionary* d, const char* key, const std::string& value) {
        d->setObject(stage::String::create(value), key);
    }
    // "matchCounts = M ,totalCounts = T" of the latest rating.
    std::pair<int, int> counts() const {
        // Goes from the newest line back, because a test may rate several times. Both numbers must
        // be read for a line to count; the pair of -1 matches no expected result, so a missing
        // line fails the test.
        for (auto it = logs_.rbegin(); it != logs_.rend(); ++it) {
            int m = -1, t = -1;
            const size_t at = it->find("matchCounts = ");
            if (at != std::string::npos &&
                std::sscanf(it->c_str() + at, "matchCounts = %d ,totalCounts = %d", &m, &t) == 2)
                return {m, t};
        }
        return {-1, -1};
    }
    // Paints an opaque block into the exported hair picture: about 8.5% of
    // its pixels then differ from any look.
    void spoilHairPicture(int level) {
        const std::string file = path(stage::format("hairPic%d.png", level));
        stage::Image img;
        ASSERT_TRUE(img.initWithImageFile(file));
        // 80 by 80 is 6400 of the picture's 250 by 300 = 75000 pixels. The block lies in the top
        // left corner.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) img.setPixel(x, y, {255, 0, 0, 255});
        ASSERT_TRUE(img.saveToFile(file));
    }
    ModelSprite* model_ = nullptr;
};

TEST_F(LevelRatingTest, ExportWritesEveryValueAsAString) {
    model_->refreshHatIdx(2);
    model_->refreshLipglossIdx(3);
    model_->addHeaddressIdx(5, Point(200, 900));
    // One step from the starting length 4, which is the 3 expected below for ha_idx of entry 0.
    model_->getHair(0)->cutHair(true);
    model_->outputSetting(4);
    EXPECT_TRUE(logged("outputSetting_start"));
    EXPECT_TRUE(logged("outputSetting_end"));

    stage::Dictionary* file = readLevel(4);
    ASSERT_NE(file, nullptr);
    for (const char* key : {"cp_lipgloss", "cp_eyebrow", "cp_pupil", "cp_eyeshadow", "cp_eyelash",
                            "cp_hat", "cp_earring", "cp_necklace", "cp_rouge", "cp_clothes"})
        EXPECT_NE(file->stringForKey(key), nullptr) << key;
    EXPECT_EQ(file->stringForKey("cp_hat")->getString(), "2");
    EXPECT_EQ(file->stringForKey("cp_lipgloss")->getString(), "3");
    auto* hair = file->get<stage::Array>("cp_hairArray");
    ASSERT_NE(hair, nullptr);
    ASSERT_EQ(hair->count(), 7u);
    for (size_t i = 0; i < 7; ++i)
        for (const char* key : {"ha_lvl", "ha_isR", "ha_isV", "ha_type", "ha_idx"})
            EXPECT_NE(hairEntry(file, i)->stringForKey(key), nullptr) << i << key;
    EXPECT_EQ(hairEntry(file, 0)->stringForKey("ha_idx")->getString(), "3");
    EXPECT_EQ(hairEntry(file, 1)->stringForKey("ha_isR")->getString(), "true");
    // The bangs are written although they are hidden in the fresh look, so the file has seven
    // entries whether or not they show.
    EXPECT_EQ(hairEntry(file, 6)->stringForKey("ha_lvl")->getString(), "3");
    EXPECT_EQ(hairEntry(file, 6)->stringForKey("ha_isV")->getString(), "false");
    EXPECT_EQ(hairEntry(file, 6)->stringForKey("ha_idx")->getString(), "4");
    auto* hds = file->get<stage::Array>("cp_headdressArray");
    ASSERT_NE(hds, nullptr);
    ASSERT_EQ(hds->count(), 1u);
    auto* hd = hds->at<stage::Dictionary>(0);
    EXPECT_EQ(hd->stringForKey("hd_idx")->getString(), "5");
    EXPECT_EQ(hd->stringForKey("hd_ps")->getString(), "{200.000000,900.000000}");
    EXPECT_EQ(hd->stringForKey("hd_scale")->getString(), "1.000000");
    EXPECT_EQ(hd->stringForKey("hd_flipx")->getString(), "false");
    EXPECT_NE(hd->stringForKey("hd_rotation"), nullptr);

    stage::Image pic;
    ASSERT_TRUE(pic.initWithImageFile(path("hairPic4.png")));
    EXPECT_EQ(pic.getWidth(), 250);
    EXPECT_EQ(pic.getHeight(), 300);
    EXPECT_EQ(pic.getPixel(0, 299).a, 0);     // transparent where no hair hangs
    EXPECT_GT(pic.getPixel(125, 30).a, 200);  // the hair hangs from the top centre
}

TEST_F(LevelRatingTest, ExportLeavesTheHairAsItWas) {
    const Point home = model_->getHair(0)->getPosition();
    // Export and rating both make a picture of the hair from the live pieces, and must hand them
    // back with their scale, light sprite and position as before.
    model_->outputSetting(0);
    model_->checkPointResult(0);
    for (size_t i = 0; i < 7; ++i) {
        HairSprite* piece = model_->getHair(i);
        EXPECT_FLOAT_EQ(piece->getScale(), 1.0f) << i;
        EXPECT_TRUE(piece->getLightSprite()->isVisible()) << i;
    }
    EXPECT_EQ(model_->getHair(0)->getPosition(), home);
}

// Each case exports the fresh look (no layer filled: seven hair entries and
// the hair picture count), then edits the file or the model before rating.
struct RatingCase {
    const char* name;
    // An empty function leaves that side as exported.
    std::function<void(stage::Dictionary*)> editFile;
    std::function<void(ModelSprite*)> editModel;
    int match, total, stars;
};

TEST_F(LevelRatingTest, CountsWhatTheTargetAndTheLookShare) {
    // An item that both sides leave empty adds nothing to the total; one filled on either side
    // adds 1, and matches only if both agree. A hat worn against an empty target gives 8 of 9, a
    // lip gloss on both sides 9 of 9. Without the hair array only the picture is left, 1 of 1.
    // Three stars go to a full match; the misses here, down to 8 of 11, get two.
    const RatingCase cases[] = {
        {"the same look", nullptr, nullptr, 8, 8, 3},
        {"a hat the target leaves empty is a miss", nullptr,
         [](ModelSprite* m) { m->refreshHatIdx(2); }, 8, 9, 2},
        {"a shared lip gloss is a match", [](stage::Dictionary* f) { set(f, "cp_lipgloss", "3"); },
         [](ModelSprite* m) { m->refreshLipglossIdx(3); }, 9, 9, 3},
        {"a lip gloss the look lacks is a miss",
         [](stage::Dictionary* f) { set(f, "cp_lipgloss", "3"); }, nullptr, 8, 9, 2},
        {"an unknown key compares against 0", [](stage::Dictionary* f) { set(f, "cp_wings", "1"); },
         nullptr, 8, 9, 2},
        {"hidden bangs match whatever their type",
         [](stage::Dictionary* f) { set(hairEntry(f, 6), "ha_type", "5"); }, nullptr, 8, 8, 3},
        {"shown bangs against hidden ones",
         [](stage::Dictionary* f) {
             set(hairEntry(f, 6), "ha_isV", "true");
             set(hairEntry(f, 6), "ha_type", "2");
         },
         nullptr, 7, 8, 2},
        {"a different length", [](stage::Dictionary* f) { set(hairEntry(f, 2), "ha_idx", "2"); },
         nullptr, 7, 8, 2},
        {"a different style", [](stage::Dictionary* f) { set(hairEntry(f, 4), "ha_type", "3"); },
         nullptr, 7, 8, 2},
        {"no hair array", [](stage::Dictionary* f) { f->removeObjectForKey("cp_hairArray"); },
         nullptr, 1, 1, 3},
        {"three headdresses against none", nullptr,
         [](ModelSprite* m) {
             for (int i = 0; i < 3; ++i) m->addHeaddressIdx(1 + i, Point(150 + 40 * i, 900));
         },
         8, 11, 2},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelSprite* m = makeModel(0);
        // The export comes before the edits, so the file describes the fresh look and only the
        // named change separates it from the model. The new model per case keeps earlier changes
        // out.
        m->outputSetting(2);
        if (c.editFile) editLevel(2, c.editFile);
        if (c.editModel) c.editModel(m);
        EXPECT_EQ(m->checkPointResult(2), c.stars);
        EXPECT_EQ(counts(), std::make_pair(c.match, c.total));
        m->removeFromParent();
    }
}

TEST_F(LevelRatingTest, HeaddressesAreMatchedOnceWithinReach) {
    struct Worn {
        int idx;
        Point at;
        float scale;
    };
    struct Case {
        const char* name;
        std::vector<Worn> target, worn;
        int match, total;
    };
    // The headdresses add the larger of the two numbers to the total of 8, and a worn one can
    // serve a single target. Two targets with one worn give 9 of 10; one target with three worn
    // gives 9 of 11. A pair needs the same variant, at most 40 units between them on either axis
    // and at most 0.5 between their scales, both limits included.
    const Case cases[] = {
        {"two targets, one worn there",
         {{5, {200, 900}, 1}, {5, {200, 900}, 1}},
         {{5, {200, 900}, 1}},
         9,
         10},
        {"40 units off on both axes", {{5, {200, 900}, 1}}, {{5, {240, 860}, 1}}, 9, 9},
        {"41 units off", {{5, {200, 900}, 1}}, {{5, {241, 900}, 1}}, 8, 9},
        {"scale within 0.5", {{5, {200, 900}, 1}}, {{5, {200, 900}, 1.5f}}, 9, 9},
        {"scale beyond 0.5", {{5, {200, 900}, 1}}, {{5, {200, 900}, 1.6f}}, 8, 9},
        {"another variant", {{5, {200, 900}, 1}}, {{6, {200, 900}, 1}}, 8, 9},
        {"targets but none worn", {{5, {200, 900}, 1}, {7, {300, 900}, 1}}, {}, 8, 10},
        {"more worn than wanted",
         {{5, {200, 900}, 1}},
         {{5, {200, 900}, 1}, {5, {200, 900}, 1}, {6, {300, 900}, 1}},
         9,
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelSprite* m = makeModel(0);
        for (const Worn& w : c.target) {
            m->addHeaddressIdx(w.idx, w.at);
            // The one just added is last in the list; adding takes no scale, so it is set here.
            m->getHeaddressArray()
                ->at<HeadDressSprite>(m->getHeaddressArray()->count() - 1)
                ->setScale(w.scale);
        }
        m->outputSetting(3);
        // Removal takes a headdress out of the list at once, while its fade still runs, so the
        // loop ends without any time passing. The list exists because each case has at least one
        // target.
        while (m->getHeaddressArray()->count() > 0)
            m->removeHeadDress(m->getHeaddressArray()->at<HeadDressSprite>(0));
        for (const Worn& w : c.worn) {
            m->addHeaddressIdx(w.idx, w.at);
            m->getHeaddressArray()
                ->at<HeadDressSprite>(m->getHeaddressArray()->count() - 1)
                ->setScale(w.scale);
        }
        m->checkPointResult(3);
        EXPECT_EQ(counts(), std::make_pair(c.match, c.total));
        m->removeFromParent();
    }
}

TEST_F(LevelRatingTest, TheLastLevelForgivesALittleMoreOfThePicture) {
    // The same damage of about 8.5% costs level 16 the picture, 7 of 8, while level 17 still
    // accepts it, 8 of 8.
    for (int level : {16, 17}) {
        model_->outputSetting(level);
        spoilHairPicture(level);
        model_->checkPointResult(level);
        EXPECT_EQ(counts(), std::make_pair(level == 17 ? 8 : 7, 8)) << level;
    }
}

TEST_F(LevelRatingTest, AChangedLookIsNotComparedWithTheLastResultPicture) {
    model_->outputSetting(5);
    // This first rating leaves a result.png behind, which the second one must replace both on disk
    // and in memory.
    EXPECT_EQ(model_->checkPointResult(5), 3);
    // Two cuts change the picture (the file is told about the new lengths), and
    // the new result.png must be the one compared, not the cached first one.
    for (size_t i : {0u, 2u, 4u}) {
        model_->getHair(i)->cutHair(true);
        model_->getHair(i)->cutHair(true);
    }
    editLevel(5, [](stage::Dictionary* f) {
        // Two cuts from 4 leave length 2. Entry 1 is in the list because it is the partner of
        // piece 0 and was cut along with it. With the lengths corrected the seven hair entries
        // match again, so the one miss in 7 of 8 is the picture.
        for (size_t i : {0u, 1u, 2u, 4u}) set(hairEntry(f, i), "ha_idx", "2");
    });
    model_->checkPointResult(5);
    EXPECT_EQ(counts(), std::make_pair(7, 8));
    EXPECT_TRUE(std::filesystem::exists(path("result.png")));
}

TEST_F(LevelRatingTest, MissingFilesRateZeroWithALogLine) {
    // The shipped levels' files are on the search paths too: a number no level
    // ships is missing wherever the rating looks.
    EXPECT_EQ(model_->checkPointResult(40), 0);
    EXPECT_TRUE(logged("no level file check40.plist"));
    // Now the plist exists and only the picture is taken away, which gives zero stars as well but
    // another log line.
    model_->outputSetting(40);
    std::filesystem::remove(path("hairPic40.png"));
    EXPECT_EQ(model_->checkPointResult(40), 0);
    EXPECT_TRUE(logged("no hair picture hairPic40.png"));
}

TEST_F(LevelRatingTest, HairEntriesBeyondTheSevenPiecesAreIgnored) {
    model_->outputSetting(1);
    editLevel(1, [](stage::Dictionary* f) {
        auto* hair = f->get<stage::Array>("cp_hairArray");
        // Repeats the first entry as an eighth, at index 7. It is logged and skipped, and adds
        // nothing to the total, which stays 8.
        hair->addObject(hair->objectAtIndex(0));
    });
    EXPECT_EQ(model_->checkPointResult(1), 3);
    EXPECT_EQ(counts(), std::make_pair(8, 8));
    EXPECT_TRUE(logged("hair entry 7 has no piece"));
}

TEST_F(LevelRatingTest, CurrentValuesByKey) {
    model_->refreshRougeIdx(4);
    model_->refreshClothesIdx(6);
    EXPECT_EQ(model_->getCurvalWithKey("cp_rouge"), 4);
    EXPECT_EQ(model_->getCurvalWithKey("cp_clothes"), 6);
    // Keys that name no single value give 0: the hair array, a name without the cp_ prefix, and
    // null. That is why cp_wings with the value 1 counts as a miss in the rating cases.
    EXPECT_EQ(model_->getCurvalWithKey("cp_hairArray"), 0);
    EXPECT_EQ(model_->getCurvalWithKey("rouge"), 0);
    EXPECT_EQ(model_->getCurvalWithKey(nullptr), 0);
}

}  // namespace
