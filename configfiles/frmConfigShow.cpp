// What every showing of the apply dialog fills in: the pending input and
// output values of the side, laid out for its types, and the service list.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <optional>

#include "app/ValueLimits.h"
#include "app/ValueTexts.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"

namespace {

using Choice = app::Choice;
using configfiles::PendingConfig;
using configfiles::RefusedValue;

QString BandText(int code) { return app::ChoiceText(Choice::Bandwidth, code); }

bool SameKey(const RefusedValue& value, const QString& section, const QString& key) {
    return value.Section.compare(section, Qt::CaseInsensitive) == 0 &&
           value.Key.compare(key, Qt::CaseInsensitive) == 0;
}

// The text the file holds for a key (or a field of a service line) that the
// load refused; nothing for one it took.
std::optional<QString> RefusedText(const QString& section, const QString& key,
                                   RefusedValue::Part part = RefusedValue::Part::Whole) {
    for (const RefusedValue& value : PendingConfig.Refused)
        if (!value.Missing && value.Field == part && SameKey(value, section, key)) return value.Text;
    return std::nullopt;
}

// A key the file does not hold and the box gave no value to send for: the
// pending field holds neither's value.
bool MissingAndUnsendable(const QString& section, const QString& key) {
    for (const RefusedValue& value : PendingConfig.Unsendable)
        if (value.Missing && SameKey(value, section, key)) return true;
    return false;
}

// The whole number a file's text gives, when it gives one.
std::optional<qint64> WholeNumber(const QString& text) {
    const auto value = configfiles::FileNumber(text);
    if (!value || *value != std::trunc(*value) || std::fabs(*value) > 1e15) return std::nullopt;
    return static_cast<qint64>(*value);
}

// How a label writes the text of a value the file holds and the load
// refused: a number as the file writes it ("1e9", "0522"), with its unit; a
// code by its name where the text names one.
using FileText = std::function<QString(const QString& text)>;

// A number and its unit (" MHz", " Ksym/s"), as the file writes it.
FileText NumberOfFile(const QString& unit) {
    return [unit](const QString& text) { return text.trimmed() + unit; };
}

// A code by the name the label gives it, when `range` holds it; any other
// text as the file writes it.
FileText CodeOfFile(app::Range range, std::function<QString(int)> name) {
    return [range, name = std::move(name)](const QString& text) {
        const auto value = WholeNumber(text);
        return value && range.Contains(*value) ? name(static_cast<int>(*value)) : text.trimmed();
    };
}

FileText ChoiceOfFile(app::Range range, Choice table) {
    return CodeOfFile(range, [table](int code) { return app::ChoiceText(table, code); });
}

// A label's text of one key of the file: the pending value (`pending`, the
// file's value or, for a key the file does not hold, the box's), or the
// file's own value marked as refused, or the mark of a missing key that no
// value can be sent for.
QString Shown(const char* section, const char* key, const QString& pending, const FileText& ofFile) {
    if (const auto text = RefusedText(section, key))
        return ofFile(*text) + " " + configfiles::RefusedMarkText();
    if (MissingAndUnsendable(section, key)) return configfiles::MissingMarkText();
    return pending;
}

QString Polarization(int code) { return DialogFrame::Text(code == 0 ? 64 : code == 1 ? 63 : 65); }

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

// Each value as the file holds it: one the load refused is shown as the
// file writes it and marked, while the box's value stands in for it in what
// Apply sends.
void frmConfig::ShowInputValues(int s) {
    using namespace model;
    namespace limits = app::limits;
    const configfiles::PendingConfigRecord& p = PendingConfig;
    const QString& type = InputType[s];
    if (type.isEmpty() || type == "SAT" || type == "DVB-SAT") {
        // An oscillator code outside the three reads "None".
        static const char* const oscillators[3] = {"9750 MHz", "10600 MHz", "5150 MHz"};
        const auto oscillator = [](int code) {
            return code >= 0 && code <= 2 ? QString::fromLatin1(oscillators[code]) : DialogFrame::Text(89);
        };
        lblTuner[0]->setText(Shown("input", "frequency", QString::number(qRound64(p.InFrequency)) + " MHz",
                                   NumberOfFile(" MHz")));
        lblTuner[1]->setText(Shown("input", "symbolrate", QString::number(p.InSymbolRate) + " Ksym/s",
                                   NumberOfFile(" Ksym/s")));
        lblTuner[2]->setText(Shown("input", "polarization", Polarization(p.InPolarization),
                                   CodeOfFile(limits::LnbPower, Polarization)));
        lblTuner[3]->setText(
            Shown("input", "tone", app::OnOffText(p.InTone), CodeOfFile(limits::Flag, app::OnOffText)));
        lblTuner[4]->setText(Shown("input", "oscillator", oscillator(p.InOscillator),
                                   CodeOfFile(limits::Oscillator, oscillator)));
    } else if (type == "DTT" || type == "DVB-DTT") {
        lblTuner[0]->setText(Shown("input", "frequency",
                                   app::ChannelText(p.InChannelName, static_cast<float>(p.InFrequency)),
                                   NumberOfFile(" MHz")));
        lblTuner[1]->setText(
            Shown("input", "band", BandText(p.InBand), ChoiceOfFile(limits::Bandwidth, Choice::Bandwidth)));
        // Nothing of an earlier satellite showing stays under the empty captions.
        for (int i = 2; i < 5; ++i) lblTuner[i]->clear();
    } else {
        for (QLabel* label : lblTuner) label->clear();
    }
}

void frmConfig::ShowOutputValues(int s) {
    using namespace model;
    namespace limits = app::limits;
    const configfiles::PendingConfigRecord& p = PendingConfig;
    const QString& type = OutputType[s];
    if (type.isEmpty() || type == "DVB-T") {
        // Output B of a two-input box shows its own channel, as the box
        // reports it, when the load took the output for tab B.
        const int e = DualInput == True && s == 1 && p.OutputSide == 1 ? 1 : 0;
        lblModulator[0]->setText(Shown("output", "frequency",
                                       app::ChannelText(p.OutChannelName[e], p.OutFrequency[e]),
                                       NumberOfFile(" MHz")));
        lblModulator[1]->setText(
            Shown("output", "band", BandText(p.OutBand), ChoiceOfFile(limits::Bandwidth, Choice::Bandwidth)));
        lblModulator[2]->setText(Shown("output", "fec", app::ChoiceText(Choice::CodeRate, p.OutFec),
                                       ChoiceOfFile(limits::CodeRate, Choice::CodeRate)));
        // A box from hardware 3.0 on takes no transmission mode and no
        // in-depth interleaver: none is shown, as none is sent.
        const bool modeSent = DvbtModeAndInDepthReported();
        lblModulator[3]->setText(
            modeSent ? Shown("output", "mode", app::ChoiceText(Choice::TransmissionMode, p.OutMode),
                             ChoiceOfFile(limits::TransmissionMode, Choice::TransmissionMode))
                     : QString());
        lblModulator[4]->setText(
            Shown("output", "mapping", app::ChoiceText(Choice::TerrestrialConstellation, p.OutMapping),
                  ChoiceOfFile(limits::TerrestrialConstellation, Choice::TerrestrialConstellation)));
        lblModulator[5]->setText(Shown("output", "guard", app::ChoiceText(Choice::GuardInterval, p.OutGuard),
                                       ChoiceOfFile(limits::GuardInterval, Choice::GuardInterval)));
        lblModulator[6]->setText(modeSent ? Shown("output", "indepth", app::OnOffText(p.OutInDepth),
                                                  CodeOfFile(limits::Flag, app::OnOffText))
                                          : QString());
        lblModulator[7]->setText(CellIdText());
    } else if (type == "DVB-C" || type == "DVB-S") {
        const bool cable = type == "DVB-C";
        const Choice rolloffs = cable ? Choice::CableRolloff : Choice::SatelliteRolloff;
        lblModulator[0]->setText(Shown("output", "frequency",
                                       app::ChannelText(p.OutChannelName[0], p.OutFrequency[0]),
                                       NumberOfFile(" MHz")));
        lblModulator[1]->setText(
            cable ? Shown("output", "mapping", app::ChoiceText(Choice::CableConstellation, p.OutMapping),
                          ChoiceOfFile(limits::CableConstellation, Choice::CableConstellation))
                  : Shown("output", "fec", app::ChoiceText(Choice::CodeRate, p.OutFec),
                          ChoiceOfFile(limits::CodeRate, Choice::CodeRate)));
        lblModulator[2]->setText(Shown("output", "rolloff", app::ChoiceText(rolloffs, p.OutRolloff),
                                       ChoiceOfFile(limits::Rolloff, rolloffs)));
        lblModulator[3]->setText(Shown("output", "symbolrate", QString::number(p.OutSymbolRate) + " Ksym/s",
                                       NumberOfFile(" Ksym/s")));
        for (int i = 4; i < 7; ++i) lblModulator[i]->clear();
        lblModulator[7]->setText(OccupiedBandText(rolloffs));
    } else {
        for (QLabel* label : lblModulator) label->clear();
    }
}

// The cell id of a DVB-T output; with a refused state or value, both as the
// file holds them, marked.
QString frmConfig::CellIdText() const {
    const configfiles::PendingConfigRecord& p = PendingConfig;
    const auto status = RefusedText("output", "cellidstatus");
    const auto value = RefusedText("output", "cellidvalue");
    if (!status && !value)
        return p.OutCellIdStatus != 0 ? Text(61) + " - " + QString::number(p.OutCellIdValue) : Text(77);
    const QString statusText =
        status ? CodeOfFile(app::limits::Flag, app::OnOffText)(*status) : app::OnOffText(p.OutCellIdStatus);
    const QString valueText = value ? value->trimmed() : QString::number(p.OutCellIdValue);
    return statusText + " - " + valueText + " " + configfiles::RefusedMarkText();
}

// The band a DVB-C or DVB-S channel of the file occupies: from the file's
// roll-off and symbol rate, refused ones included (then marked), or nothing
// but the mark when they give none.
QString frmConfig::OccupiedBandText(app::Choice rolloffs) const {
    const configfiles::PendingConfigRecord& p = PendingConfig;
    const auto rolloffText = RefusedText("output", "rolloff");
    const auto rateText = RefusedText("output", "symbolrate");
    const bool rateMissing = MissingAndUnsendable("output", "symbolrate");
    if (!rolloffText && !rateText && !rateMissing)
        return app::OccupiedBandText(rolloffs, p.OutRolloff, static_cast<std::int16_t>(p.OutSymbolRate));
    const qint64 code = rolloffText ? WholeNumber(*rolloffText).value_or(-1) : p.OutRolloff;
    double rate = p.OutSymbolRate;
    bool rateKnown = !rateMissing;
    if (rateText) {
        const auto number = configfiles::FileNumber(*rateText);
        rateKnown = number.has_value();
        rate = number.value_or(0);
    }
    float rolloff = 0;
    QString band;
    if (rateKnown && code >= 0 && code <= 2 && app::RolloffValue(rolloffs, static_cast<int>(code), rolloff))
        band = app::BandText(app::OccupiedBand(rolloff, rate)) + " MHz ";
    return band + (rolloffText || rateText ? configfiles::RefusedMarkText() : configfiles::MissingMarkText());
}

void frmConfig::ShowServices() {
    const QList<configfiles::ServiceEntry>& services = configfiles::PendingConfig.Services;
    platform::Grid& grid = *gridService;
    // Rebuilding the rows drops the colours and bold marks of a last run.
    grid.SetRows(1);
    if (services.isEmpty()) {
        grid.SetRows(2);
        for (int c = 0; c < 3; ++c) grid.SetTextMatrix(1, c, "-");
        SetDesignColumnWidths();
        return;
    }
    grid.SetRows(static_cast<int>(services.size()) + 1);
    for (int i = 0; i < services.size(); ++i) {
        const configfiles::ServiceEntry& entry = services[i];
        const int row = i + 1;
        // A field the load refused shows as the file writes it, marked; an id
        // the file did not give at all as "?".
        using Part = RefusedValue::Part;
        const QString mark = " " + configfiles::RefusedMarkText();
        const auto refused = [&entry](Part part) { return RefusedText("service", entry.Key, part); };
        QString id = entry.IdValid ? QString::number(entry.ServiceId) : QStringLiteral("?");
        if (const auto text = refused(Part::ServiceId)) id = *text + mark;
        QString name = "[" + id + "] " + entry.ServiceName;
        if (const auto text = refused(Part::Decrypt))
            name += " - " + Text(181) + " " + *text + mark;
        else if (entry.DecryptFlag != 0)
            name += " - " + Text(181);
        QString lcn = entry.Lcn != 0 ? QString::number(entry.Lcn) : QStringLiteral("-");
        if (const auto text = refused(Part::Lcn)) lcn = *text + mark;
        grid.SetTextMatrix(row, 0, name);
        grid.SetTextMatrix(row, 1, lcn);
        grid.SetTextMatrix(row, 2, "-");
    }
    FitLcnColumn();
}
