#pragma once
// The DVB-C output channel dialog: the operator sets the frequency, the
// mapping (constellation), the roll-off and the symbol rate, with the
// occupied band beside the symbol rate and coupled to it
// (OutputChannelDialog). The frequency is typed or taken from a channel of
// the terrestrial catalogue, which serves as the cable channel list: a
// channel sets the frequency and, from its band, the occupied band and with
// it the symbol rate.
//
// Created once at start-up and hidden, not destroyed, between uses. The main
// window's Tune Out sets ChannelSelect to the side, calls ShowModal and, once
// the dialog has hidden itself, sets CommandWriteChannel to the complement
// of PressCancel. After Tune the side's DvbcFrequency, DvbcMapping,
// DvbcRolloff, DvbcSymbolRate and catalogue rows already hold the operator's
// values: the dialog commits them while it is being hidden. Every closing
// names the side's frequency from the channels last loaded for the side.
//
// The catalogue rows start at 0 in every run (they are not kept in the
// settings), so the first opening shows the first region of the list.
#include <QStringList>

#include "dialogs/OutputChannelDialog.h"

class QFrame;

namespace platform {
class Grid;
}

class frmSintoniaCable : public OutputChannelDialog {
    Q_OBJECT
public:
    explicit frmSintoniaCable(QWidget* parent = nullptr);

    QLabel* lblMapping = nullptr;
    QComboBox* cmbMapping = nullptr;  // 0 = 16QAM .. 4 = 256QAM
    QFrame* lineTV = nullptr;
    QLabel* lblRegions = nullptr;  // "Regions" in every language
    QLabel* lblChannel = nullptr;  // "Channel on" and the region's name
    platform::Grid* gridRegions = nullptr;
    platform::Grid* gridChannels = nullptr;

    // The region grid's current cell moved: the region's channels are read
    // into the side's list and the channel grid.
    void gridRegions_RowColChange();
    void gridChannels_RowColChange();
    void gridChannels_Click();
    void LoadCaptions();

    // True while the dialog is open (from Activate to Deactivate).
    bool IsDialogActive() const { return model::IsRaised(DialogActive); }

protected:
    // Opens on the channel this box reported.
    std::optional<BoxRead> ValuesNotReported() const override { return ChannelNotReported(Side()); }
    void Activate() override;
    void Deactivate() override;
    StoredRate StoredSymbolRate() const override;

private:
    void Load();
    void LoadRegionList();
    void LayOutGrids();
    void WriteGridHeaders();
    // The channel of the channel grid's current row: its name, its band (and
    // through it the symbol rate) and its frequency.
    void PickChannelRow();

    model::Bool16 DialogActive = model::False;
    // The entries the channel grid shows, row n at n - 1: the region last
    // loaded, for whichever side.
    QStringList shownEntries_;
    int reloadingChannels_ = 0;  // > 0 while a region change refills the channel grid
    int regionRowChanges_ = 0;   // counts the region grid's row changes
};
