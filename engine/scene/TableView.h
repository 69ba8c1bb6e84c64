#pragma once

#include <deque>
#include <vector>

#include "engine/scene/ScrollView.h"
#include "engine/scene/TableViewCell.h"

namespace stage {

class TableView;

struct TableViewDataSource {
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView*) { return {0, 0}; }
    // Size of one cell; by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) {
        return cellSizeForTable(table);
    }
    // A cell for the index, ideally taken from table->dequeueCell().
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

struct TableViewDelegate : ScrollViewDelegate {
    // A touch went down and up on the cell without scrolling.
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    // A touch went down on the cell / that touch turned into a scroll or ended.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell is leaving the view for the reuse queue.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

enum class TableViewFillOrder { TopDown, BottomUp };

// A scroll view showing a list of cells in one direction. Only the cells in
// view exist in the container: cells leaving it go to a reuse queue, and the
// data source is asked again when an index comes back into view.
class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* source, const Size& viewSize);
    bool init(TableViewDataSource* source, const Size& viewSize);
    bool init() override { return init(nullptr, Size{200, 200}); }
    TableView();
    ~TableView() override;

    void setDataSource(TableViewDataSource* s) { dataSource_ = s; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
    // Vertical (the default) or horizontal.
    void setDirection(ScrollViewDirection d);
    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source for everything again. The first load shows the
    // start of the list (its top when filled from the top); later loads keep
    // the offset, brought back into range.
    void reloadData();
    // A cell waiting for reuse, or null.
    TableViewCell* dequeueCell();
    // The cell in view for idx, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    // Rebuilds one cell in view.
    void updateCellAtIndex(unsigned idx);
    size_t cellsInUse() const { return used_.size(); }
    size_t cellsQueued() const { return freed_.size(); }
    // Position of cell idx's lower-left corner in the container.
    Point offsetFromIndex(unsigned idx) const;
    // Index of the cell under a container point, or kInvalidIndex.
    unsigned indexFromOffset(Point containerPoint) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void setTouchEnabled(bool on) override;

protected:
    void onScrolled() override;

private:
    bool vertical() const { return getDirection() != ScrollViewDirection::Horizontal; }
    void updateCellPositions();
    void updateContentSize();
    unsigned cellCount() const;
    // Index along the list at distance d from its start (clamped).
    unsigned indexAtDistance(float d) const;
    void recycle(TableViewCell* cell);
    void addCell(unsigned idx);
    void dropHighlight();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    TableViewFillOrder fillOrder_ = TableViewFillOrder::TopDown;
    std::vector<float> positions_;  // distance of each cell's start from the list start; +1 total
    std::vector<TableViewCell*> used_;  // children of the container, by index
    std::deque<RefPtr<TableViewCell>> freed_;
    TableViewCell* touchedCell_ = nullptr;
    bool loadedOnce_ = false;
};

}  // namespace stage
