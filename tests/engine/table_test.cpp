/*
 * Drives a table view through its data source and delegate hooks and checks which cells it holds,
 * where they sit and what it reports. One Rows object plays both roles: it hands out tagged cells
 * and records builds, taps, highlights and scrolls for the tests to compare. Layout is tested by
 * moving the content offset directly, taps and drags by sending world-coordinate touches through
 * the Director's dispatcher. The y axis points up and row 0 has the highest y, so the start of the
 * list is the smallest offset: 300 - 2000 = -1700.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Touch.h"
#include "engine/scene/TableView.h"
#include "fx_support.h"

namespace stage {
namespace {

// Twenty 100-unit rows in a 100 x 300 view; counts the cells it had to make
// and remembers which index each cell was last built for.
struct Rows : TableViewDataSource, TableViewDelegate {
    unsigned count = 20;
    Size cell{100, 100};
    int made = 0;
    std::map<unsigned, int> builds;  // index -> times built
    std::vector<unsigned> taps, highlights, unhighlights;
    int scrolls = 0;

    Size cellSizeForTable(TableView*) override { return cell; }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    // Takes a recycled cell first and makes one only when none is waiting, so made counts new
    // cells while builds counts requests. A recycled cell may still carry children from its former
    // index, hence the clearing.
    TableViewCell* tableCellAtIndex(TableView* t, unsigned idx) override {
        TableViewCell* c = t->dequeueCell();
        if (!c) {
            c = TableViewCell::create();
            ++made;
        }
        c->removeAllChildren();
        c->setTag(static_cast<int>(idx));  // what the cell shows
        ++builds[idx];
        return c;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { taps.push_back(c->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* c) override {
        highlights.push_back(c->getIdx());
    }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override {
        unhighlights.push_back(c->getIdx());
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

class TableTest : public testing::FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        table_ = TableView::create(&rows_, {100, 300});
        table_->setDelegate(&rows_);
        table_->setPosition(10, 20);
        scene()->addChild(table_);
        table_->reloadData();
    }
    // Compares the tag written by the data source with the index given by the table; they differ
    // if a cell is reused without being rebuilt. The set would merge two cells with one index, so
    // counts are checked through cellsInUse() instead.
    std::set<unsigned> shown() const {
        std::set<unsigned> out;
        for (Node* n : table_->getContainer()->getChildren()) {
            auto* c = static_cast<TableViewCell*>(n);
            EXPECT_EQ(c->getTag(), static_cast<int>(c->getIdx())) << "cell shows a stale index";
            out.insert(c->getIdx());
        }
        return out;
    }
    // A touch through the dispatcher, in world coordinates.
    void press(Point p) { dispatcher()->touchesBegan(1, p); }
    void move(Point p) { dispatcher()->touchesMoved(1, p); }
    void release(Point p) { dispatcher()->touchesEnded(1, p); }
    TouchDispatcher* dispatcher() const { return Director::getInstance()->getTouchDispatcher(); }

    Rows rows_;
    TableView* table_ = nullptr;
};

// Row i starts at y 2000 - 100 * (i + 1), so row 0 covers 1900..2000. Offset -1700 puts that at
// 200..300 in the view, and its top edge at world y 20 + 300. Offset 0 shows content y 0..300,
// which is rows 17 to 19.
TEST_F(TableTest, FirstLoadShowsTheTopFilledFromTheTop) {
    EXPECT_EQ(table_->getContentSize(), (Size{100, 2000}));
    EXPECT_EQ(table_->getContentOffset(), table_->minContainerOffset());
    EXPECT_EQ(shown(), (std::set<unsigned>{0, 1, 2}));
    // Cell 0 sits at the top of the view.
    EXPECT_EQ(table_->cellAtIndex(0)->convertToWorldSpace({0, 100}), (Point{10, 320}));
    table_->setContentOffset(table_->maxContainerOffset());
    EXPECT_EQ(shown(), (std::set<unsigned>{17, 18, 19}));
}

TEST_F(TableTest, CellsAreRebuiltWhenTheyComeBackAndStayFew) {
    Point top = table_->minContainerOffset();
    // Between row edges the 300-unit view touches four rows: at offset -1690 it covers content y
    // 1690..1990, parts of rows 0 and 3 and all of 1 and 2. Hence the limit of 4.
    for (float y = top.y; y <= 0; y += 10) {
        table_->setContentOffset({0, y});
        EXPECT_LE(table_->cellsInUse(), 4u);
    }
    EXPECT_LE(rows_.made, 5);  // recycled, not made anew
    int before = rows_.builds[0];
    table_->setContentOffset(top);
    EXPECT_EQ(rows_.builds[0], before + 1);  // asked again when back in view
    EXPECT_EQ(shown(), (std::set<unsigned>{0, 1, 2}));
    EXPECT_LE(rows_.made, 5);
}

TEST_F(TableTest, ReloadAsksAgainAndKeepsTheOffset) {
    table_->setContentOffset({0, -1000});
    rows_.count = 12;  // content 1200: -1000 is out of range now
    table_->reloadData();
    // Twelve rows make the smallest offset 300 - 1200 = -900, and reloadData() pulls -1000 up to
    // it.
    EXPECT_EQ(table_->getContentOffset(), (Point{0, -900}));
    EXPECT_EQ(shown(), (std::set<unsigned>{0, 1, 2}));
    rows_.count = 0;
    table_->reloadData();
    EXPECT_TRUE(shown().empty());
}

TEST_F(TableTest, ShortListStartsAtTheTop) {
    rows_.count = 2;
    TableView* t = TableView::create(&rows_, {100, 300});
    scene()->addChild(t);
    t->reloadData();
    // Two rows fill 200 of 300 units but hang from the view's top: 300 - 100 = 200, then 300 - 200
    // = 100.
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), (Point{0, 200}));
    EXPECT_EQ(t->cellAtIndex(1)->getPosition(), (Point{0, 100}));
}

// A travel of 5 still counts as a tap and leaves the offset alone; 40 turns into a scroll, which
// moves the offset and drops the tap. Either way the highlight given on press is taken back
// exactly once.
TEST_F(TableTest, TapVersusScroll) {
    struct Case {
        const char* name;
        float dy;  // finger travel before release
        bool tapped;
    };
    const Case cases[] = {{"still", 0, true}, {"jitter", 5, true}, {"scroll", 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table_->setContentOffset(table_->minContainerOffset());
        rows_.taps.clear();
        rows_.highlights.clear();
        rows_.unhighlights.clear();
        Point offset = table_->getContentOffset();
        press({50, 270});  // row 0 (view y 250..300 shows it)
        EXPECT_EQ(rows_.highlights, (std::vector<unsigned>{0}));
        move({50, 270 + c.dy});
        release({50, 270 + c.dy});
        EXPECT_EQ(rows_.taps.size(), c.tapped ? 1u : 0u);
        if (c.tapped) {
            EXPECT_EQ(rows_.taps[0], 0u);
        }
        EXPECT_EQ(rows_.unhighlights, (std::vector<unsigned>{0}));
        EXPECT_EQ(table_->getContentOffset().y != offset.y, !c.tapped);
    }
}

TEST_F(TableTest, TouchesOffIgnoresAndStopsADrag) {
    table_->setTouchEnabled(false);
    press({50, 270});
    release({50, 270});
    EXPECT_TRUE(rows_.taps.empty());
    EXPECT_TRUE(rows_.highlights.empty());

    table_->setTouchEnabled(true);
    press({50, 100});
    move({50, 150});
    Point offset = table_->getContentOffset();
    // The 50-unit move has already started a drag. Switching touches off must end it at once, so
    // the next move changes nothing although the finger is still down.
    table_->setTouchEnabled(false);  // as a drag out of the list does
    move({50, 250});
    EXPECT_EQ(table_->getContentOffset(), offset);
    EXPECT_FALSE(table_->isDragging());
    release({50, 250});
}

TEST_F(TableTest, TouchesOutsideTheViewOrOnAHiddenTableAreNotClaimed) {
    press({50, 330});  // above the view
    release({50, 330});
    table_->setVisible(false);
    press({50, 270});
    release({50, 270});
    EXPECT_TRUE(rows_.highlights.empty());
}

TEST_F(TableTest, HorizontalTableLaysCellsLeftToRight) {
    rows_.cell = {60, 300};
    TableView* t = TableView::create(&rows_, {100, 300});
    t->setDirection(ScrollViewDirection::Horizontal);
    scene()->addChild(t);
    t->reloadData();
    EXPECT_EQ(t->getContentSize(), (Size{1200, 300}));
    EXPECT_EQ(t->getContentOffset(), (Point{0, 0}));
    EXPECT_EQ(t->cellAtIndex(1)->getPosition(), (Point{60, 0}));
    // Cells 0 (0..60) and 1 (60..120) reach into the 100-unit view. Offset -600 shows content x
    // 600..700, so cell 10 exists and cell 0 is looked up as null.
    EXPECT_EQ(t->cellsInUse(), 2u);
    t->setContentOffset({-600, 0});
    EXPECT_NE(t->cellAtIndex(10), nullptr);
    EXPECT_EQ(t->cellAtIndex(0), nullptr);
}

TEST_F(TableTest, AnimatedOffsetUpdatesCellsAlongTheWay) {
    table_->setContentOffset(table_->maxContainerOffset());  // the end
    rows_.scrolls = 0;
    table_->setContentOffsetInDuration(table_->minContainerOffset(), 0.8f);
    // Half the time covers half the way, 0 to -850. The view then shows content y 850..1150, which
    // includes row 9 at 1000..1100.
    table_->update(0.4f);
    EXPECT_FLOAT_EQ(table_->getContentOffset().y, -850);
    EXPECT_NE(table_->cellAtIndex(9), nullptr);
    table_->update(0.4f);
    EXPECT_EQ(table_->getContentOffset(), table_->minContainerOffset());
    EXPECT_EQ(shown(), (std::set<unsigned>{0, 1, 2}));
    EXPECT_EQ(rows_.scrolls, 2);
}

// A data source that hands out one cell for every index: the table shows it
// once, reports the fault and stays sound while it scrolls.
TEST_F(TableTest, OneCellForEveryIndexIsShownOnceAndReported) {
    struct Lazy : TableViewDataSource {
        RefPtr<TableViewCell> only{TableViewCell::create()};
        Size cellSizeForTable(TableView*) override { return {100, 100}; }
        unsigned numberOfCellsInTableView(TableView*) override { return 20; }
        TableViewCell* tableCellAtIndex(TableView*, unsigned) override { return only.get(); }
    } lazy;
    TableView* t = TableView::create(&lazy, {100, 300});
    scene()->addChild(t);
    t->reloadData();
    EXPECT_EQ(t->cellsInUse(), 1u);
    EXPECT_TRUE(logged("already shown"));
    for (float y = t->minContainerOffset().y; y <= 0; y += 50) t->setContentOffset({0, y});
    EXPECT_EQ(t->cellsInUse(), 1u);
    EXPECT_EQ(t->getContainer()->getChildrenCount(), 1u);
    // The data source dies with this function while the scene outlives it, so the table leaves the
    // scene first.
    t->removeFromParent();
}

}  // namespace
}  // namespace stage
