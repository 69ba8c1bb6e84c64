/*
 * Tests the tool panel, a background with a scrolling list of entries, by touching it and
 * advancing time: sliding in and out, choosing an entry, dragging one out to the left, and coping
 * with bad data files. A recording delegate turns the panel's callbacks into a list of reports,
 * which the tests read for content and order. The open() helper waits until a panel takes touches,
 * and reports pile up across panels unless a test clears them. The data tests put their own plist
 * in front of the game's, and do so before they make a panel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScreenTestFixture.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "game/model/ColorSprite.h"
#include "game/tools/ToolDetailDrag.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolVariantCounts.h"

namespace {

// One delegate callback, flattened. Only a click fills colour, only a move fills to and only an
// end fills rect; in other reports those fields say nothing about the call.
struct Report {
    std::string what;  // "click", "start", "move", "end"
    int type = 0, idx = 0;
    stage::Color3B colour;
    stage::Point to;
    stage::Rect rect;
};

struct RecordingListener : ToolDetailsViewDelegate {
    std::vector<Report> reports;
    void callBackForTDVClicked(ToolsType t, int idx, const stage::Color3B& c) override {
        reports.push_back({"click", t, idx, c, {}, {}});
    }
    void callBackForTDVStart(ToolsType t, int idx) override {
        reports.push_back({"start", t, idx, {}, {}, {}});
    }
    void callBackForTDVDraging(ToolDetailDrag* d, const stage::Point&,
                               const stage::Point& to) override {
        reports.push_back({"move", d->getToolType(), d->getIdx(), {}, to, {}});
    }
    void callBackForTDVDragEnd(ToolsType t, int idx, const stage::Rect& r) override {
        reports.push_back({"end", t, idx, {}, {}, r});
    }
    size_t count(const std::string& what) const {
        size_t n = 0;
        for (const Report& r : reports) n += r.what == what;
        return n;
    }
};

class ToolDetailsViewTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The variant counts are shared state and the last test replaces the file behind them, so
        // they are dropped before and after each test; otherwise one test's counts could reach the
        // next.
        ToolVariantCounts::reset();
    }
    void TearDown() override {
        ToolVariantCounts::reset();
        ScreenTest::TearDown();
    }
    // A panel slid in and past its intro, ready for touches.
    ToolDetailsView* open(ToolsType type) {
        ToolDetailsView* view = ToolDetailsView::createWithToolsType(type);
        EXPECT_NE(view, nullptr);
        view->setDelegate(&listener);
        scene()->addChild(view, 1);
        // The wait is almost nothing, so the 0.9 s below cover the slide and a long list's roll to
        // its top, during which taps are ignored.
        view->showTDV(0.01f);
        advance(0.9);
        return view;
    }
    // Gives the middle of an entry in world coordinates, ready to be tapped. Only an entry
    // scrolled into view has a cell; for another the test fails and a default point comes back, so
    // scroll first.
    static stage::Point cellCentre(ToolDetailsView* view, unsigned idx) {
        stage::TableViewCell* cell = view->getTableView()->cellAtIndex(idx);
        EXPECT_NE(cell, nullptr) << "entry " << idx << " is not in view";
        if (!cell) return {};
        const stage::Size size = view->cellSizeForTable(nullptr);
        return cell->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    // Puts a colour table of our own in front of the game's.
    void useColourFile(const std::string& xml) {
        const std::string dir = writable_ + "/cols";
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its folder joins the search paths.
        std::ofstream(dir + "/ColorsValues.plist") << xml;
        auto* files = stage::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), dir);
        files->setSearchPaths(paths);
    }
    RecordingListener listener;
};

TEST_F(ToolDetailsViewTest, SlidesInFromTheRightEdgeAndOutAgain) {
    // This reference keeps the panel alive after it takes itself off the scene, so its parent and
    // reference count can still be read.
    stage::RefPtr<ToolDetailsView> view(ToolDetailsView::createWithToolsType(ToolsTypeEyebrow));
    scene()->addChild(view.get());
    stage::Sprite* bg = view->getBackground();
    const float half = bg->getContentSize().width * 0.5f;
    // The position is the centre of the background. At 768 + half its left edge meets the screen's
    // right edge and it is hidden; at 768 - half its right edge does and it is fully shown.
    EXPECT_FLOAT_EQ(bg->getPositionX(), 768 + half);
    EXPECT_FLOAT_EQ(bg->getPositionY(), 576);
    audio().clearCalls();
    view->showTDV(0.51f);
    EXPECT_EQ(countPlays("sound/Common_choose_01.mp3"), 1u);
    advance(0.5);
    EXPECT_FLOAT_EQ(bg->getPositionX(), 768 + half);  // still waiting
    // 0.5 + 0.27 is 0.77 s, so after the wait of 0.51 s the slide has 0.26 s to finish, the same
    // time the later moves get.
    advance(0.27);
    EXPECT_NEAR(bg->getPositionX(), 768 - half, 0.01);
    view->setCurVisible(false);
    advance(0.26);
    EXPECT_NEAR(bg->getPositionX(), 768 + half, 0.01);
    view->setCurVisible(true);
    advance(0.26);
    EXPECT_NEAR(bg->getPositionX(), 768 - half, 0.01);
    // The returned time is longer than the panel stays: it is still in the scene after 0.2 s and
    // gone by 0.3 s.
    EXPECT_FLOAT_EQ(view->removeTDV(), 0.5f);
    advance(0.2);
    EXPECT_EQ(view->getParent(), scene());
    advance(0.1);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(view->getReferenceCount(), 1u);  // only the test holds it now
}

// The long pen list starts at its end and rolls to its top as the panel arrives. The offsets may
// look reversed: the maximum is the end of the list and the minimum its top.
TEST_F(ToolDetailsViewTest, LongListsRollToTheirTopAndWaitForItBeforeTakingTouches) {
    ToolDetailsView* view = ToolDetailsView::createWithToolsType(ToolsTypePen);
    view->setDelegate(&listener);
    scene()->addChild(view);
    stage::TableView* table = view->getTableView();
    EXPECT_EQ(view->getCellCount(), 12);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->maxContainerOffset().y);  // its end
    view->showTDV(0.01f);
    advance(0.3);
    // Entry 8 is near the end of the twelve, so it is in view this early; the tap lands on a real
    // cell and is still ignored.
    tap(cellCentre(view, 8));
    EXPECT_EQ(listener.count("click"), 0u);
    advance(0.6);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);  // its top
    tap(cellCentre(view, 0));
    ASSERT_EQ(listener.count("click"), 1u);

    // The skin list: three tall cells fill it, it starts at its top and takes taps at once.
    ToolDetailsView* skin = ToolDetailsView::createWithToolsType(ToolsTypeSkin);
    skin->setDelegate(&listener);
    view->removeFromParent();
    scene()->addChild(skin);
    EXPECT_FLOAT_EQ(skin->cellSizeForTable(nullptr).height * 3, 586);
    EXPECT_FLOAT_EQ(skin->getTableView()->getContentOffset().y,
                    skin->getTableView()->minContainerOffset().y);
    // Puts the panel in place without showTDV, so no time passes and the tap shows that this list
    // has nothing to wait for.
    skin->getBackground()->setPosition(skin->shownPosition());
    tap(cellCentre(skin, 2));
    EXPECT_EQ(listener.count("click"), 2u);
}

TEST_F(ToolDetailsViewTest, ColourEntriesReportTheirColourAndThePenRingFollowsTheChoice) {
    struct Case {
        ToolsType type;
        int idx;
        stage::Color3B colour;
        const char* swatch;  // picture of the tag-1 swatch, null: none checked
        bool ring;
    };
    const Case cases[] = {
        {ToolsTypePen, 0, {255, 255, 255}, nullptr, true},  // the eraser
        {ToolsTypePen, 4, {255, 225, 60}, "tdv_color_icon_4.png", true},
        {ToolsTypeSpray, 8, {1, 1, 1}, "tdv_mColor1_icon.png", true},
        {ToolsTypeSpray, 9, {2, 2, 2}, "tdv_mColor2_icon.png", true},
        {ToolsTypeSkin, 1, {237, 181, 140}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.type << " entry " << c.idx);
        listener.reports.clear();
        ToolDetailsView* view = open(c.type);
        stage::TableView* table = view->getTableView();
        // Entries 8 and 9 lie below the part shown at the top, so the list goes to its end to give
        // them cells.
        if (c.idx > 4) table->setContentOffset(table->maxContainerOffset());
        stage::TableViewCell* cell = table->cellAtIndex(c.idx);
        ASSERT_NE(cell, nullptr);
        if (c.type == ToolsTypePen && c.idx == 0) {
            EXPECT_TRUE(
                shows(static_cast<stage::Sprite*>(cell->getChildByTag(66)), "tdv_clear.png"));
        }
        if (c.swatch) {
            EXPECT_TRUE(shows(static_cast<stage::Sprite*>(cell->getChildByTag(1)), c.swatch));
        }
        if (c.type == ToolsTypeSkin) {
            auto* swatch = dynamic_cast<ColorSprite*>(cell->getChildByTag(1));
            ASSERT_NE(swatch, nullptr);
            EXPECT_EQ(swatch->getCurrentDesignatingColor(), c.colour);
        }
        tap(cellCentre(view, c.idx));
        ASSERT_EQ(listener.reports.size(), 1u);
        EXPECT_EQ(listener.reports[0].type, c.type);
        EXPECT_EQ(listener.reports[0].idx, c.idx);
        EXPECT_EQ(listener.reports[0].colour, c.colour);
        EXPECT_EQ(view->getColourTip() != nullptr, c.ring);
        if (c.ring) {
            EXPECT_EQ(view->getColourTip()->getParent(), cell);
        }
        view->removeFromParent();
    }
}

// Cells are reused as the list scrolls, so the ring has to leave a cell that goes out of view and
// return when its entry does.
TEST_F(ToolDetailsViewTest, PenRingComesBackWithItsEntryAfterScrolling) {
    ToolDetailsView* view = open(ToolsTypePen);
    stage::TableView* table = view->getTableView();
    tap(cellCentre(view, 4));
    tap(cellCentre(view, 1));  // the ring moves, it is never on two entries
    ASSERT_NE(view->getColourTip(), nullptr);
    EXPECT_EQ(view->getColourTip()->getParent(), table->cellAtIndex(1));
    EXPECT_EQ(table->cellAtIndex(4)->getChildrenCount(), 2u);
    table->setContentOffset(table->maxContainerOffset());
    EXPECT_EQ(table->cellAtIndex(1), nullptr);
    table->setContentOffset(table->minContainerOffset());
    ASSERT_NE(table->cellAtIndex(1), nullptr);
    EXPECT_EQ(view->getColourTip()->getParent(), table->cellAtIndex(1));
    // An entry without the ring has two children. The neighbours are counted because a reused cell
    // that kept the ring would show it on the wrong entry.
    for (unsigned i = 2; i < 5; ++i)
        EXPECT_EQ(table->cellAtIndex(i)->getChildrenCount(), 2u) << "entry " << i;
}

// A pull counts as a drag when it goes mostly left on an entry that has a picture to drag. By
// (-200, -30) entry 2 of the eyebrows comes out; by (-20, -200) it does not, and entry 0 of the
// same list stays put even by (-200, 0).
TEST_F(ToolDetailsViewTest, PullingAnItemLeftDragsItOutAndReportsTheDrop) {
    struct Case {
        ToolsType type;
        int idx;
        stage::Point move;  // from the cell centre
        bool drags;
    };
    const Case cases[] = {
        {ToolsTypeEyebrow, 2, {-200, -30}, true},  {ToolsTypeHeaddress, 0, {-300, 40}, true},
        {ToolsTypeClothes, 3, {-250, 0}, true},    {ToolsTypeBangs, 1, {-220, 10}, true},
        {ToolsTypeEyebrow, 0, {-200, 0}, false},   {ToolsTypeEarring, 0, {-200, 0}, false},
        {ToolsTypeEyebrow, 2, {-20, -200}, false},  // mostly vertical: the list scrolls
        {ToolsTypeEyebrow, 2, {150, 0}, false},     // to the right: nothing to drag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.type << " entry " << c.idx << " by ("
                                        << c.move.x << ", " << c.move.y << ")");
        listener.reports.clear();
        ToolDetailsView* view = open(c.type);
        const stage::Point from = cellCentre(view, c.idx);
        const stage::Point to = from + c.move;
        drag(from, to);
        if (!c.drags) {
            EXPECT_EQ(listener.count("start"), 0u);
            EXPECT_EQ(listener.count("end"), 0u);
            // The finger went too far for a tap, so a refused drag must not turn into a choice
            // either.
            EXPECT_EQ(listener.count("click"), 0u);
            view->removeFromParent();
            continue;
        }
        ASSERT_EQ(listener.count("start"), 1u);
        EXPECT_EQ(listener.reports[0].what, "start");
        EXPECT_EQ(listener.reports[0].idx, c.idx);
        EXPECT_GE(listener.count("move"), 1u);
        ASSERT_EQ(listener.reports.back().what, "end");
        // A reference into the vector, good only until another report is added; the tap further
        // down comes after its last use.
        const Report& end = listener.reports.back();
        EXPECT_EQ(end.type, c.type);
        EXPECT_EQ(end.idx, c.idx);
        EXPECT_GT(end.rect.size.width, 0);
        EXPECT_TRUE(end.rect.containsPoint(to));
        EXPECT_EQ(listener.count("click"), 0u);
        // Both the panel's pointer and its children are checked, as the pointer could be cleared
        // while the picture stays in the scene.
        EXPECT_EQ(view->getDragSprite(), nullptr);
        for (stage::Node* child : view->getChildren())
            EXPECT_EQ(dynamic_cast<ToolDetailDrag*>(child), nullptr) << "the picture stayed";
        // The list takes touches again after the drop.
        tap(cellCentre(view, c.idx));
        EXPECT_EQ(listener.count("click"), 1u);
        view->removeFromParent();
    }
}

TEST_F(ToolDetailsViewTest, AnEntryWithoutDragPictureIsStillChosenByATap) {
    const ToolsType types[] = {ToolsTypeBangs, ToolsTypeEyebrow, ToolsTypeEarring};
    for (ToolsType t : types) {
        listener.reports.clear();
        ToolDetailsView* view = open(t);
        tap(cellCentre(view, 0));
        ASSERT_EQ(listener.reports.size(), 1u) << t;
        EXPECT_EQ(listener.reports[0].idx, 0);
        EXPECT_EQ(listener.reports[0].colour, stage::Color3B::white());
        view->removeFromParent();
    }
}

// In this pen list key 1 has two parts, key 2 is missing, key 3 has a part above 255 and key 4 has
// no digits, so each gives the default. Key 5 has four parts: the first three are used and the 40
// is ignored.
TEST_F(ToolDetailsViewTest, BrokenColourTablesShowTheDefaultColourWithALogLine) {
    useColourFile(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>colVal-2</key><dict>
    <key>1</key><string>255|0</string>
    <key>3</key><string>300|0|0</string>
    <key>4</key><string>red|green|blue</string>
    <key>5</key><string>10|20|30|40</string>
  </dict>
</dict></plist>)");
    const stage::Color3B grey = ToolDetailsView::kFallbackColour;
    struct Case {
        ToolsType type;
        int idx;
        stage::Color3B want;
        const char* log;
    };
    const Case cases[] = {
        {ToolsTypePen, 1, grey, "\"255|0\" is not three numbers"},
        {ToolsTypePen, 2, grey, "the colour list has no entry"},
        {ToolsTypePen, 3, grey, "\"300|0|0\" is not three numbers"},
        {ToolsTypePen, 4, grey, "\"red|green|blue\" is not three numbers"},
        {ToolsTypePen, 5, {10, 20, 30}, nullptr},
        {ToolsTypePen, 0, {255, 255, 255}, nullptr},  // the eraser reads no colour
        {ToolsTypeSkin, 0, grey, "there is no colour list"},
        {ToolsTypeSpray, 3, grey, "there is no colour list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.type << " entry " << c.idx);
        // Clears before the panel is made, so that a line logged while it is being built counts as
        // well as one from the calls below.
        clearLogs();
        ToolDetailsView* view = ToolDetailsView::createWithToolsType(c.type);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getColor3B(c.idx), c.want);
        // Asked a second time on purpose: the answer must be the same and must not be logged
        // again.
        EXPECT_EQ(view->getColor3B(c.idx), c.want);
        const std::string entry =
            "colour " + std::to_string(c.idx) + " of tool " + std::to_string(c.type) + ": ";
        // One line per broken entry, however often it is drawn.
        EXPECT_EQ(countLogs(entry), c.log ? 1u : 0u);
        if (c.log) {
            EXPECT_EQ(countLogs(entry + c.log), 1u);
        }
    }
    // A tap on a broken entry reports the default colour, and the cells still build.
    ToolDetailsView* pen = open(ToolsTypePen);
    tap(cellCentre(pen, 3));
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].colour, grey);
    // Entry 2 is the one missing from the file; its cell still gets a swatch.
    EXPECT_NE(pen->getTableView()->cellAtIndex(2)->getChildByTag(1), nullptr);
}

// A negative count gives an empty list and a log line, and so does a missing one, while a proper
// count is used as it is. The scissors are a different case: no panel is made at all, so callers
// must expect null.
TEST_F(ToolDetailsViewTest, ListsTheVariantFileDoesNotCountAreEmpty) {
    const std::string dir = writable_ + "/datalist";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/toolVariants.plist")
        << "<plist version=\"1.0\"><dict><key>5</key><integer>-3</integer>"
           "<key>6</key><integer>4</integer></dict></plist>";
    auto* files = stage::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), dir);
    files->setSearchPaths(paths);
    EXPECT_EQ(ToolDetailsView::createWithToolsType(ToolsTypeEyebrow)->getCellCount(), 0);
    EXPECT_TRUE(logged("gives list 5 -3 entries"));
    EXPECT_EQ(ToolDetailsView::createWithToolsType(ToolsTypeEyeshadow)->getCellCount(), 4);
    EXPECT_EQ(ToolDetailsView::createWithToolsType(ToolsTypeHat)->getCellCount(), 0);
    EXPECT_TRUE(logged("no entry count for list 11"));
    EXPECT_EQ(ToolDetailsView::createWithToolsType(ToolsTypeScissors), nullptr);
}

}  // namespace
