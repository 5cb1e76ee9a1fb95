/*
 * Checks the Grid widget through its public calls: building rows from tab-separated text, reading
 * and writing cells, fixed rows and columns, the current cell, and scrolling. Grid numbers its
 * rows and columns with the fixed ones included, while the Qt table members it also offers
 * (rowCount, item, the selection model) count only the scrollable part, so with one heading row,
 * grid row 3 is Qt row 2. Most tests start from BuildServiceGrid and then reshape the grid. The
 * ShownGrid tests fill and show a grid first, then log its signals in the order they arrive.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

#include "platform/Grid.h"
#include "widgets/WidgetTestSupport.h"

using platform::Grid;

namespace {

// Runs over Cols(), which includes fixed columns, so the list has one entry per column and cells
// without text give empty strings.
QStringList RowTexts(const Grid& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.Cols(); ++c) texts << grid.TextMatrix(row, c);
    return texts;
}

// The service grid of the apply dialog: three columns, a heading row built
// with AddItem, then a data row.
void BuildServiceGrid(Grid& grid) {
    // The order matters: the heading goes in while the grid has no rows, so it lands in row 0.
    // SetRows(2) then adds a blank data row, and only after that is row 0 fixed, as AddItem
    // refuses a position inside the fixed rows.
    grid.SetCols(3);
    grid.SetFixedCols(0);
    grid.SetRows(0);
    grid.AddItem("Service ID\tLCN Channel\tStatus");
    grid.SetRows(2);
    grid.SetFixedRows(1);
}

TEST(Grid, AHeadingRowBuiltWithAddItemBecomesTheFixedRow) {
    Grid grid;
    BuildServiceGrid(grid);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.rowCount(), 1) << "one scrollable row";
    EXPECT_EQ(RowTexts(grid, 0), (QStringList{"Service ID", "LCN Channel", "Status"}));
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), "Status");
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_EQ(RowTexts(grid, 1), (QStringList{"", "", ""}));
    // The current row starts at the first row below the heading, not at 0.
    EXPECT_EQ(grid.Row(), 1);
}

TEST(Grid, AddItemSplitsAtTabsDroppingExtraFields) {
    Grid grid;
    BuildServiceGrid(grid);
    // Three columns take three fields: a missing field leaves its cell empty, and of the five
    // fields in "a, b, c, d, e" the last two are dropped. An empty text still adds a row.
    struct {
        const char* text;
        QStringList cells;
    } cases[] = {{"[1201] One\t5\t-", {"[1201] One", "5", "-"}},
                 {"only\tTwo", {"only", "Two", ""}},
                 {"a\tb\tc\td\te", {"a", "b", "c"}},
                 {"", {"", "", ""}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(grid.AddItem(c.text));
        EXPECT_EQ(RowTexts(grid, grid.Rows() - 1), c.cells) << c.text;
    }
    // The two rows from BuildServiceGrid plus the four added in the loop.
    EXPECT_EQ(grid.Rows(), 6);
    // An explicit position inserts: the blank row that was row 1 moves down to row 2.
    EXPECT_TRUE(grid.AddItem("first\tdata\trow", 1));
    EXPECT_EQ(grid.TextMatrix(1, 0), "first");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_FALSE(grid.AddItem("into the heading", 0));
    EXPECT_FALSE(grid.AddItem("past the end", 99));
}

TEST(Grid, CellsOutsideTheGridReadEmptyAndRefuseWrites) {
    Grid grid;
    BuildServiceGrid(grid);
    // With two rows and three columns, row 2 and column 3 are the first indexes outside.
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_EQ(grid.TextMatrix(-1, 0), "");
    EXPECT_EQ(grid.TextMatrix(1, 3), "");
    EXPECT_FALSE(grid.SetTextMatrix(2, 0, "x"));
    EXPECT_FALSE(grid.SetCellBold(1, 3, true));
    EXPECT_TRUE(grid.SetTextMatrix(1, 2, "-"));
    EXPECT_EQ(grid.TextMatrix(1, 2), "-");
}

TEST(Grid, RebuildingTheRowsKeepsTheHeadingAndDropsOldMarks) {
    Grid grid;
    BuildServiceGrid(grid);
    grid.SetRows(4);
    grid.SetTextMatrix(3, 2, "OK");
    grid.SetCellForeColor(3, 2, QColor(0, 255, 0));
    grid.SetCellBold(3, 2, true);
    // Shrinking to the heading discards rows 1 to 3 with their text, colour and bold, so growing
    // again must give fresh cells.
    grid.SetRows(1);
    grid.SetRows(4);
    EXPECT_EQ(RowTexts(grid, 0), (QStringList{"Service ID", "LCN Channel", "Status"}));
    EXPECT_EQ(grid.TextMatrix(3, 2), "");
    EXPECT_FALSE(grid.CellBold(3, 2));
    // A cell with no colour of its own reads back the palette's text colour.
    EXPECT_EQ(grid.CellForeColor(3, 2), grid.palette().color(QPalette::Text));
}

TEST(Grid, CellColourAndBoldReadBack) {
    Grid grid;
    BuildServiceGrid(grid);
    grid.SetRows(3);
    ASSERT_TRUE(grid.SetCellForeColor(2, 2, QColor(255, 0, 0)));
    ASSERT_TRUE(grid.SetCellBackColor(2, 1, QColor(255, 255, 0)));
    ASSERT_TRUE(grid.SetCellBold(0, 1, true));
    EXPECT_EQ(grid.CellForeColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(255, 255, 0));
    EXPECT_TRUE(grid.CellBold(0, 1)) << "heading cells take bold too";
    // The heading cell is backed by the Qt header item, so the bold has to show in that item's
    // font.
    EXPECT_TRUE(grid.horizontalHeaderItem(1)->font().bold());
    EXPECT_FALSE(grid.CellBold(2, 2));
}

TEST(Grid, ClearEmptiesEveryCellButKeepsTheShape) {
    Grid grid;
    BuildServiceGrid(grid);
    // Lands in row 2, which gives Clear a text, a bold mark and the current row to deal with.
    grid.AddItem("a\tb\tc");
    grid.SetCellBold(2, 0, true);
    grid.SetRow(2);
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(RowTexts(grid, 0), (QStringList{"", "", ""}));
    EXPECT_EQ(RowTexts(grid, 2), (QStringList{"", "", ""}));
    EXPECT_FALSE(grid.CellBold(2, 0));
    EXPECT_EQ(grid.Row(), 2);
    // Qt row 1 is grid row 2, less the one fixed row.
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, QModelIndex())) << "the current row stays selected";
}

TEST(Grid, FixedRowsCanBeTakenBackIntoTheData) {
    Grid grid;
    BuildServiceGrid(grid);
    grid.SetCellBold(0, 0, true);
    // The heading moves from the Qt header into the table body, so its text and bold have to be
    // carried over, and carried back when the row is fixed again.
    grid.SetFixedRows(0);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Service ID");
    EXPECT_TRUE(grid.CellBold(0, 0));
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.TextMatrix(0, 2), "Status");
    EXPECT_EQ(grid.rowCount(), 1);
}

TEST(Grid, AFixedColumnShowsItsCellsAsRowHeadings) {
    Grid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetTextMatrix(0, 0, "corner");
    grid.SetTextMatrix(1, 0, "row 1");
    grid.SetTextMatrix(1, 1, "cell");
    // One of the three columns is fixed, which leaves two for the Qt table. Its row heading 0
    // belongs to grid row 1.
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.verticalHeaderItem(0)->text(), "row 1");
    // The corner lies in both the fixed row and the fixed column, and its text must also survive
    // the column being unfixed below.
    EXPECT_EQ(grid.TextMatrix(0, 0), "corner");
    EXPECT_EQ(grid.Col(), 1);
    // A fixed column cannot hold the current cell, so column 1 is the lowest one accepted.
    EXPECT_FALSE(grid.SetCol(0));
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.TextMatrix(1, 0), "row 1");
    EXPECT_EQ(grid.TextMatrix(0, 0), "corner");
    EXPECT_EQ(grid.TextMatrix(1, 1), "cell");
}

TEST(Grid, ColumnWidthsAndAlignmentsApplyToOldAndNewCells) {
    Grid grid;
    BuildServiceGrid(grid);
    grid.AddItem("before\t1\t-");
    grid.SetColWidth(0, 280);
    grid.SetColAlignment(1, Qt::AlignCenter);
    grid.AddItem("after\t2\t-");
    EXPECT_EQ(grid.ColWidth(0), 280);
    EXPECT_EQ(grid.ColAlignment(1), Qt::Alignment(Qt::AlignCenter));
    EXPECT_EQ(grid.ColAlignment(0), Qt::AlignLeft | Qt::AlignVCenter);
    // Qt rows 1 and 2 are grid rows 2 and 3: the row added before the alignment was set and the
    // one added after.
    EXPECT_EQ(grid.item(1, 1)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(grid.item(2, 1)->textAlignment(), int(Qt::AlignCenter));
}

TEST(Grid, CodeMovesOfTheCurrentCellRaiseRowColChangeOncePerMove) {
    Grid grid;
    BuildServiceGrid(grid);
    grid.SetRows(5);
    int changes = 0;
    QObject::connect(&grid, &Grid::RowColChange, [&] { ++changes; });
    EXPECT_TRUE(grid.SetRow(3));
    // Still returns true: the result says that the row is valid, not that anything moved.
    EXPECT_TRUE(grid.SetRow(3));
    EXPECT_EQ(changes, 1) << "making the current cell current again runs nothing";
    EXPECT_TRUE(grid.SetCol(2));
    EXPECT_EQ(changes, 2) << "another column of the same row counts";
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_FALSE(grid.SetRow(0)) << "the heading row is not a current row";
    // Five rows end at row 4, and a refused move raises no signal.
    EXPECT_FALSE(grid.SetRow(5));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, QModelIndex())) << "the whole row is selected";
}

TEST(Grid, ReshapingMovesTheCurrentCellQuietly) {
    Grid grid;
    BuildServiceGrid(grid);
    grid.SetRows(6);
    grid.SetRow(5);
    int changes = 0;
    // Connected after SetRow(5), so that move is not counted and the total must stay 0.
    QObject::connect(&grid, &Grid::RowColChange, [&] { ++changes; });
    // Row 5 no longer exists, so the current cell falls back to the last row, 2.
    grid.SetRows(3);
    EXPECT_EQ(grid.Row(), 2);
    grid.Clear();
    grid.AddItem("x");
    // Leaves only the heading and so no row that could be current. Once a data row exists again,
    // row 1 becomes current, still without a signal.
    grid.SetRows(1);
    grid.SetRows(2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(grid.MakeRowCurrent(1)) << "row 1 is current already";
    EXPECT_EQ(changes, 0);
}

class ShownGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(300, 200);
        BuildServiceGrid(grid);
        // Removes the blank data row, so that the item numbered i lands in row i.
        grid.SetRows(1);
        for (int i = 1; i <= 60; ++i) grid.AddItem(QString("[%1] Service\t%1\t-").arg(i));
        ASSERT_TRUE(widgettest::Show(grid));
        // Connected after the filling and showing, so the log holds only what a test itself
        // causes. Row() is read while the signal runs, which shows that the move is already made
        // by then.
        QObject::connect(&grid, &Grid::RowColChange, [this] { log << QString("change %1").arg(grid.Row()); });
        QObject::connect(&grid, &Grid::Click, [this] { log << QString("click %1").arg(grid.Row()); });
    }
    void ClickCell(int row, int col) {
        // The click goes to the viewport, the child widget that receives a table's mouse events,
        // at the centre of the cell's rectangle. The row is in grid numbering.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(row, col).center());
    }

    Grid grid;
    QStringList log;
};

TEST_F(ShownGrid, AClickMovesTheCurrentRowAndThenReportsTheClick) {
    ClickCell(3, 1);
    EXPECT_EQ(log, (QStringList{"change 3", "click 3"}));
    EXPECT_EQ(grid.Col(), 1);
    log.clear();
    ClickCell(3, 1);
    EXPECT_EQ(log, QStringList{"click 3"}) << "a click on the current row still counts";
}

TEST_F(ShownGrid, TheKeyboardMovesTheCurrentRow) {
    ClickCell(2, 0);
    log.clear();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(log, QStringList{"change 3"});
}

TEST_F(ShownGrid, MakingARowCurrentScrollsItToTheTop) {
    ASSERT_TRUE(grid.MakeRowCurrent(30));
    EXPECT_EQ(grid.Row(), 30);
    EXPECT_EQ(grid.Col(), 0);
    // The scroll position is polled until the deadline, so the test does not depend on the scroll
    // being done when the call returns.
    EXPECT_TRUE(widgettest::WaitFor([&] { return grid.TopRow() == 30; })) << grid.TopRow();
    EXPECT_TRUE(grid.SetTopRow(1));
    EXPECT_TRUE(widgettest::WaitFor([&] { return grid.TopRow() == 1; }));
    // Row 0 is the fixed heading and row 61 is one past the last, so only 1 to 60 can be a top
    // row.
    EXPECT_FALSE(grid.SetTopRow(0));
    EXPECT_FALSE(grid.SetTopRow(61));
}

TEST_F(ShownGrid, TheLastRowsCannotScrollPastTheBottom) {
    // Accepted although row 60 cannot reach the top: scrolling stops once the last row is in view,
    // so the top row ends somewhere between 1 and 60.
    ASSERT_TRUE(grid.SetTopRow(60));
    EXPECT_TRUE(widgettest::WaitFor([&] { return grid.TopRow() > 1; }));
    EXPECT_LT(grid.TopRow(), 60);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.CellRect(60, 0)));
}

TEST(GridScrolling, ATopRowSetBeforeTheGridIsShownIsAtTheTopOnceShown) {
    Grid grid;
    grid.resize(300, 200);
    BuildServiceGrid(grid);
    grid.SetRows(1);
    for (int i = 1; i <= 60; ++i) grid.AddItem(QString("row %1").arg(i));
    // Nothing is laid out yet, so the grid has to keep the request until it is shown. Row 25 has
    // 35 rows below it, enough for it to reach the top.
    ASSERT_TRUE(grid.SetTopRow(25));
    ASSERT_TRUE(widgettest::Show(grid));
    EXPECT_TRUE(widgettest::WaitFor([&] { return grid.TopRow() == 25; })) << grid.TopRow();
}

}  // namespace
