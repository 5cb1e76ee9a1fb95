#pragma once
// Pieces the catalogue dialogs (satellite, terrestrial, DVB-T, DVB-C) build alike:
// the Tune and Cancel picture buttons, the grey line under the settings, and
// the catalogue grids under their labels with one fixed header row.
#include <QList>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace platform {
class Grid;
}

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

// The grid's width less what its vertical scroll bar takes (320 twips), in
// pixels, to share among its columns.
int UsableGridWidth(const platform::Grid* grid);

}  // namespace dialogs
