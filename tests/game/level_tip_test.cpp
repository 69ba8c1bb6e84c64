/*
 * Plays the tip screen that comes before a level inside a live scene, checking its text, its wait,
 * the start of the level, the reaction to the banner and the size of its background. A test enters
 * the screen, moves time on and then reads the node tree, because the text appears some time after
 * entering. A test that needs its own tip table installs it before the first tip is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScreenTestFixture.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/play/CorePlayView.h"
#include "game/play/LevelTip.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/ShownPicture.h"

namespace {

class LevelTipTest : public ScreenTest {
protected:
    // The language is set after the base set-up, since the tips are keyed by language and the
    // expected text and button picture are the English ones.
    void SetUp() override {
        ScreenTest::SetUp();
        stage::DeviceInfo::setLanguageCode("en");
    }
    // After release() the scene's reference keeps the tip alive, so tip_ is good only while the
    // tip stays in the scene. EXPECT is used because a gtest ASSERT cannot stand in a function
    // that returns a value.
    LevelTip* enter(int level) {
        tip_ = new LevelTip(level);
        EXPECT_TRUE(tip_->init());
        scene()->addChild(tip_);
        tip_->release();
        return tip_;
    }
    // Returns the first label's string; an empty result means either no label yet or a label
    // without text.
    std::string shownText() const {
        for (stage::Node* child : tip_->getTextBg()->getChildren())
            if (auto* label = dynamic_cast<stage::Label*>(child)) return label->getString();
        return "";
    }
    size_t curtains() const {
        size_t n = 0;
        for (stage::Node* child : scene()->getChildren())
            if (dynamic_cast<LoadingLayer*>(child)) ++n;
        return n;
    }
    // A tip table of our own in front of the game's.
    void useTips(const std::string& entries) {
        const std::string dir = writable_ + "/tips";
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before the search paths change.
        std::ofstream(dir + "/lvlTip.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>" << entries
            << "</array></plist>";
        auto* files = stage::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        // First place lets this table win the lookup, while the old paths stay for the pictures.
        paths.insert(paths.begin(), dir);
        files->setSearchPaths(paths);
    }
    LevelTip* tip_ = nullptr;
};

TEST_F(LevelTipTest, ShowsTheEnglishTipAndStartsTheLevelOnce) {
    enter(0);
    const LevelTip::Tip tip = LevelTip::readTip(0);
    ASSERT_FALSE(tip.text.empty());
    EXPECT_EQ(shownText(), "");
    advance(0.85);
    EXPECT_EQ(shownText(), tip.text);
    bool englishButton = false;
    for (stage::Node* item : tip_->getNextMenu()->getChildren())
        for (stage::Node* picture : item->getChildren())
            englishButton |= shows(dynamic_cast<stage::Sprite*>(picture), "lvlt_next.png");
    EXPECT_TRUE(englishButton);

    tip_->nextStep();  // the next button, before the delay
    EXPECT_TRUE(tip_->isLeaving);
    EXPECT_EQ(curtains(), 1u);
    advance(tip.delay);  // the scheduled call finds the level started
    // The curtain may have gone by now, hence at most one; a second start would show two.
    EXPECT_LE(curtains(), 1u);
}

TEST_F(LevelTipTest, AMissingOrMalformedEntryShowsNoTextAndWaitsTheDefault) {
    useTips(
        "<dict><key>en</key><string>Cut!</string><key>delay</key><string>2</string>"
        "<key>sound</key><string>Copymode:008</string></dict>"
        "<string>not a tip</string>"
        "<dict><key>en</key><integer>5</integer><key>delay</key><string>soon</string></dict>");
    struct Case {
        int level;
        const char* text;
        float delay;
    };
    // Level 0 is well formed, 1 is no dictionary, 2 has values of the wrong kind, and 3 and -1 lie
    // outside the table.
    for (Case c : {Case{0, "Cut!", 2}, Case{1, "", LevelTip::kDefaultDelay},
                   Case{2, "", LevelTip::kDefaultDelay}, Case{3, "", LevelTip::kDefaultDelay},
                   Case{-1, "", LevelTip::kDefaultDelay}}) {
        SCOPED_TRACE(c.level);
        const LevelTip::Tip tip = LevelTip::readTip(c.level);
        EXPECT_EQ(tip.text, c.text);
        EXPECT_FLOAT_EQ(tip.delay, c.delay);
    }
    enter(1);
    advance(0.85);
    EXPECT_EQ(shownText(), "");
    // The wait counts from about 0.85 s after entering: with a default of d seconds, the tip still
    // stands at d + 0.75 and is leaving by d + 0.95.
    advance(LevelTip::kDefaultDelay - 0.1);
    EXPECT_FALSE(tip_->isLeaving);
    advance(0.2);
    EXPECT_TRUE(tip_->isLeaving);
}

TEST_F(LevelTipTest, TheBannerMovesTheNextButton) {
    enter(2);
    tip_->admobNotification(stage::Integer::create(1));
    EXPECT_LE(tip_->getNextMenu()->getPosition().y, 0);
    tip_->admobNotification(stage::Integer::create(2));
    EXPECT_EQ(tip_->getNextMenu()->getPosition(), stage::Point(0, 0));
    // A String does not count as an Integer, even when it reads "1".
    tip_->admobNotification(stage::String::create("1"));
    EXPECT_EQ(tip_->getNextMenu()->getPosition(), stage::Point(0, 0));
}

// On a small frame the salon behind the tip keeps only the pixels it covers,
// and its whole picture leaves the cache.
TEST_F(LevelTipTest, OnASmallFrameTheBackgroundKeepsOnlyItsPixels) {
    stage::Director* d = stage::Director::getInstance();
    const stage::Size frameBefore = d->getFrameSize();
    // Set before enter(), so that the screen is built for the small frame.
    d->setFrameSize({192, 288});
    enter(2);
    const stage::Sprite* shown = ShownPicture::showing(tip_->getBackground());
    ASSERT_NE(shown, nullptr);
    // The picture on view is a separate sprite standing in for the background node.
    EXPECT_NE(shown, tip_->getBackground());
    EXPECT_EQ(shown->getTexture()->getPixelsWide() * shown->getTexture()->getPixelsHigh(),
              192 * 288);
    EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey(CorePlayView::kBackgroundFile),
              nullptr);
    d->setFrameSize(frameBefore);
}

}  // namespace
