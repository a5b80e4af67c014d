#pragma once

#include "engine/base/RefVector.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <map>
#include <vector>

namespace eng {

// A scroll view of cells along one axis, made on demand by a data source. Only
// the cells of the visible range plus kCellMargin on each side exist in the
// container; a cell that leaves the range goes to a reuse queue (dequeueCell).
//
// - Vertical tables fill from the top down (cell 0 at the top) or from the
//   bottom up; horizontal ones from the left. After reloadData the start of the
//   fill shows. The inner container is the cells' total length by the view's
//   other side.
// - Placed by its lower-left corner whatever its anchor, until
//   setIgnoreAnchorPointForPosition(false) asks for the anchor to be honoured.
// - Touch: see TableViewDelegate; cells' own widgets get their touches first.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // The data source and delegate are not owned.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    bool initWithViewSize(Size viewSize);

    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }

    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    void setVerticalFillOrder(VerticalFillOrder order);
    // Vertical or horizontal; BOTH and NONE read as vertical.
    void setDirection(Direction direction) override;

    void reloadData();
    // A cell put aside for reuse, or null.
    TableViewCell* dequeueCell();
    // The displayed cell of that index, or null.
    TableViewCell* cellAtIndex(long idx) const;
    long getNumberOfCells() const { return static_cast<long>(m_starts.size()) - 1; }
    std::size_t getDisplayedCellCount() const { return m_displayed.size(); }
    // Lowest and highest displayed index (-1, -1 when none).
    std::pair<long, long> getDisplayedRange() const;

    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    void setContentOffset(Vec2 offset) { setInnerContainerPosition(offset); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    static constexpr long kCellMargin = 1;
    static constexpr std::size_t kMinReuseQueue = 8;

protected:
    TableView() = default;
    void onInnerContainerMoved() override;

private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    float along(Size size) const { return isVertical() ? size.height : size.width; }
    // Distance from the start of the fill to a point of the inner container.
    float fillDistance(Vec2 innerPoint) const;
    long indexAtDistance(float distance, bool endOfRange = false) const;
    Vec2 cellPosition(long idx) const;
    void refreshCells();
    void recycle(TableViewCell* cell);
    TableViewCell* cellAtWorldPoint(Vec2 worldPoint) const;

    TableViewDataSource* m_dataSource { nullptr };
    TableViewDelegate* m_delegate { nullptr };
    VerticalFillOrder m_fillOrder { VerticalFillOrder::TOP_DOWN };
    std::vector<float> m_starts { 0 }; // where each cell starts along the axis, then where the last one ends
    std::map<long, TableViewCell*> m_displayed; // children of the inner container
    RefVector<TableViewCell> m_reuseQueue;
    TableViewCell* m_pressedCell { nullptr };
    bool m_refreshing { false };
};

} // namespace eng
