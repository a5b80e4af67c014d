/*
 * Keeps cells only for the part of the table in view. reloadData asks the data source for the
 * count and sizes and turns them into running totals in m_starts, which map a scroll distance to
 * an index and an index to a position. Each move of the inner container then runs refreshCells,
 * which recycles cells that left the range and asks for those that entered it. A touch remembers
 * the cell it pressed and reports a tap if it is released on that same cell without a drag.
 */
#include "engine/ui/TableView.h"

#include "engine/scene/Touch.h"

#include <algorithm>

namespace eng {

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize)
{
    auto* table = new TableView();
    // The table stays empty until reloadData runs: m_starts holds just its closing 0, so
    // refreshCells returns early.
    table->m_dataSource = dataSource;
    return autoreleaseIfInitialized(table, table->initWithViewSize(viewSize));
}

bool TableView::initWithViewSize(Size viewSize)
{
    if (!ScrollView::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(viewSize);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == m_fillOrder)
        return;
    m_fillOrder = order;
    if (getNumberOfCells() > 0)
        reloadData();
}

void TableView::setDirection(Direction direction)
{
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    // m_starts holds lengths along the old axis, so a loaded table must be measured again, after
    // the direction has changed.
    if (getNumberOfCells() > 0)
        reloadData();
}

// Callers must drop the m_displayed entry themselves, and do so afterwards, so the limit still
// counts this cell: 3 displayed cells allow 8 in the queue, 20 allow 20. Queueing comes before
// removeChild so that the queue holds the cell when the container lets go of it.
void TableView::recycle(TableViewCell* cell)
{
    if (m_pressedCell == cell)
        m_pressedCell = nullptr;
    // Kept at most as many as are shown, so a data source that never dequeues
    // does not pile up every cell it ever made.
    if (m_reuseQueue.size() < std::max(kMinReuseQueue, m_displayed.size()))
        m_reuseQueue.pushBack(cell);
    cell->reset();
    getInnerContainer()->removeChild(cell, true);
}

TableViewCell* TableView::dequeueCell()
{
    if (m_reuseQueue.empty())
        return nullptr;
    TableViewCell* cell = m_reuseQueue.at(m_reuseQueue.size() - 1);
    // Erasing drops the queue's reference, so the cell is retained across it and then left to the
    // autorelease pool. A caller that wants to keep it must add or retain it.
    cell->retain();
    m_reuseQueue.erase(m_reuseQueue.size() - 1);
    cell->autorelease();
    return cell;
}

void TableView::reloadData()
{
    // Resizing or moving the container below calls onInnerContainerMoved; the flag holds back
    // refreshes until the new layout is complete.
    m_refreshing = true;
    for (auto& [idx, cell] : m_displayed)
        recycle(cell);
    m_displayed.clear();
    m_starts.assign(1, 0);
    const long count = m_dataSource ? std::max(0L, m_dataSource->numberOfCellsInTableView(this)) : 0;
    // Sizes 40, 60 and 50 give starts 0, 40, 100, 150: one entry more than there are cells, the
    // last being the total length.
    for (long i = 0; i < count; ++i)
        m_starts.push_back(m_starts.back() + along(m_dataSource->tableCellSizeForIndex(this, i)));
    const Size view = getContentSize();
    const float total = m_starts.back();
    setInnerContainerSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
    if (isVertical() && m_fillOrder == VerticalFillOrder::BOTTOM_UP)
        setInnerContainerPosition({ 0, 0 });
    m_refreshing = false;
    refreshCells();
}

void TableView::onInnerContainerMoved()
{
    ScrollView::onInnerContainerMoved();
    if (!m_refreshing)
        refreshCells();
}

float TableView::fillDistance(Vec2 innerPoint) const
{
    if (!isVertical())
        return innerPoint.x;
    if (m_fillOrder == VerticalFillOrder::BOTTOM_UP)
        return innerPoint.y;
    return getInnerContainerSize().height - innerPoint.y;
}

long TableView::indexAtDistance(float distance, bool endOfRange) const
{
    // The last cell whose start is at or before the distance; at the end of a
    // range, a cell that only touches it does not count.
    const auto it = endOfRange ? std::lower_bound(m_starts.begin(), m_starts.end(), distance)
                               : std::upper_bound(m_starts.begin(), m_starts.end(), distance);
    // With starts 0, 40, 100, 150, distance 40 gives cell 1, or cell 0 at the end of a range.
    // Distances outside the table clamp to the first or last cell. The search needs ascending
    // starts, so no cell size may be negative.
    const long idx = static_cast<long>(it - m_starts.begin()) - 1;
    return std::clamp(idx, 0L, std::max(0L, getNumberOfCells() - 1));
}

Vec2 TableView::cellPosition(long idx) const
{
    const float start = m_starts[static_cast<std::size_t>(idx)];
    if (!isVertical())
        return { start, 0 };
    if (m_fillOrder == VerticalFillOrder::BOTTOM_UP)
        return { 0, start };
    // The low edge of a top-down cell is where the next one starts: in a container 150 high, cell
    // 0 of length 40 sits at y = 110. The closing entry of m_starts serves the last cell.
    return { 0, getInnerContainerSize().height - m_starts[static_cast<std::size_t>(idx) + 1] };
}

void TableView::refreshCells()
{
    if (!m_dataSource || getNumberOfCells() == 0)
        return;
    // The view's corners in the inner container's space, as fill distances.
    const Vec2 offset = getInnerContainerPosition();
    const Size view = getContentSize();
    // Top-down distances run against y, so a can exceed b: container 500 high, view 100 high and
    // offset -400 give a = 100 and b = 0. Hence the min and max below.
    const float a = fillDistance(-offset);
    const float b = fillDistance(Vec2(view.width, view.height) - offset);
    // With ten cells of 50 and the range 0 to 100, cells 0 and 1 are visible and the margin makes
    // it 0 to 2.
    const long first = std::max(0L, indexAtDistance(std::min(a, b)) - kCellMargin);
    const long last = std::min(getNumberOfCells() - 1, indexAtDistance(std::max(a, b), true) + kCellMargin);

    // Leaving cells are recycled first, so the data source can dequeue them for the entering ones
    // below.
    for (auto it = m_displayed.begin(); it != m_displayed.end();) {
        if (it->first < first || it->first > last) {
            recycle(it->second);
            it = m_displayed.erase(it);
        } else {
            ++it;
        }
    }
    for (long idx = first; idx <= last; ++idx) {
        if (m_displayed.count(idx))
            continue;
        TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        // A null cell leaves a gap and is asked for again at the next refresh.
        if (!cell)
            continue;
        cell->setIdx(idx);
        cell->setPosition(cellPosition(idx));
        if (cell->getParent() != getInnerContainer())
            getInnerContainer()->addChild(cell);
        m_displayed[idx] = cell;
    }
}

TableViewCell* TableView::cellAtIndex(long idx) const
{
    const auto it = m_displayed.find(idx);
    return it == m_displayed.end() ? nullptr : it->second;
}

std::pair<long, long> TableView::getDisplayedRange() const
{
    if (m_displayed.empty())
        return { -1, -1 };
    return { m_displayed.begin()->first, m_displayed.rbegin()->first };
}

TableViewCell* TableView::cellAtWorldPoint(Vec2 worldPoint) const
{
    if (getNumberOfCells() == 0)
        return nullptr;
    const float distance = fillDistance(getInnerContainer()->convertToNodeSpace(worldPoint));
    // indexAtDistance clamps, so without this test a point past the end would hit the last cell.
    if (distance < 0 || distance >= m_starts.back())
        return nullptr;
    return cellAtIndex(indexAtDistance(distance));
}

bool TableView::onTouchBegan(Touch* touch)
{
    if (!ScrollView::onTouchBegan(touch))
        return false;
    m_pressedCell = cellAtWorldPoint(touch->getLocation());
    return true;
}

void TableView::onTouchEnded(Touch* touch)
{
    // Read before the base class handles the release, so the drag state is that of the touch
    // itself.
    const bool dragged = isDragging();
    const bool inside = hitTest(touch->getLocation());
    TableViewCell* pressed = m_pressedCell;
    m_pressedCell = nullptr;
    ScrollView::onTouchEnded(touch);
    // The lookup is made again after the base class has run, so a cell no longer displayed there
    // cannot match.
    if (!dragged && inside && pressed && m_delegate && cellAtWorldPoint(touch->getLocation()) == pressed) {
        FrameGuard guard(pressed);
        m_delegate->tableCellTouched(this, pressed);
    }
}

void TableView::onTouchCancelled(Touch* touch)
{
    m_pressedCell = nullptr;
    ScrollView::onTouchCancelled(touch);
}

} // namespace eng
