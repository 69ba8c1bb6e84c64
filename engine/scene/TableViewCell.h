#pragma once

#include "engine/scene/Node.h"

namespace stage {

// A row (or column) of a TableView. The table sets its index and position;
// what it shows is up to the data source. Cells scrolled out of view are kept
// for reuse (TableView::dequeueCell) with their children intact.
class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = 0xffffffffu;
    static TableViewCell* create();
    TableViewCell() = default;

    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Called when the cell leaves the table for the reuse queue.
    virtual void reset() { idx_ = kInvalidIndex; }

private:
    unsigned idx_ = kInvalidIndex;
};

}  // namespace stage
