#pragma once

#include "engine/base/Geometry.h"

namespace eng {

class TableView;
class TableViewCell;

// What a table view asks its owner. On reloadData it asks, in this order: the
// number of cells, the size of each cell from index 0 up, then the cells of the
// visible range (plus a margin) from the lowest index up; scrolling asks only for
// cells that come into range.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
    // Every cell's size unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table)
    {
        (void)table;
        return {};
    }
    virtual Size tableCellSizeForIndex(TableView* table, long idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    // A new cell, or one from table->dequeueCell() filled afresh.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
};

} // namespace eng
