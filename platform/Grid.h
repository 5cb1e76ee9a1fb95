#pragma once
// The catalogue and service grids of the dialogs: a table of text cells
// addressed by (row, column) from 0, where the first FixedRows rows and
// FixedCols columns are the grey headings that do not scroll. Selection is by
// whole row; the current cell is (Row, Col), TopRow the first scrollable row
// in view. Cells are read-only for the operator.
//
// FixedRows and FixedCols are 0 or 1 (a heading row, a heading column).
// Row, Col and TopRow always name scrollable cells; a value outside them is
// refused. RowColChange is raised whenever the current cell moves, by mouse,
// keyboard or code, but not when Rows, Cols, the fixed counts, Clear or
// AddItem shift it: the code that reshapes a grid then makes the row it
// wants current.
#include <QColor>
#include <QStringList>
#include <QTableWidget>
#include <QVector>
#include <functional>
#include <memory>

namespace platform {

class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int Rows() const { return fixedRows_ + rowCount(); }
    void SetRows(int rows);
    int Cols() const { return fixedCols_ + columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    // Column width in pixels.
    int ColWidth(int col) const;
    void SetColWidth(int col, int pixels);
    // Alignment of a column's scrollable cells (left and vertically centred
    // until set).
    Qt::Alignment ColAlignment(int col) const;
    void SetColAlignment(int col, Qt::Alignment alignment);

    // Appends a row (or inserts it before `row`, which must be scrollable or
    // Rows()) whose cells take the tab-separated fields of `text` from column 0
    // on; missing fields leave cells empty, extra ones are dropped.
    bool AddItem(const QString& text, int row = -1);
    // Empties every cell, headings included, and drops cell colours and bold
    // marks; the numbers of rows and columns stay.
    void Clear();

    // "" for a cell that does not exist; writing one gives false.
    QString TextMatrix(int row, int col) const;
    bool SetTextMatrix(int row, int col, const QString& text);

    int Row() const { return row_; }
    bool SetRow(int row);
    int Col() const { return col_; }
    bool SetCol(int col);
    int TopRow() const;
    bool SetTopRow(int row);
    // Makes `row` current the way the dialogs want it: its first scrollable
    // cell current, the whole row selected, scrolled to the top of the view.
    bool MakeRowCurrent(int row);

    QColor CellForeColor(int row, int col) const;
    bool SetCellForeColor(int row, int col, const QColor& color);
    QColor CellBackColor(int row, int col) const;
    bool SetCellBackColor(int row, int col, const QColor& color);
    bool CellBold(int row, int col) const;
    bool SetCellBold(int row, int col, bool bold);

    // Where a scrollable cell is drawn, in viewport coordinates (empty when
    // out of range or scrolled away).
    QRect CellRect(int row, int col) const;

signals:
    void RowColChange();
    // A click with the left button on the cells (the current row included).
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTableWidgetItem* FindItem(int row, int col) const;  // nullptr when the cell has none yet
    QTableWidgetItem* MakeItem(int row, int col);        // nullptr only out of range
    QTableWidgetItem* NewCell(int col) const;
    void PrepareCell(QTableWidgetItem* item, int col) const;
    QColor CellBrushColor(int row, int col, int role, QPalette::ColorRole fallback) const;
    bool EditCell(int row, int col, const std::function<void(QTableWidgetItem*)>& edit);
    template <typename Change>
    void Reshape(Change&& change);
    void EnsureHeadingItems();
    void ReplaceHeadings();
    void SyncCurrent();
    void CurrentCellMoved(int tableRow, int tableCol);
    void ApplyTopRow();
    void FitRowHeight();

    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = 0;
    int col_ = 0;
    int reshaping_ = 0;  // > 0 while Rows, Cols and the like move the current cell
    int pendingTopRow_ = -1;
    int fixedColWidth_ = 60;
    QVector<Qt::Alignment> alignments_;
    std::unique_ptr<QTableWidgetItem> corner_;  // cell (0, 0) when both a heading row and column exist
};

}  // namespace platform
