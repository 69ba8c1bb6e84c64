/*
 * Shows a long list while keeping just the cells in view in the container. reloadData() turns the
 * data source's sizes into running start distances in positions_; from then on onScrolled() maps
 * the scroll offset to a range of indices, recycles the cells outside it and asks the data source
 * for the missing ones. Cells in view sit in used_, sorted by index for binary search, and
 * recycled ones wait in freed_ for dequeueCell(). A touch remembers its cell in touchedCell_,
 * which is cleared before that cell is recycled. No cell is shown until reloadData() has been
 * called once.
 */
#include "engine/scene/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Touch.h"

namespace stage {

namespace {
// Cells kept for reuse beyond those in view; more are let go.
constexpr size_t kSpareCells = 8;

float listExtent(const Size& content, bool vertical) {
    return vertical ? content.height : content.width;
}
}  // namespace

TableView::TableView() = default;

TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    return createAutoreleased<TableView>(source, viewSize);
}

bool TableView::init(TableViewDataSource* source, const Size& viewSize) {
    if (!ScrollView::init(viewSize, nullptr)) return false;
    dataSource_ = source;
    ScrollView::setDirection(ScrollViewDirection::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    ScrollView::setDelegate(d);
}

void TableView::setDirection(ScrollViewDirection d) {
    if (d != ScrollViewDirection::Horizontal) d = ScrollViewDirection::Vertical;
    if (d == getDirection()) return;
    ScrollView::setDirection(d);
    // Forgetting the first load sends the next reload to the start of the list. An empty
    // positions_ means nothing was loaded yet, so there is nothing to lay out again.
    loadedOnce_ = false;
    if (!positions_.empty()) reloadData();
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    loadedOnce_ = false;
    if (!positions_.empty()) reloadData();
}

unsigned TableView::cellCount() const {
    // positions_ has one entry more than there are cells: sizes 40 and 60 give {0, 40, 100}, so 2
    // cells.
    return positions_.empty() ? 0 : static_cast<unsigned>(positions_.size() - 1);
}

void TableView::reloadData() {
    dropHighlight();
    // Walks a copy, since recycle() erases from used_.
    for (TableViewCell* cell : std::vector<TableViewCell*>(used_)) recycle(cell);
    used_.clear();
    updateContentSize();
    onScrolled();
}

void TableView::updateContentSize() {
    positions_.assign(1, 0.0f);
    unsigned n = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    for (unsigned i = 0; i < n; ++i) {
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        // A negative size counts as zero, which keeps positions_ ascending for the binary
        // searches.
        positions_.push_back(positions_.back() + std::max(0.0f, vertical() ? s.height : s.width));
    }
    const Size& view = getViewSize();
    // A short list still starts at the top of the view.
    float extent = std::max(positions_.back(), vertical() ? view.height : view.width);
    ScrollView::setContentSize(vertical() ? Size{view.width, extent} : Size{extent, view.height});
    if (!loadedOnce_) {
        loadedOnce_ = true;
        bool topDown = vertical() && fillOrder_ == TableViewFillOrder::TopDown;
        setContentOffset(topDown ? minContainerOffset() : maxContainerOffset());
    }
}

Point TableView::offsetFromIndex(unsigned idx) const {
    if (idx >= cellCount()) return {};
    float start = positions_[idx], end = positions_[idx + 1];
    if (!vertical()) return {start, 0};
    if (fillOrder_ == TableViewFillOrder::BottomUp) return {0, start};
    // y grows upwards, so a list filled from the top is mirrored: with sizes 40 and 60 in a
    // content height of 300, cell 0 sits at 260 and cell 1 at 200.
    return {0, listExtent(getContentSize(), true) - end};
}

unsigned TableView::indexAtDistance(float d) const {
    // The last start not beyond d wins, so a cell of zero size is passed over: with {0, 50, 50,
    // 100} and d = 50 the result is 2. The clamp needs at least one cell, which both callers check
    // first.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), d);
    long i = static_cast<long>(it - positions_.begin()) - 1;
    return static_cast<unsigned>(std::clamp<long>(i, 0, static_cast<long>(cellCount()) - 1));
}

unsigned TableView::indexFromOffset(Point p) const {
    if (cellCount() == 0) return TableViewCell::kInvalidIndex;
    float d = vertical() ? p.y : p.x;
    if (vertical() && fillOrder_ == TableViewFillOrder::TopDown)
        d = listExtent(getContentSize(), true) - d;
    if (d < 0 || d >= positions_.back()) return TableViewCell::kInvalidIndex;
    return indexAtDistance(d);
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto it = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const TableViewCell* c, unsigned i) { return c->getIdx() < i; });
    return (it != used_.end() && (*it)->getIdx() == idx) ? *it : nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    // The local reference keeps the cell alive across pop_front(); the autoreleased one then lets
    // it outlive this call until the caller adds it somewhere.
    RefPtr<TableViewCell> cell = freed_.front();
    freed_.pop_front();
    cell->retain();
    cell->autorelease();
    return cell.get();
}

void TableView::recycle(TableViewCell* cell) {
    if (cell == touchedCell_) dropHighlight();
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    // Removing the cell from the container may drop its last other reference. It leaves used_
    // before reset() clears its index, which the sorted lookups rely on.
    RefPtr<TableViewCell> keep(cell);
    auto it = std::find(used_.begin(), used_.end(), cell);
    if (it != used_.end()) used_.erase(it);
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    // The queue may grow to the number of cells in use plus 8; beyond that the cell goes with
    // keep.
    if (freed_.size() < used_.size() + kSpareCells) freed_.push_back(keep);
}

void TableView::addCell(unsigned idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // Without a cell the index stays empty, and the next onScrolled() with it in view asks again.
    if (!cell) return;
    RefPtr<TableViewCell> keep(cell);
    if (std::find(used_.begin(), used_.end(), cell) != used_.end()) {
        // One cell cannot stand for two indices; the second is left empty.
        log("TableView: the data source gave cell %u the cell already shown for %u", idx,
            cell->getIdx());
        return;
    }
    // A data source may hand back a queued cell without dequeuing it.
    freed_.erase(std::remove_if(freed_.begin(), freed_.end(),
                                [&](const RefPtr<TableViewCell>& c) { return c.get() == cell; }),
                 freed_.end());
    cell->setIdx(idx);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    auto it = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const TableViewCell* c, unsigned i) { return c->getIdx() < i; });
    used_.insert(it, cell);
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (idx >= cellCount()) return;
    if (TableViewCell* old = cellAtIndex(idx)) recycle(old);
    addCell(idx);
}

void TableView::onScrolled() {
    unsigned n = cellCount();
    if (n == 0 || !dataSource_) return;
    Point off = getContentOffset();
    const Size& view = getViewSize();
    float from, to;
    if (!vertical()) {
        from = -off.x;
        to = from + view.width;
    } else if (fillOrder_ == TableViewFillOrder::BottomUp) {
        from = -off.y;
        to = from + view.height;
    } else {
        float extent = listExtent(getContentSize(), true);
        // Top-down distances count from the content's upper edge: with extent 1000, view height
        // 300 and offset -700, the range is 0 to 300.
        from = extent + off.y - view.height;
        to = extent + off.y;
    }
    from = std::max(from, 0.0f);
    to = std::min(to, positions_.back());
    if (to <= from) {
        for (TableViewCell* cell : std::vector<TableViewCell*>(used_)) recycle(cell);
        return;
    }
    unsigned first = indexAtDistance(from);
    // A cell that only touches the far edge is not in view.
    unsigned last = indexAtDistance(std::nextafter(to, from));
    // Recycling first lets the data source dequeue these cells for the indices filled below.
    for (TableViewCell* cell : std::vector<TableViewCell*>(used_))
        if (cell->getIdx() < first || cell->getIdx() > last) recycle(cell);
    for (unsigned i = first; i <= last; ++i)
        if (!cellAtIndex(i)) addCell(i);
}

void TableView::dropHighlight() {
    TableViewCell* cell = touchedCell_;
    // Cleared before the callback, so a delegate that causes another call here finds nothing to
    // unhighlight.
    touchedCell_ = nullptr;
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
}

bool TableView::touchBegan(Touch* touch) {
    if (!ScrollView::touchBegan(touch)) return false;
    Point p = getContainer()->convertToNodeSpace(touch->getLocation());
    unsigned idx = indexFromOffset(p);
    touchedCell_ = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::touchMoved(Touch* touch) {
    // The base class goes first, so that isTouchMoved() below already takes this move into
    // account.
    ScrollView::touchMoved(touch);
    if (touchedCell_ && isTouchMoved()) dropHighlight();
}

void TableView::touchEnded(Touch* touch) {
    RefPtr<TableView> self(this);  // a tap may take the table off the tree
    if (touch->getID() == trackedTouchId() && touchedCell_) {
        TableViewCell* cell = touchedCell_;
        RefPtr<TableViewCell> keep(cell);
        // The highlight ends before the tap is reported; keep holds the cell in case either
        // callback recycles it.
        dropHighlight();
        bool tap = !isTouchMoved() && isPointInView(touch->getLocation());
        if (tap && tableDelegate_) tableDelegate_->tableCellTouched(this, cell);
    }
    ScrollView::touchEnded(touch);
}

void TableView::touchCancelled(Touch* touch) {
    if (touch->getID() == trackedTouchId()) dropHighlight();
    ScrollView::touchCancelled(touch);
}

void TableView::setTouchEnabled(bool on) {
    if (!on) dropHighlight();
    ScrollView::setTouchEnabled(on);
}

}  // namespace stage
