#pragma once

namespace eng {

class TableView;
class TableViewCell;

// Told when a cell is tapped: pressed and released inside the same cell of a
// table that did not scroll in between.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

} // namespace eng
