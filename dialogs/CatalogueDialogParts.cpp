/*
 * Builds the pieces that catalogue dialogs share: a button column, a separator, captioned grids
 * and the text in those grids. The builders return objects without a parent and hand inner widgets
 * back through reference parameters, so the caller places the result in its own layout and
 * connects the buttons. LayOutCatalogueGrid gives a grid its columns and header; WriteGridHeader
 * alone rewrites the captions and leaves the other rows.
 */
#include "dialogs/CatalogueDialogParts.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogFrame.h"
#include "platform/Grid.h"

namespace dialogs {

namespace {
constexpr int kScrollAllowanceTwips = 320;
}

QVBoxLayout* TuneButtons(QPushButton*& tune, QPushButton*& cancel) {
    auto* buttons = new QVBoxLayout;
    tune = new QPushButton("Tune");
    tune->setIcon(DialogFrame::AcceptPicture());
    cancel = new QPushButton;
    cancel->setIcon(DialogFrame::CancelPicture());
    for (QPushButton* button : {tune, cancel}) {
        button->setIconSize(QSize(32, 32));
        button->setMinimumSize(110, 50);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    return buttons;
}

QFrame* SeparatorLine() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QVBoxLayout* LabelledGrid(QLabel*& label, platform::Grid*& grid, int width, int height) {
    auto* column = new QVBoxLayout;
    label = new QLabel;
    grid = new platform::Grid;
    grid->setFixedSize(width, height);
    column->addWidget(label);
    column->addWidget(grid);
    return column;
}

void WriteGridHeader(platform::Grid* grid, const QList<int>& headerTexts) {
    for (int c = 0; c < headerTexts.size(); ++c) grid->SetTextMatrix(0, c, DialogFrame::Text(headerTexts[c]));
}

void LayOutCatalogueGrid(platform::Grid* grid, const QList<int>& headerTexts) {
    // No fixed row remains while the grid is resized, and one returns only once two rows exist, so
    // the fixed count stays below the row count.
    grid->SetFixedRows(0);
    grid->SetCols(static_cast<int>(headerTexts.size()));
    grid->SetFixedCols(0);
    grid->SetRows(2);
    grid->SetFixedRows(1);
    grid->setWordWrap(true);
    WriteGridHeader(grid, headerTexts);
}

void WriteRegionRows(platform::Grid* grid, const QList<app::RegionGridRow>& rows) {
    WriteGridRows(grid, rows, {&app::RegionGridRow::Key, &app::RegionGridRow::Name});
}

void RefillChannelGrid(platform::Grid* grid, const QList<app::ChannelGridRow>& rows) {
    RefillGrid(grid, rows,
               {&app::ChannelGridRow::Name, &app::ChannelGridRow::Frequency, &app::ChannelGridRow::Band});
}

int UsableGridWidth(const platform::Grid* grid) {
    // Multiplying first keeps the integer division from giving 0: at 96 dpi, 96 * 320 / 1440 takes
    // 21 pixels off the width.
    return grid->width() - grid->logicalDpiX() * kScrollAllowanceTwips / 1440;
}

}  // namespace dialogs
