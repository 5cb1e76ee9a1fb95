/*
 * Runs the window in which the operator tunes a DVB-T channel, either by typing a frequency and
 * band or by picking from a region grid and a channel grid. LoadCatalogue fills the region grid; a
 * change of region row reloads the channel grid, and a channel row then goes into the frequency
 * box and the band list. user_ and Side() choose which catalogue fields are read and written along
 * the way. Tune accepts the dialog only once ShowsWhatGoesOut agrees.
 */
#include "dialogs/TerrestrialDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/CatalogueDialogParts.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"

namespace {

constexpr int kGridWidth = 300;
constexpr int kGridHeight = 320;

// Header texts: "Status" over the region key, "Region"; "Channel",
// "Frequency", "Band".
const QList<int> RegionHeaders = {59, 57};
const QList<int> ChannelHeaders = {60, 16, 26};

const QString Dash = QStringLiteral("-");

}  // namespace

TerrestrialDialog::TerrestrialDialog(app::TerrestrialCatalogueUser User, QWidget* parent)
    : DialogFrame(parent), user_(User) {
    BuildControls();
}

// The signals are connected while both grids are still unfilled, so the default region that
// LoadCatalogue later makes current already reaches gridRegions_RowColChange.
void TerrestrialDialog::BuildControls() {
    setWindowTitle("Tune DVB-T");
    auto* layout = new QGridLayout(this);

    settings_ = new QGridLayout;
    lblFrequency = new QLabel;
    lblFrequency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFrequencyTV = new FrequencyBox;
    txtFrequencyTV->setFixedWidth(90);
    lblFrequencyKHz = new QLabel("MHz");
    lblBand = new QLabel;
    lblBand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbBand = new QComboBox;
    cmbBand->setFixedWidth(90);
    settings_->addWidget(lblFrequency, 0, 0);
    settings_->addWidget(txtFrequencyTV, 0, 1);
    settings_->addWidget(lblFrequencyKHz, 0, 2);
    settings_->addWidget(lblBand, 1, 0);
    settings_->addWidget(cmbBand, 1, 1);
    // The only stretching column takes the spare width, which keeps the boxes packed to the left.
    settings_->setColumnStretch(7, 1);
    layout->addLayout(settings_, 0, 0);

    layout->addLayout(dialogs::TuneButtons(cmdTuneTV, cmdCancelTV), 0, 1);
    lineTV = dialogs::SeparatorLine();
    layout->addWidget(lineTV, 1, 0, 1, 2);

    auto* grids = new QHBoxLayout;
    grids->addLayout(dialogs::LabelledGrid(lblRegions, gridRegions, kGridWidth, kGridHeight));
    grids->addLayout(dialogs::LabelledGrid(lblChannel, gridChannels, kGridWidth, kGridHeight));
    layout->addLayout(grids, 2, 0, 1, 2);

    connect(cmdTuneTV, &QPushButton::clicked, this, &TerrestrialDialog::cmdTuneTV_Click);
    connect(cmdCancelTV, &QPushButton::clicked, this, &TerrestrialDialog::cmdCancelTV_Click);
    connect(gridRegions, &platform::Grid::RowColChange, this, &TerrestrialDialog::gridRegions_RowColChange);
    connect(gridChannels, &platform::Grid::RowColChange, this, &TerrestrialDialog::gridChannels_RowColChange);
    connect(gridChannels, &platform::Grid::Click, this, &TerrestrialDialog::gridChannels_Click);
}

// Both grids are built with the same size, so the width measured on the region grid serves the
// channel grid too. Integer division rounds down and the columns never exceed it: a usable width
// of 290 gives 96 + 193 = 289 for the regions and 3 x 96 = 288 for the channels.
void TerrestrialDialog::LayOutGrids() {
    dialogs::LayOutCatalogueGrid(gridRegions, RegionHeaders);
    dialogs::LayOutCatalogueGrid(gridChannels, ChannelHeaders);
    const int usable = dialogs::UsableGridWidth(gridRegions);
    gridRegions->SetColWidth(0, usable / 3);
    gridRegions->SetColWidth(1, 2 * usable / 3);
    gridRegions->SetColAlignment(0, Qt::AlignCenter);
    gridRegions->SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < 3; ++c) {
        gridChannels->SetColWidth(c, usable / 3);
        gridChannels->SetColAlignment(c, Qt::AlignCenter);
    }
}

// Call it once per dialog, since the band items are appended to whatever the list holds.
void TerrestrialDialog::LoadCatalogue() {
    LayOutGrids();
    FillRegionGrid();
    // The order matters: ApplyChannelRow selects these items by index, 0 for 8 MHz, 1 for 7 MHz
    // and 2 for 6 MHz.
    for (const char* band : {"8 MHz", "7 MHz", "6 MHz", "5 MHz"}) cmbBand->addItem(band);
    cmbBand->setCurrentIndex(0);
}

void TerrestrialDialog::FillRegionGrid() {
    const app::RegionList list = app::LoadRegionList(user_, model::TerrestrialIniPath);
    dialogs::WriteRegionRows(gridRegions, list.Rows);
    if (list.Keys.isEmpty()) {
        for (int c = 0; c < 3; ++c) gridChannels->SetTextMatrix(1, c, Dash);
        return;
    }
    // Only the default region is made current; without it no region's
    // channels are read until the operator or an opening picks one.
    if (list.DefaultRow > 0) gridRegions->MakeRowCurrent(list.DefaultRow);
}

void TerrestrialDialog::WriteGridHeaders() {
    dialogs::WriteGridHeader(gridRegions, RegionHeaders);
    dialogs::WriteGridHeader(gridChannels, ChannelHeaders);
}

// The channel label depends on the current region row, so this runs again after each successful
// region load, not only when the captions are first set.
void TerrestrialDialog::LoadCaptions() {
    lblFrequency->setText(Text(16));
    lblBand->setText(Text(26));
    cmdCancelTV->setText(Text(4));
    lblRegions->setText(Text(57));
    WriteGridHeaders();
    lblChannel->setText(app::RegionLabelText(user_, Side(), model::TerrestrialIniPath, gridRegions->Row()));
}

void TerrestrialDialog::gridRegions_RowColChange() {
    const int side = Side();
    // Refilling the channel grid moves its current cell; the row is applied
    // once, below, and only while the dialog is open.
    ++reloadingChannels_;
    const app::RegionChannels channels =
        app::LoadRegionChannels(user_, side, model::TerrestrialIniPath, gridRegions->Row());
    if (channels.Loaded) {
        // Kept in step with the grid: row r shows entry r - 1, which ApplyChannelRow relies on.
        channelEntries_ = app::CatalogueFields(user_, side).ChannelEntries;
        dialogs::RefillChannelGrid(gridChannels, channels.Rows);
    }
    --reloadingChannels_;
    // A failed load leaves the previous region's channels, entries and label standing.
    if (!channels.Loaded) return;

    LoadCaptions();
    if (model::IsRaised(DialogActive)) ApplyChannelRow();
}

void TerrestrialDialog::gridChannels_RowColChange() {
    if (reloadingChannels_ > 0) return;
    ApplyChannelRow();
}

// Clicking the row that is already current applies it again, for instance after another frequency
// was typed over it.
void TerrestrialDialog::gridChannels_Click() { ApplyChannelRow(); }

// Writes the channel name into the catalogue fields at once, without waiting for Tune. Row 0 holds
// the headers, so lower rows than 1 are ignored. A band text that matches no case, such as "-",
// leaves the band list as it was.
void TerrestrialDialog::ApplyChannelRow() {
    const int row = gridChannels->Row();
    if (row < 1) return;
    app::CatalogueFields(user_, Side()).ChannelName = gridChannels->TextMatrix(row, 0);

    const QString band = gridChannels->TextMatrix(row, 2);
    if (band == u"6 MHz")
        cmbBand->setCurrentIndex(2);
    else if (band == u"7 MHz")
        cmbBand->setCurrentIndex(1);
    else if (band == u"8 MHz" || band == u"N.D.")
        cmbBand->setCurrentIndex(0);

    // The "-" row of a region without channels, the blank row of a missing
    // or malformed entry: no frequency to take, the box keeps its own.
    if (row <= channelEntries_.size() && app::IsChannelEntry(channelEntries_[row - 1]))
        txtFrequencyTV->setText(gridChannels->TextMatrix(row, 1));
}

// The region goes first, because changing it refills the channel grid; the stored channel is then
// looked up against the new row count.
void TerrestrialDialog::SelectStoredRows() {
    const int side = Side();
    if (const int row = app::StoredRegionGridRow(user_, side, gridRegions->Rows()); row > 0)
        gridRegions->MakeRowCurrent(row);
    if (const int row = app::StoredChannelGridRow(user_, side, gridChannels->Rows()); row > 0)
        gridChannels->MakeRowCurrent(row);
}

// An outside position is ignored; passing -1 on to the list would clear its selection.
void TerrestrialDialog::SelectPosition(QComboBox* list, int Position) {
    if (Position >= 0 && Position < list->count()) list->setCurrentIndex(Position);
}

// Gives an empty string when no entry of the current side matches the frequency.
QString TerrestrialDialog::NameOfFrequency(float Mhz) const {
    const QStringList& entries = app::CatalogueFields(user_, Side()).ChannelEntries;
    const auto match = app::FindChannelByFrequency(entries, Mhz);
    return match ? app::ChannelEntryName(entries[*match]) : QString();
}

// Zero-based, without the header row: grid row 5 gives 4, and row 0 gives -1.
std::int16_t TerrestrialDialog::SelectedRegionRow() const {
    return static_cast<std::int16_t>(gridRegions->Row() - 1);
}

std::int16_t TerrestrialDialog::SelectedChannelRow() const {
    return static_cast<std::int16_t>(gridChannels->Row() - 1);
}

void TerrestrialDialog::cmdTuneTV_Click() {
    // A box the operator is still in is left first, so its limits (and
    // coupling) apply to what is committed; a value corrected on the way is
    // shown, and sent by the next Tune.
    if (!ShowsWhatGoesOut()) return;
    Accept();
}

void TerrestrialDialog::cmdCancelTV_Click() { Cancel(); }
