/*
 * Checks which questions a table view asks its data source, which cells it keeps, where it puts
 * them and which touches it reports. One recording object serves as both data source and delegate,
 * and its lists are compared as exact sequences, so an extra, missing or reordered question fails
 * a test. Tables are configured first and filled by reloadData(). The expected ranges are the
 * cells that overlap the view plus one more at each side, cut off at the ends of the table.
 */
#include "UiFixture.h"

#include "engine/ui/TableView.h"

#include <set>
#include <string>

using namespace eng;

namespace {

// Cells of a fixed size; records every question in order.
class RecordingSource : public TableViewDataSource, public TableViewDelegate {
public:
    RecordingSource(long count, Size cell, bool reuse = false)
        : count(count)
        , cell(cell)
        , reuse(reuse)
    {
    }
    long numberOfCellsInTableView(TableView*) override
    {
        asked.push_back("count");
        return count;
    }
    Size tableCellSizeForIndex(TableView*, long idx) override
    {
        asked.push_back("size " + std::to_string(idx));
        return cell;
    }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override
    {
        asked.push_back("cell " + std::to_string(idx));
        // Without reuse each request gets a new cell. With it, a null from dequeueCell() means
        // that none is free and a cell is made below.
        TableViewCell* made = reuse ? table->dequeueCell() : nullptr;
        if (made) {
            // A cell offered again must have lost its former index before the source fills it.
            EXPECT_EQ(made->getIdx(), TableViewCell::INVALID_INDEX);
            ++reused;
        } else {
            made = TableViewCell::create();
        }
        // The tag stands in for a cell's content: a test can compare it with the index to see that
        // a reused cell was filled for its present row.
        made->setTag(static_cast<int>(idx));
        return made;
    }
    void tableCellTouched(TableView*, TableViewCell* touched) override { this->touched.push_back(touched->getIdx()); }

    long count;
    Size cell;
    bool reuse;
    int reused { 0 };
    std::vector<std::string> asked;
    std::vector<long> touched;
};

using Asked = std::vector<std::string>;

// Builds the expected log of a reload: the count once, every size in order, then the listed cells.
// For (2, { 0 }) that is "count", "size 0", "size 1", "cell 0".
Asked reloadQuestions(long count, std::initializer_list<long> cells)
{
    Asked asked { "count" };
    for (long i = 0; i < count; ++i)
        asked.push_back("size " + std::to_string(i));
    for (long i : cells)
        asked.push_back("cell " + std::to_string(i));
    return asked;
}

class TableViewTest : public uitest::UiFixture {
protected:
    TableView* makeTable(RecordingSource& source, Size view, ScrollView::Direction direction)
    {
        TableView* table = TableView::create(&source, view);
        table->setDirection(direction);
        table->setDelegate(&source);
        table->setPosition({ 100, 100 });
        scene->addChild(table);
        // Comes last, so that the first questions are asked with the direction, delegate and
        // position in place.
        table->reloadData();
        return table;
    }
};

TEST_F(TableViewTest, VerticalTopDownAsksInOrderAndMakesOnlyTheVisibleRangeAndMargin)
{
    RecordingSource source(10, { 200, 40 });
    TableView* table = makeTable(source, { 200, 100 }, ScrollView::Direction::VERTICAL);
    // The view is 100 high and cells are 40, so 0 to 2 are in sight and 3 is the margin.
    EXPECT_EQ(source.asked, reloadQuestions(10, { 0, 1, 2, 3 }));
    EXPECT_EQ(table->getInnerContainerSize(), Size(200, 400));
    // Positions count from the bottom, so the first of ten cells sits at 400 - 40 = 360.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 360)); // at the top
    EXPECT_EQ(table->getInnerContainer()->getChildrenCount(), 4u);

    // Scrolled by 100, cells 1..5 are needed: only 4 and 5 are new.
    source.asked.clear();
    // The top of the list is at offset 100 - 400 = -300, so -200 is 100 further down. Rows 100 to
    // 200 then touch cells 2 to 4, and the margin adds 1 and 5.
    table->setContentOffset({ 0, -200 });
    EXPECT_EQ(source.asked, (Asked { "cell 4", "cell 5" }));
    EXPECT_EQ(table->getDisplayedRange(), (std::pair<long, long>(1, 5)));
    EXPECT_EQ(table->getInnerContainer()->getChildrenCount(), 5u);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, HorizontalAndBottomUpTablesPlaceCellsFromTheirStart)
{
    RecordingSource across(6, { 50, 80 });
    TableView* row = makeTable(across, { 120, 80 }, ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(across.asked, reloadQuestions(6, { 0, 1, 2, 3 }));
    EXPECT_EQ(row->getInnerContainerSize(), Size(300, 80));
    EXPECT_EQ(row->cellAtIndex(3)->getPosition(), Vec2(150, 0));

    RecordingSource up(10, { 200, 40 });
    TableView* column = TableView::create(&up, { 200, 100 });
    column->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    scene->addChild(column);
    column->reloadData();
    // Filled from the bottom, the table starts at offset 0 and not at -300, with cell 0 in the
    // lowest place.
    EXPECT_EQ(column->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(column->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(column->getDisplayedRange(), (std::pair<long, long>(0, 3)));

    // Placed by its corner until asked to honour the anchor.
    column->setAnchorPoint({ 0.5f, 0.5f });
    column->setPosition({ 300, 300 });
    EXPECT_EQ(column->convertToWorldSpace({}), Vec2(300, 300));
    column->setIgnoreAnchorPointForPosition(false);
    // The anchor now counts, so the corner moves back by half the size: 300 - 100 = 200 and 300 -
    // 50 = 250.
    EXPECT_EQ(column->convertToWorldSpace({}), Vec2(200, 250));
}

TEST_F(TableViewTest, ReusedCellsAreResetAndNeverShownTwice)
{
    RecordingSource source(500, { 200, 40 }, true);
    TableView* table = makeTable(source, { 200, 100 }, ScrollView::Direction::VERTICAL);
    // The content is 20000 high and can scroll by 19900, so each 5 percent step moves 995 points,
    // nearly 25 cells. No cell stays in range between two steps, which forces reuse.
    for (int step = 0; step <= 20; ++step)
        table->jumpToPercentVertical(static_cast<float>(step * 5));
    EXPECT_GT(source.reused, 0);
    const auto [first, last] = table->getDisplayedRange();
    EXPECT_EQ(last, 499);
    std::set<long> seen;
    for (Node* child : table->getInnerContainer()->getChildren()) {
        auto* cell = dynamic_cast<TableViewCell*>(child);
        ASSERT_NE(cell, nullptr);
        // insert() reports false for an index already present, so two cells for one row fail here.
        EXPECT_TRUE(seen.insert(cell->getIdx()).second);
        EXPECT_EQ(cell->getTag(), cell->getIdx());
        EXPECT_EQ(cell->getPosition().y, 40.0f * static_cast<float>(499 - cell->getIdx()));
    }
    // As many distinct cells as the range is long means that no cell from an earlier step was left
    // in the container.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(last - first + 1));

    // A reload starts over from the top.
    table->reloadData();
    EXPECT_EQ(table->getDisplayedRange(), (std::pair<long, long>(0, 3)));
}

TEST_F(TableViewTest, ATapTouchesItsCellButADragOrASlideToAnotherCellDoesNot)
{
    RecordingSource source(10, { 200, 40 });
    makeTable(source, { 200, 100 }, ScrollView::Direction::VERTICAL);
    // World y 100..200 shows cells 0 (160..200), 1 (120..160) and part of 2.
    tap({ 150, 180 });
    tap({ 150, 130 });
    EXPECT_EQ(source.touched, (std::vector<long> { 0, 1 }));

    source.touched.clear();
    drag({ 150, 130 }, { 150, 170 });
    // A move of only 5 points, then a release at 150, which belongs to cell 1 while the press was
    // on cell 0.
    touchDown({ 150, 180 });
    touchMove({ 150, 175 });
    touchUp({ 150, 150 }); // released over another cell, without a drag
    EXPECT_TRUE(source.touched.empty());
}

} // namespace
