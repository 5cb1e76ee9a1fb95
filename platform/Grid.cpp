/*
 * Maps grid coordinates, which count a heading row and column from 0, onto a QTableWidget whose
 * headings are header items and whose own cells start at (0, 0). Adding or subtracting fixedRows_
 * and fixedCols_ converts between the two. Changes to the number of rows, columns or headings run
 * inside Reshape, which mutes RowColChange and then brings row_ and col_ up to date. Reads of a
 * cell go through FindItem and writes through EditCell, so headings, corner and scrollable cells
 * are handled alike.
 */
#include "platform/Grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtDebug>
#include <algorithm>

namespace platform {

namespace {
constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // ApplyTopRow sets the scroll bar to a row number, which is right only while the bar counts
    // rows and not pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(true);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->hide();
    }
    FitRowHeight();
    // The signal carries table coordinates; CurrentCellMoved turns them into grid coordinates.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { CurrentCellMoved(row, col); });
}

Grid::~Grid() = default;

void Grid::FitRowHeight() {
    // One line of text with a little air, as catalogue lists are read.
    verticalHeader()->setMinimumSectionSize(1);
    // A font 15 pixels high gives rows of 21 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void Grid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    // Without this, a font set after construction would leave rows at the height worked out for
    // the old one.
    if (event->type() == QEvent::FontChange) FitRowHeight();
}

// Runs a structural change while CurrentCellMoved ignores the moves it causes, then gives new
// headings their items. SyncCurrent comes last, because only then are the counts and the table's
// current cell final. A row inserted or removed outside Reshape could raise RowColChange halfway
// through the change.
template <typename Change>
void Grid::Reshape(Change&& change) {
    ++reshaping_;
    change();
    EnsureHeadingItems();
    --reshaping_;
    SyncCurrent();
}

void Grid::EnsureHeadingItems() {
    // A heading without an item would show Qt's row or column number.
    if (fixedRows_ > 0) {
        for (int c = 0; c < columnCount(); ++c) {
            if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem);
        }
    }
    if (fixedCols_ > 0) {
        for (int r = 0; r < rowCount(); ++r) {
            if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem);
        }
    }
    horizontalHeader()->setVisible(fixedRows_ > 0);
    verticalHeader()->setVisible(fixedCols_ > 0);
    // fixedColWidth_ outlives the heading column: after SetFixedCols(0) and back to 1, the column
    // has its former width again.
    if (fixedCols_ > 0) verticalHeader()->setFixedWidth(fixedColWidth_);
}

// Copies the table's current cell into row_ and col_, choosing the first cell when there is none.
// With one heading row, table row 0 becomes row_ 1. A grid without scrollable cells holds (0, 0).
void Grid::SyncCurrent() {
    if (rowCount() > 0 && columnCount() > 0) {
        if (currentRow() < 0 || currentColumn() < 0) {
            // This runs after Reshape has lowered the counter, so the move has to be muted again
            // here.
            ++reshaping_;
            setCurrentCell(0, 0);
            --reshaping_;
        }
        row_ = currentRow() + fixedRows_;
        col_ = currentColumn() + fixedCols_;
    } else {
        row_ = 0;
        col_ = 0;
    }
}

void Grid::CurrentCellMoved(int tableRow, int tableCol) {
    // Qt reports -1 when no cell is current; row_ and col_ then keep the last cell.
    if (reshaping_ > 0 || tableRow < 0 || tableCol < 0) return;
    const int row = tableRow + fixedRows_;
    const int col = tableCol + fixedCols_;
    if (row == row_ && col == col_) return;
    // Both are stored before the signal, so that a handler calling Row() or Col() gets the new
    // cell.
    row_ = row;
    col_ = col;
    emit RowColChange();
}

void Grid::SetRows(int rows) {
    rows = std::max(0, rows);
    Reshape([&] {
        // As fixedRows_ is at most 1, this is the case of 0 rows with a heading. A later SetRows
        // does not bring the heading back; SetFixedRows must be called again.
        if (rows < fixedRows_) {
            // No room left for the heading row: it goes with the rows.
            for (int c = 0; c < columnCount(); ++c) delete takeHorizontalHeaderItem(c);
            corner_.reset();
            fixedRows_ = 0;
        }
        // Rows counts the heading: SetRows(10) with one heading row leaves 9 table rows.
        setRowCount(rows - fixedRows_);
    });
}

void Grid::SetCols(int cols) {
    cols = std::max(0, cols);
    Reshape([&] {
        if (cols < fixedCols_) {
            for (int r = 0; r < rowCount(); ++r) delete takeVerticalHeaderItem(r);
            corner_.reset();
            fixedCols_ = 0;
        }
        setColumnCount(cols - fixedCols_);
        // Indexed by grid column, heading included, hence cols entries and not cols - fixedCols_.
        // New columns start with the default alignment.
        alignments_.resize(cols, kDefaultAlignment);
    });
}

// Turns the first table row into the heading or back by moving the items themselves, so colours
// and bold marks go along. Five table rows become one heading and four rows, and Rows() stays 5.
void Grid::SetFixedRows(int rows) {
    if (rows > 1) qWarning() << "Grid: only one heading row; FixedRows" << rows << "taken as 1";
    rows = std::clamp(rows, 0, 1);
    if (rows == fixedRows_) return;
    Reshape([&] {
        if (rows == 1) {
            // The first row becomes the heading, keeping its texts and marks.
            if (rowCount() > 0) {
                for (int c = 0; c < columnCount(); ++c) {
                    QTableWidgetItem* item = takeItem(0, c);
                    setHorizontalHeaderItem(c, item ? item : new QTableWidgetItem);
                }
                // The first row's own heading now stands at (0, 0), which neither header can hold,
                // so corner_ takes it. It must be taken out before removeRow, which deletes what
                // is left in the row.
                if (fixedCols_ > 0) corner_.reset(takeVerticalHeaderItem(0));
                removeRow(0);
            }
            fixedRows_ = 1;
        } else {
            insertRow(0);
            for (int c = 0; c < columnCount(); ++c) {
                QTableWidgetItem* item = takeHorizontalHeaderItem(c);
                // An item made as a heading lacks the read-only flags and the column's alignment,
                // so it gets them before it becomes a cell.
                if (item) PrepareCell(item, c + fixedCols_);
                setItem(0, c, item ? item : NewCell(c + fixedCols_));
            }
            // The corner goes back to being the heading of the new first row; release hands its
            // ownership to the table.
            if (fixedCols_ > 0) setVerticalHeaderItem(0, corner_ ? corner_.release() : new QTableWidgetItem);
            fixedRows_ = 0;
        }
    });
}

// Does for the first column what SetFixedRows does for the first row. The column's width does not
// move along: as a heading it takes fixedColWidth_.
void Grid::SetFixedCols(int cols) {
    if (cols > 1) qWarning() << "Grid: only one heading column; FixedCols" << cols << "taken as 1";
    cols = std::clamp(cols, 0, 1);
    if (cols == fixedCols_) return;
    Reshape([&] {
        if (cols == 1) {
            if (columnCount() > 0) {
                for (int r = 0; r < rowCount(); ++r) {
                    QTableWidgetItem* item = takeItem(r, 0);
                    setVerticalHeaderItem(r, item ? item : new QTableWidgetItem);
                }
                if (fixedRows_ > 0) corner_.reset(takeHorizontalHeaderItem(0));
                removeColumn(0);
            }
            fixedCols_ = 1;
        } else {
            insertColumn(0);
            for (int r = 0; r < rowCount(); ++r) {
                QTableWidgetItem* item = takeVerticalHeaderItem(r);
                // Grid column numbers do not change here, so alignments_ needs no shift and entry
                // 0 still belongs to this column.
                if (item) PrepareCell(item, 0);
                setItem(r, 0, item ? item : NewCell(0));
            }
            if (fixedRows_ > 0) setHorizontalHeaderItem(0, corner_ ? corner_.release() : new QTableWidgetItem);
            fixedCols_ = 0;
        }
    });
}

int Grid::ColWidth(int col) const {
    if (col < 0 || col >= Cols()) return 0;
    return col < fixedCols_ ? fixedColWidth_ : columnWidth(col - fixedCols_);
}

void Grid::SetColWidth(int col, int pixels) {
    if (col < 0 || col >= Cols()) return;
    pixels = std::max(0, pixels);
    if (col < fixedCols_) {
        fixedColWidth_ = pixels;
        verticalHeader()->setFixedWidth(pixels);
    } else {
        setColumnWidth(col - fixedCols_, pixels);
    }
}

Qt::Alignment Grid::ColAlignment(int col) const { return alignments_.value(col, kDefaultAlignment); }

void Grid::SetColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= Cols()) return;
    alignments_[col] = alignment;
    // For a heading column the alignment is only remembered; PrepareCell applies it if
    // SetFixedCols(0) turns the headings into cells.
    if (col < fixedCols_) return;
    for (int r = 0; r < rowCount(); ++r) {
        // Cells without an item are skipped, as NewCell reads the stored alignment when one is
        // made.
        if (QTableWidgetItem* cell = item(r, col - fixedCols_)) cell->setTextAlignment(alignment);
    }
}

QTableWidgetItem* Grid::NewCell(int col) const {
    auto* cell = new QTableWidgetItem;
    PrepareCell(cell, col);
    return cell;
}

void Grid::PrepareCell(QTableWidgetItem* item, int col) const {
    item->setFlags(kCellFlags);
    item->setTextAlignment(ColAlignment(col));
}

// With both headings, (0, 0) is the corner, (0, 3) is horizontal heading 2 and (2, 3) is table
// cell (1, 2). The corner is tested first because it also meets both heading tests.
QTableWidgetItem* Grid::FindItem(int row, int col) const {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return nullptr;
    if (row < fixedRows_ && col < fixedCols_) return corner_.get();
    if (row < fixedRows_) return horizontalHeaderItem(col - fixedCols_);
    if (col < fixedCols_) return verticalHeaderItem(row - fixedRows_);
    return item(row - fixedRows_, col - fixedCols_);
}

// Returns the item of a cell, creating it if needed. The table or corner_ owns it, so callers must
// not delete it.
QTableWidgetItem* Grid::MakeItem(int row, int col) {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return nullptr;
    if (QTableWidgetItem* existing = FindItem(row, col)) return existing;
    if (row < fixedRows_ && col < fixedCols_) {
        corner_ = std::make_unique<QTableWidgetItem>();
        return corner_.get();
    }
    auto* created = (row < fixedRows_ || col < fixedCols_) ? new QTableWidgetItem : NewCell(col);
    if (row < fixedRows_)
        setHorizontalHeaderItem(col - fixedCols_, created);
    else if (col < fixedCols_)
        setVerticalHeaderItem(row - fixedRows_, created);
    else
        setItem(row - fixedRows_, col - fixedCols_, created);
    return created;
}

bool Grid::AddItem(const QString& text, int row) {
    if (row < 0) row = Rows();
    // Rows() itself is allowed and appends: with one heading and Rows() at 4, row 4 is table row
    // 3, just past the last.
    if (row < fixedRows_ || row > Rows()) return false;
    Reshape([&] { insertRow(row - fixedRows_); });
    const QStringList fields = text.split(QLatin1Char('\t'));
    // Fields are counted from grid column 0, so with a heading column the first field becomes the
    // row's heading.
    for (int c = 0; c < Cols(); ++c) SetTextMatrix(row, c, fields.value(c));
    return true;
}

void Grid::ReplaceHeadings() {
    for (int c = 0; c < columnCount() && fixedRows_ > 0; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = 0; r < rowCount() && fixedCols_ > 0; ++r) setVerticalHeaderItem(r, new QTableWidgetItem);
    // The corner is just dropped: it then reads as empty, and MakeItem creates a new one at the
    // next write.
    corner_.reset();
}

void Grid::Clear() {
    // Taken before clearContents, which may lose the current cell. That call leaves header items
    // alone, hence ReplaceHeadings.
    const int tableRow = currentRow();
    const int tableCol = currentColumn();
    clearContents();
    ReplaceHeadings();
    if (tableRow >= 0 && tableCol >= 0) {
        // Emptying the cells drops the selection; the current row keeps it.
        ++reshaping_;
        setCurrentCell(tableRow, tableCol);
        --reshaping_;
    }
}

QString Grid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* cell = FindItem(row, col);
    return cell ? cell->text() : QString();
}

bool Grid::SetRow(int row) {
    if (row < fixedRows_ || row >= Rows() || columnCount() == 0) return false;
    // The current column is kept, clamped to the columns there are, so a move by row changes only
    // the row.
    const int col = std::clamp(col_ - fixedCols_, 0, columnCount() - 1);
    setCurrentCell(row - fixedRows_, col);
    return true;
}

bool Grid::SetCol(int col) {
    if (col < fixedCols_ || col >= Cols() || rowCount() == 0) return false;
    const int row = std::clamp(row_ - fixedRows_, 0, rowCount() - 1);
    setCurrentCell(row, col - fixedCols_);
    return true;
}

bool Grid::MakeRowCurrent(int row) {
    if (row < fixedRows_ || row >= Rows() || columnCount() == 0) return false;
    // Making a cell current may scroll the view by itself, so the scroll to the top comes last.
    setCurrentCell(row - fixedRows_, 0);
    return SetTopRow(row);
}

int Grid::TopRow() const {
    if (rowCount() == 0) return fixedRows_;
    // rowAt gives -1 when no row lies at the top of the view; this then counts as the first
    // scrollable row.
    return std::max(0, rowAt(0)) + fixedRows_;
}

bool Grid::SetTopRow(int row) {
    if (row < fixedRows_ || row >= Rows()) return false;
    // Kept until ApplyTopRow runs on a visible grid. Near the end of the list the scroll bar stops
    // at its maximum, so the row may end up below the top.
    pendingTopRow_ = row;
    ApplyTopRow();
    return true;
}

void Grid::ApplyTopRow() {
    if (pendingTopRow_ < 0) return;
    // The scroll range must reflect the rows just added before it is used.
    updateGeometries();
    verticalScrollBar()->setValue(pendingTopRow_ - fixedRows_);
    // A grid not shown yet has no real height; it scrolls again when shown.
    if (isVisible()) pendingTopRow_ = -1;
}

void Grid::showEvent(QShowEvent* event) {
    QTableWidget::showEvent(event);
    ApplyTopRow();
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit Click();
}

QRect Grid::CellRect(int row, int col) const {
    if (row < fixedRows_ || col < fixedCols_ || row >= Rows() || col >= Cols()) return QRect();
    return visualRect(model()->index(row - fixedRows_, col - fixedCols_));
}

QColor Grid::CellBrushColor(int row, int col, int role, QPalette::ColorRole fallback) const {
    const QTableWidgetItem* cell = FindItem(row, col);
    const QBrush brush = cell ? cell->data(role).value<QBrush>() : QBrush();
    // An unset brush has no style but still reports black as its color, so the style decides
    // whether the palette is used.
    return brush.style() == Qt::NoBrush ? palette().color(fallback) : brush.color();
}

// The common path of the cell setters: finds or creates the item, applies the change, and gives
// false only for a cell out of range.
bool Grid::EditCell(int row, int col, const std::function<void(QTableWidgetItem*)>& edit) {
    QTableWidgetItem* cell = MakeItem(row, col);
    if (cell) edit(cell);
    return cell != nullptr;
}

QColor Grid::CellForeColor(int row, int col) const {
    return CellBrushColor(row, col, Qt::ForegroundRole, QPalette::Text);
}

bool Grid::SetCellForeColor(int row, int col, const QColor& color) {
    return EditCell(row, col, [&](QTableWidgetItem* cell) { cell->setForeground(color); });
}

QColor Grid::CellBackColor(int row, int col) const {
    return CellBrushColor(row, col, Qt::BackgroundRole, QPalette::Base);
}

bool Grid::SetCellBackColor(int row, int col, const QColor& color) {
    return EditCell(row, col, [&](QTableWidgetItem* cell) { cell->setBackground(color); });
}

bool Grid::CellBold(int row, int col) const {
    const QTableWidgetItem* cell = FindItem(row, col);
    // A cell without a font of its own would answer with the application's default font, which may
    // be bold, so the stored data is checked first.
    return cell && cell->data(Qt::FontRole).isValid() && cell->font().bold();
}

bool Grid::SetCellBold(int row, int col, bool bold) {
    return EditCell(row, col, [&](QTableWidgetItem* cell) {
        // Starting from the cell's present font keeps its other attributes.
        QFont font = cell->font();
        font.setBold(bold);
        cell->setFont(font);
    });
}

bool Grid::SetTextMatrix(int row, int col, const QString& text) {
    return EditCell(row, col, [&](QTableWidgetItem* cell) { cell->setText(text); });
}

}  // namespace platform
