// What every showing of the apply dialog fills in: the pending input and
// output values of the side, laid out for its types, and the service list.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/ValueTexts.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"

namespace {

using Choice = app::Choice;

QString BandText(int code) { return app::ChoiceText(Choice::Bandwidth, code); }

}  // namespace

void frmConfig::Activate() {
    const int s = Side();
    ShowInputValues(s);
    ShowOutputValues(s);
    ShowServices();
    cmdApply->setEnabled(true);
    lblStatus->clear();
    lblStatus->setFont(statusFont_);
    SetStepIcon(configfiles::ApplySequence::InputIcon, 0);
    SetStepIcon(configfiles::ApplySequence::OutputIcon, 0);
    PressExit = model::False;
    RefreshCaptions();
    ShowRefusals();
}

void frmConfig::ShowRefusals() {
    const configfiles::RefusalNote note = configfiles::RefusalNoteOf(configfiles::PendingConfig);
    // The log line wraps (frmConfig's layout); what it cannot hold is in its
    // tooltip.
    refusalTip_ = note.Details;
    lblStatus->setToolTip(note.Details);
    if (note.Line.isEmpty()) return;
    const QRect room = lblStatus->contentsRect();
    const bool fits =
        lblStatus->fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::AlignCenter, note.Line).height() <=
        room.height();
    lblStatus->setText(fits ? note.Line : note.Short);
    if (!configfiles::PendingConfig.Unsendable.isEmpty()) cmdApply->setEnabled(false);
}

void frmConfig::ShowInputValues(int s) {
    using namespace model;
    const configfiles::PendingConfigRecord& p = configfiles::PendingConfig;
    const QString& type = InputType[s];
    if (type.isEmpty() || type == "SAT" || type == "DVB-SAT") {
        lblTuner[0]->setText(QString::number(qRound64(p.InFrequency)) + " MHz");
        lblTuner[1]->setText(QString::number(p.InSymbolRate) + " Ksym/s");
        lblTuner[2]->setText(Text(p.InPolarization == 0 ? 64 : p.InPolarization == 1 ? 63 : 65));
        lblTuner[3]->setText(Text(p.InTone != 0 ? 61 : 77));
        // An oscillator code outside the three reads "None".
        static const char* const oscillators[3] = {"9750 MHz", "10600 MHz", "5150 MHz"};
        lblTuner[4]->setText(p.InOscillator <= 2 ? QString::fromLatin1(oscillators[p.InOscillator])
                                                 : Text(89));
    } else if (type == "DTT" || type == "DVB-DTT") {
        lblTuner[0]->setText(app::ChannelText(p.InChannelName, static_cast<float>(p.InFrequency)));
        lblTuner[1]->setText(BandText(p.InBand));
        // Nothing of an earlier satellite showing stays under the empty captions.
        for (int i = 2; i < 5; ++i) lblTuner[i]->clear();
    } else {
        for (QLabel* label : lblTuner) label->clear();
    }
}

void frmConfig::ShowOutputValues(int s) {
    using namespace model;
    const configfiles::PendingConfigRecord& p = configfiles::PendingConfig;
    const QString& type = OutputType[s];
    if (type.isEmpty() || type == "DVB-T") {
        // The channel command carries element 0 on either side: the dialog
        // shows what goes out.
        lblModulator[0]->setText(app::ChannelText(p.OutChannelName[0], p.OutFrequency[0]));
        lblModulator[1]->setText(BandText(p.OutBand));
        lblModulator[2]->setText(app::ChoiceText(Choice::CodeRate, p.OutFec));
        // A box from hardware 3.0 on takes no transmission mode and no
        // in-depth interleaver: none is shown, as none is sent.
        const bool modeSent = DvbtModeAndInDepthReported();
        lblModulator[3]->setText(modeSent ? app::ChoiceText(Choice::TransmissionMode, p.OutMode) : QString());
        lblModulator[4]->setText(app::ChoiceText(Choice::TerrestrialConstellation, p.OutMapping));
        lblModulator[5]->setText(app::ChoiceText(Choice::GuardInterval, p.OutGuard));
        lblModulator[6]->setText(modeSent ? app::OnOffText(p.OutInDepth) : QString());
        lblModulator[7]->setText(p.OutCellIdStatus != 0 ? Text(61) + " - " + QString::number(p.OutCellIdValue)
                                                        : Text(77));
    } else if (type == "DVB-C" || type == "DVB-S") {
        const bool cable = type == "DVB-C";
        const Choice rolloffs = cable ? Choice::CableRolloff : Choice::SatelliteRolloff;
        lblModulator[0]->setText(app::ChannelText(p.OutChannelName[0], p.OutFrequency[0]));
        lblModulator[1]->setText(cable ? app::ChoiceText(Choice::CableConstellation, p.OutMapping)
                                       : app::ChoiceText(Choice::CodeRate, p.OutFec));
        lblModulator[2]->setText(app::ChoiceText(rolloffs, p.OutRolloff));
        lblModulator[3]->setText(QString::number(p.OutSymbolRate) + " Ksym/s");
        for (int i = 4; i < 7; ++i) lblModulator[i]->clear();
        lblModulator[7]->setText(app::OccupiedBandText(rolloffs, p.OutRolloff, p.OutSymbolRate));
    } else {
        for (QLabel* label : lblModulator) label->clear();
    }
}

void frmConfig::ShowServices() {
    const QList<configfiles::ServiceEntry>& services = configfiles::PendingConfig.Services;
    platform::Grid& grid = *gridService;
    // Rebuilding the rows drops the colours and bold marks of a last run.
    grid.SetRows(1);
    if (services.isEmpty()) {
        grid.SetRows(2);
        for (int c = 0; c < 3; ++c) grid.SetTextMatrix(1, c, "-");
        return;
    }
    grid.SetRows(static_cast<int>(services.size()) + 1);
    for (int i = 0; i < services.size(); ++i) {
        const configfiles::ServiceEntry& entry = services[i];
        const int row = i + 1;
        // An id the file did not give as a number shows as such.
        const QString id = entry.IdValid ? QString::number(entry.ServiceId) : QStringLiteral("?");
        QString name = "[" + id + "] " + entry.ServiceName;
        if (entry.DecryptFlag != 0) name += " - " + Text(181);
        grid.SetTextMatrix(row, 0, name);
        grid.SetTextMatrix(row, 1, entry.Lcn != 0 ? QString::number(entry.Lcn) : QStringLiteral("-"));
        grid.SetTextMatrix(row, 2, "-");
    }
}
