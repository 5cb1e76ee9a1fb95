#pragma once
// What the dialogs that pick a channel of "terrestrial.ini" share: the
// frequency box (MHz, 48 to 858 on its rounded value, three decimals), the
// band list (8, 7, 6, 5 MHz), the Tune and Cancel buttons, and the region and
// channel grids with the label above the channels.
//
// The grids are shared by both sides of a dialog and show what was loaded
// last, for either side. A move of the region grid's current cell reads that
// region's channels into the side's ChannelEntries (the side the dialog
// edits, ChannelSelect); every opening selects the side's stored region and
// the channel of its frequency. A pick in the channel grid (a move of its
// current cell, or any click on it) takes the row's name, band and
// frequency.
//
// A frequency reaches the device model only through the box, and the box
// takes only a frequency read from a well-formed entry: a placeholder or a
// malformed row leaves it as it is.
#include <QString>
#include <cstdint>

#include "app/TerrestrialCatalogue.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/FrequencyBox.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

namespace platform {
class Grid;
}

class TerrestrialDialog : public DialogFrame {
    Q_OBJECT
public:
    QLabel* lblFrequency = nullptr;
    FrequencyBox* txtFrequencyTV = nullptr;  // MHz, decimal
    QLabel* lblFrequencyKHz = nullptr;       // "MHz"
    QLabel* lblBand = nullptr;
    QComboBox* cmbBand = nullptr;  // 0 = 8 MHz, 1 = 7 MHz, 2 = 6 MHz, 3 = 5 MHz
    QPushButton* cmdTuneTV = nullptr;
    QPushButton* cmdCancelTV = nullptr;
    QFrame* lineTV = nullptr;
    QLabel* lblRegions = nullptr;
    QLabel* lblChannel = nullptr;
    platform::Grid* gridRegions = nullptr;
    platform::Grid* gridChannels = nullptr;

    void cmdTuneTV_Click();
    void cmdCancelTV_Click();
    // LoadRegionChannels: the region grid's current cell moved.
    void gridRegions_RowColChange();
    void gridChannels_RowColChange();
    void gridChannels_Click();
    virtual void LoadCaptions();

    // True while the dialog is open (from Activate to Deactivate).
    bool IsDialogActive() const { return model::IsRaised(DialogActive); }

    // Selects a stored list position when the list has it; a value outside
    // the list leaves the list's choice as it is.
    static void SelectPosition(QComboBox* list, int Position);

protected:
    TerrestrialDialog(app::TerrestrialCatalogueUser User, QWidget* parent);

    // The layout the dialog adds its own controls to: row 0 holds the
    // frequency, row 1 the band, both from column 0; columns 0 to 6 are free
    // for the controls of a row, the buttons stand to their right.
    QGridLayout* Settings() const { return settings_; }

    // The frame's part of Load, to run first in the dialog's Load: the grids,
    // the region list (region "0146" made current), the band list.
    void LoadCatalogue();
    // The frame's part of Activate, after DialogActive is set: the side's
    // stored region and the channel row of its frequency.
    void SelectStoredRows();
    // The frequency box's rule applied to its text now (FrequencyBox): the
    // frequency Tune commits.
    float CommittedFrequency() { return txtFrequencyTV->Committed(); }
    // The name of the side's frequency in its channel entries, "" when none
    // names it.
    QString NameOfFrequency(float Mhz) const;
    // The catalogue rows of the grids' current cells, 0-based.
    std::int16_t SelectedRegionRow() const;
    std::int16_t SelectedChannelRow() const;

    model::Bool16 DialogActive = model::False;

private:
    void BuildControls();
    void LayOutGrids();
    void WriteGridHeaders();
    void FillRegionGrid();
    // The channel-row pick on the channel grid's current row.
    void ApplyChannelRow();

    app::TerrestrialCatalogueUser user_;
    QGridLayout* settings_ = nullptr;
    QStringList channelEntries_;  // what the channel grid shows, row n at n - 1
    int reloadingChannels_ = 0;   // > 0 while a region change refills the channel grid
};
