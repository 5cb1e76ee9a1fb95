/*
 * Fills a region grid and a channel grid from the terrestrial catalogue and turns the chosen
 * channel row into a frequency and a band. A region row change reloads the channel grid; a channel
 * row change or a click ends in PickChannelRow, which writes the boxes. DialogActive decides
 * whether a region change also picks a channel, so the region loaded during construction picks
 * none. Activate lays the side's stored values over whatever the rows picked, and Deactivate
 * writes the boxes back to the side's record unless the dialog was cancelled.
 */
#include "dialogs/frmSintoniaCable.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/TerrestrialCatalogue.h"
#include "dialogs/CatalogueDialogParts.h"
#include "dialogs/NumericBox.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"

namespace {

using app::TerrestrialCatalogueUser;
constexpr app::TerrestrialCatalogueUser kUser = app::TerrestrialCatalogueUser::DvbcOutput;

constexpr int kMappingAfterLoad = 2;  // 64QAM
constexpr int kRolloffAfterLoad = 1;  // 0.15
constexpr int kGridWidth = 250;
constexpr int kGridHeight = 320;

// Caption numbers in column order. LayOutGrids and LoadRegionList count on two region columns and
// three channel columns.
const QList<int> RegionHeaders = {59, 57};       // "Status", "Region"
const QList<int> ChannelHeaders = {60, 16, 26};  // "Channel", "Frequency", "Band"

// The occupied band in MHz that a channel's band code gives: 6, 7 or 8 MHz;
// a band that is not defined counts as 8 MHz.
float BandOfChannel(const QString& entry) {
    // The code counts up from 6 MHz, so code 1 gives 7.0.
    const std::optional<int> code = app::ChannelBandCode(entry);
    return code ? 6.0f + static_cast<float>(*code) : 8.0f;
}

}  // namespace

frmSintoniaCable::frmSintoniaCable(QWidget* parent) : OutputChannelDialog(CableCoupling, parent) {
    setObjectName("frmSintoniaCable");
    setWindowTitle("Tune DVB-C");
    lblMapping = new QLabel;
    cmbMapping = new QComboBox;
    AddSecondList(lblMapping, cmbMapping);

    lineTV = new QFrame;
    lineTV->setFrameShape(QFrame::HLine);
    lineTV->setFrameShadow(QFrame::Plain);
    lineTV->setLineWidth(2);
    // A plain frame line is drawn in the WindowText colour, so the grey goes into that role.
    QPalette grey = lineTV->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    lineTV->setPalette(grey);
    QGridLayout* layout = Layout();
    layout->addWidget(lineTV, 3, 0, 1, 7);
    layout->addLayout(dialogs::LabelledGrid(lblRegions, gridRegions, kGridWidth, kGridHeight), 4, 0, 1, 3);
    layout->addLayout(dialogs::LabelledGrid(lblChannel, gridChannels, kGridWidth, kGridHeight), 4, 3, 1, 4);
    lblRegions->setText("Regions");

    connect(gridRegions, &platform::Grid::RowColChange, this, &frmSintoniaCable::gridRegions_RowColChange);
    connect(gridChannels, &platform::Grid::RowColChange, this, &frmSintoniaCable::gridChannels_RowColChange);
    connect(gridChannels, &platform::Grid::Click, this, &frmSintoniaCable::gridChannels_Click);
    Load();
}

void frmSintoniaCable::Load() {
    LoadRegionList();
    // The item order fixes the index that kMappingAfterLoad and DvbcMapping refer to: index 2 is
    // 64QAM.
    cmbMapping->addItems({"16QAM", "32QAM", "64QAM", "128QAM", "256QAM"});
    cmbMapping->setCurrentIndex(kMappingAfterLoad);
    FillRolloffList(kRolloffAfterLoad);
    AppendAppTitle();
    PressCancel = model::False;
    LoadCaptions();
    DialogActive = model::False;
}

void frmSintoniaCable::LayOutGrids() {
    dialogs::LayOutCatalogueGrid(gridRegions, RegionHeaders);
    dialogs::LayOutCatalogueGrid(gridChannels, ChannelHeaders);
    // The name column gets two thirds: a usable width of 240 gives 80 and 160.
    const int regionThird = dialogs::UsableGridWidth(gridRegions) / 3;
    gridRegions->SetColWidth(0, regionThird);
    gridRegions->SetColWidth(1, 2 * regionThird);
    gridRegions->SetColAlignment(0, Qt::AlignCenter);
    gridRegions->SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    const int channelThird = dialogs::UsableGridWidth(gridChannels) / 3;
    for (int c = 0; c < 3; ++c) {
        gridChannels->SetColWidth(c, channelThird);
        gridChannels->SetColAlignment(c, Qt::AlignCenter);
    }
}

void frmSintoniaCable::WriteGridHeaders() {
    dialogs::WriteGridHeader(gridRegions, RegionHeaders);
    dialogs::WriteGridHeader(gridChannels, ChannelHeaders);
}

void frmSintoniaCable::LoadRegionList() {
    LayOutGrids();
    const app::RegionList list = app::LoadRegionList(kUser, model::TerrestrialIniPath);
    // Row 0 is the header, so an empty catalogue shows its dashes in row 1, and no channels are
    // read.
    if (list.Keys.isEmpty()) {
        for (int c = 0; c < 2; ++c) gridRegions->SetTextMatrix(1, c, "-");
        for (int c = 0; c < 3; ++c) gridChannels->SetTextMatrix(1, c, "-");
        return;
    }
    dialogs::WriteRegionRows(gridRegions, list.Rows);
    if (list.DefaultRow == 0) return;
    // The default region's channels are read for side A. A row that is
    // current already raises no change of its own, so they are read here.
    const int before = regionRowChanges_;
    gridRegions->MakeRowCurrent(list.DefaultRow);
    if (regionRowChanges_ == before) gridRegions_RowColChange();
}

void frmSintoniaCable::gridRegions_RowColChange() {
    // Lets LoadRegionList tell whether MakeRowCurrent already ran this handler, so the default
    // region is read once.
    ++regionRowChanges_;
    const int side = Side();
    // Refilling the channel grid moves its current cell; a channel is picked
    // once, below, and only while the dialog is open.
    ++reloadingChannels_;
    const app::RegionChannels channels =
        app::LoadRegionChannels(kUser, side, model::TerrestrialIniPath, gridRegions->Row());
    // A failed load keeps the old channel rows and entries. The counter must still come down here,
    // or later channel row changes would be ignored.
    if (!channels.Loaded) {
        --reloadingChannels_;
        return;
    }
    // Entries and grid rows are replaced together, because PickChannelRow finds an entry by its
    // row number.
    shownEntries_ = app::CatalogueFields(kUser, side).ChannelEntries;
    dialogs::RefillChannelGrid(gridChannels, channels.Rows);
    --reloadingChannels_;

    LoadCaptions();
    if (model::IsRaised(DialogActive)) PickChannelRow();
}

void frmSintoniaCable::gridChannels_RowColChange() {
    if (reloadingChannels_ > 0) return;
    PickChannelRow();
}

// Clicking the row that is already current raises no row change, so the click applies the channel
// again, for example after another frequency was typed.
void frmSintoniaCable::gridChannels_Click() { PickChannelRow(); }

void frmSintoniaCable::PickChannelRow() {
    const int row = gridChannels->Row();
    // Row 0 is the header and carries no channel.
    if (row < 1 || row >= gridChannels->Rows()) return;
    app::CatalogueFields(kUser, Side()).ChannelName = gridChannels->TextMatrix(row, 0);
    // The "-" row of a region without channels and the blank row of a
    // missing or malformed entry carry no channel: band, symbol rate and
    // frequency stay.
    const QString entry = row - 1 < shownEntries_.size() ? shownEntries_[row - 1] : QString();
    if (!app::ChannelFrequency(entry)) return;
    SetBandFromOutside(BandOfChannel(entry));
    txtFrequencyTV->setText(app::ChannelFrequencyText(entry));
}

void frmSintoniaCable::LoadCaptions() {
    LoadChannelCaptions();
    lblMapping->setText(Text(34));
    WriteGridHeaders();
    // The label names the current region, so it has to be written again after each region change.
    lblChannel->setText(app::RegionLabelText(kUser, Side(), model::TerrestrialIniPath, gridRegions->Row()));
}

void frmSintoniaCable::Activate() {
    DialogActive = model::True;
    const int side = Side();
    // The region comes first because its change refills the channel grid, whose row count then
    // bounds the stored channel row. A result of 0 leaves the current row alone.
    if (const int row = app::StoredRegionGridRow(kUser, side, gridRegions->Rows()); row > 0)
        gridRegions->MakeRowCurrent(row);
    if (const int row = app::StoredChannelGridRow(kUser, side, gridChannels->Rows()); row > 0)
        gridChannels->MakeRowCurrent(row);

    // The stored channel wins over the row just selected.
    const model::OutputRecord& out = model::OutputData[side];
    // Has to follow the row selection, since selecting rows can write the frequency and band
    // through PickChannelRow.
    ShowStoredChannel(out.DvbcFrequency, out.DvbcRolloff, out.DvbcSymbolRate, cmbMapping, out.DvbcMapping);
    LoadCaptions();
}

void frmSintoniaCable::Deactivate() {
    DialogActive = model::False;
    model::OutputRecord& out = model::OutputData[Side()];
    if (PressCancel == model::False) {
        out.DvbcFrequency = FrequencyToCommit();
        out.DvbcMapping = PositionToCommit(cmbMapping, out.DvbcMapping);
        out.DvbcRolloff = PositionToCommit(cmbRolloff, out.DvbcRolloff);
        out.DvbcSymbolRate = SymbolRateToCommit();
        // Grid rows count from 1 below the header and stored rows from 0, so grid row 3 is stored
        // as 2.
        out.DvbcRegionRow = static_cast<std::int16_t>(gridRegions->Row() - 1);
        out.DvbcChannelRow = static_cast<std::int16_t>(gridChannels->Row() - 1);
    }
    // Runs after a cancel too, then with the frequency the record already held. Clearing first
    // leaves the name empty when no channel matches, and the search must follow the commit above
    // to see the new frequency.
    out.DvbcChannelName.clear();
    if (const auto match = app::FindChannelByFrequency(out.DvbcChannelEntries, out.DvbcFrequency))
        out.DvbcChannelName = app::ChannelEntryName(out.DvbcChannelEntries[*match]);
}

OutputChannelDialog::StoredRate frmSintoniaCable::StoredSymbolRate() const {
    const model::OutputRecord& out = model::OutputData[Side()];
    // The flag is true only when the symbol rate has been read and the side's output channel was
    // reported.
    return {out.DvbcSymbolRate, model::DvbcSymbolRateRead && model::OutputChannelReported(Side())};
}
