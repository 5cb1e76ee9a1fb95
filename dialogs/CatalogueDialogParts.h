#pragma once
// Pieces the catalogue dialogs (satellite, terrestrial, DVB-T, DVB-C) build alike:
// the Tune and Cancel picture buttons, the grey line under the settings, and
// the catalogue grids under their labels with one fixed header row.
#include <QList>
#include <QString>
#include <initializer_list>

#include "app/TerrestrialCatalogue.h"
#include "platform/Grid.h"

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dialogs {

// "Tune" with the accept picture over the cancel button with the cancel
// picture (its caption comes from the dialog's caption routine).
QVBoxLayout* TuneButtons(QPushButton*& tune, QPushButton*& cancel);

// The horizontal line between the settings and the catalogue grids.
QFrame* SeparatorLine();

// A grid of a fixed size under its label.
QVBoxLayout* LabelledGrid(QLabel*& label, platform::Grid*& grid, int width, int height);

// One column per header text, no fixed column, one fixed header row and one
// data row, word wrap on, the header cells from the string table.
void LayOutCatalogueGrid(platform::Grid* grid, const QList<int>& headerTexts);
void WriteGridHeader(platform::Grid* grid, const QList<int>& headerTexts);

// One grid row per catalogue row under the header row, its cells the fields
// named, in column order; the grid is sized to header and rows.
template <typename Row>
void WriteGridRows(platform::Grid* grid, const QList<Row>& rows,
                   std::initializer_list<QString Row::*> fields) {
    grid->SetRows(static_cast<int>(rows.size()) + 1);
    for (int n = 0; n < rows.size(); ++n) {
        int c = 0;
        for (QString Row::*field : fields) grid->SetTextMatrix(n + 1, c++, rows[n].*field);
    }
}

// A grid refilled from scratch with the rows, its first row then current.
template <typename Row>
void RefillGrid(platform::Grid* grid, const QList<Row>& rows, std::initializer_list<QString Row::*> fields) {
    grid->Clear();
    WriteGridRows(grid, rows, fields);
    grid->MakeRowCurrent(1);
}

// The terrestrial catalogue's grids: the region grid's rows (key, name) and
// the channel grid refilled with a region's channels (name, frequency, band).
void WriteRegionRows(platform::Grid* grid, const QList<app::RegionGridRow>& rows);
void RefillChannelGrid(platform::Grid* grid, const QList<app::ChannelGridRow>& rows);

// The grid's width less what its vertical scroll bar takes (320 twips), in
// pixels, to share among its columns.
int UsableGridWidth(const platform::Grid* grid);

}  // namespace dialogs
