/*
 * Creates an autoreleased table cell that holds no index yet.
 */
#include "engine/ui/TableViewCell.h"

namespace eng {

TableViewCell* TableViewCell::create()
{
    auto* cell = new TableViewCell();
    return autoreleaseIfInitialized(cell, cell->init());
}

} // namespace eng
