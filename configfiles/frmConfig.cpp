// The apply dialog's window: its controls, Load, the captions and the two
// buttons. What a showing fills in is in frmConfigShow.cpp.
#include "configfiles/frmConfig.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtMath>
#include <algorithm>

#include "app/ValueTexts.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "platform/FittingText.h"
#include "platform/Grid.h"
#include "platform/ImageList.h"

namespace {

// Places and sizes are laid out in twips, 15 to a pixel.
constexpr int Px(int twips) { return twips / 15; }
QRect Twips(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Wide enough for the longest French and Italian captions beside the longest
// values, two pairs to a row.
constexpr int kWindowWidthTwips = 8400;
constexpr int kFrameWidthTwips = kWindowWidthTwips - 210;
constexpr int kGridWidthTwips = kFrameWidthTwips - 255;
constexpr int kStepIconPx = 36;  // 540 twips
constexpr int kButtonWidthTwips = 1395;

QFont PointFont(const QFont& base, double points, bool bold) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QGroupBox* Frame(QWidget* parent, const QRect& place) {
    auto* frame = new QGroupBox(parent);
    frame->setGeometry(place);
    // The design's caption colour &H00C00000, a dark blue.
    frame->setStyleSheet("QGroupBox::title { color: #0000c0; }");
    return frame;
}

QLabel* StepIcon(QGroupBox* frame) {
    auto* icon = new QLabel(frame);
    icon->setFixedSize(kStepIconPx, kStepIconPx);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

// Caption and value labels in rows; the step icon at the top right, beside
// the first two rows: the values of the rows below it run on under it.
void PairRows(QGroupBox* frame, QLabel** captions, QLabel** values, int count, int rowsPerColumn,
              QLabel* icon, const QFont& valueFont) {
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 4, 4, 4);
    grid->setVerticalSpacing(1);
    for (int i = 0; i < count; ++i) {
        captions[i] = new QLabel(frame);
        captions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values[i] = new QLabel(frame);
        values[i]->setFont(valueFont);
        const int column = (i / rowsPerColumn) * 2;
        const int row = i % rowsPerColumn;
        const bool last = count <= rowsPerColumn || column > 0;
        grid->addWidget(captions[i], row, column);
        grid->addWidget(values[i], row, column + 1, 1, last && row >= 2 ? 2 : 1);
    }
    grid->setColumnStretch(1, 1);
    if (count > rowsPerColumn) grid->setColumnStretch(3, 1);
    grid->addWidget(icon, 0, count > rowsPerColumn ? 4 : 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
}

QPushButton* PictureButton(QWidget* parent, const QRect& place, const QIcon& picture, const QFont& font) {
    auto* button = new QPushButton(parent);
    button->setGeometry(place);
    button->setIcon(picture);
    button->setIconSize(QSize(20, 20));
    button->setFont(font);
    return button;
}

}  // namespace

frmConfig::frmConfig(QWidget* parent) : DialogFrame(parent) {
    IconPicture = [pictures = platform::MainIconList()](int index) { return pictures.Picture(index); };
    BuildControls();
    Load();
}

void frmConfig::BuildControls() {
    setObjectName("frmConfig");
    setWindowTitle("Apply Config");
    setFixedSize(Px(kWindowWidthTwips), Px(7995));
    const QFont valueFont = PointFont(font(), 9, true);

    frameInput = Frame(this, Twips(105, 105, kFrameWidthTwips, 2010));
    imgDVBS = StepIcon(frameInput);
    PairRows(frameInput, lblTuner_Index, lblTuner, 5, 5, imgDVBS, valueFont);

    frameOutput = Frame(this, Twips(105, 2205, kFrameWidthTwips, 1695));
    imgDVBT = StepIcon(frameOutput);
    PairRows(frameOutput, lblModulator_Index, lblModulator, 8, 4, imgDVBT, valueFont);
    // The designer's caption; no caption routine sets it for a DVB-T output.
    lblModulator_Index[7]->setText("Cell ID :");

    frameService = Frame(this, Twips(105, 3990, kFrameWidthTwips, 2955));
    frameService->setStyleSheet(QString());
    gridService = new platform::Grid(frameService);
    gridService->setGeometry(Twips(120, 300, kGridWidthTwips, 2505));
    // A list to read, not to pick from: no row highlight hides a cell's colour.
    gridService->setSelectionMode(QAbstractItemView::NoSelection);
    gridService->setFocusPolicy(Qt::NoFocus);

    const QFont buttonFont = PointFont(font(), 9, false);
    // The buttons under the frames' edges; between them the log line, which
    // wraps onto up to three lines rather than run under them.
    cmdApply = PictureButton(this, Twips(105, 7140, kButtonWidthTwips, 645), AcceptPicture(), buttonFont);
    cmdExit =
        PictureButton(this, Twips(105 + kFrameWidthTwips - kButtonWidthTwips, 7140, kButtonWidthTwips, 645),
                      CancelPicture(), buttonFont);
    lblStatus = new QLabel(this);
    lblStatus->setGeometry(
        Twips(105 + kButtonWidthTwips + 90, 6990, kFrameWidthTwips - 2 * (kButtonWidthTwips + 90), 975));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    statusFont_ = PointFont(font(), 11.25, true);
    lblStatus->setFont(statusFont_);

    connect(cmdApply, &QPushButton::clicked, this, &frmConfig::cmdApply_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConfig::cmdExit_Click);

    using configfiles::ApplySequence;
    connect(&Sequence, &ApplySequence::Log, this, [this](const QString& text, bool append) {
        if (!append) {
            lblStatus->setFont(statusFont_);
            lblStatus->setToolTip(refusalTip_);
        }
        lblStatus->setText(append ? lblStatus->text() + text : text);
    });
    connect(&Sequence, &ApplySequence::FailedSteps, this, &frmConfig::ShowFailedSteps);
    connect(&Sequence, &ApplySequence::StepIcon, this, &frmConfig::SetStepIcon);
    connect(&Sequence, &ApplySequence::ServiceCell, this, &frmConfig::SetServiceCell);
    connect(&Sequence, &ApplySequence::ServiceTopRow, this, [this](int row) { gridService->SetTopRow(row); });
    connect(&Sequence, &ApplySequence::Finished, this, [this] { cmdApply->setEnabled(true); });
}

void frmConfig::Load() {
    configfiles::ClearPendingNumbers();

    // Service id, LCN and status; the first column takes what the other two
    // leave free of the grid's width and its scroll bar.
    platform::Grid& grid = *gridService;
    grid.SetCols(3);
    grid.SetFixedCols(0);
    grid.SetRows(0);
    grid.AddItem(Text(78) + "\t" + Text(79) + "\t" + Text(59));
    grid.SetRows(2);
    grid.SetFixedRows(1);
    SetDesignColumnWidths();
    grid.SetColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    grid.SetColAlignment(1, Qt::AlignCenter);
    grid.SetColAlignment(2, Qt::AlignCenter);
    for (int c = 0; c < 3; ++c) grid.SetCellBold(0, c, true);
    // Header texts wrap into the narrow columns, on a header of two lines.
    for (int c = 0; c < 3; ++c) {
        if (QTableWidgetItem* header = grid.horizontalHeaderItem(c))
            header->setTextAlignment(Qt::AlignCenter | static_cast<Qt::Alignment>(Qt::TextWordWrap));
    }
    grid.horizontalHeader()->setFixedHeight(2 * grid.fontMetrics().height() + 6);

    lblStatus->clear();
    SetStepIcon(configfiles::ApplySequence::InputIcon, 0);
    SetStepIcon(configfiles::ApplySequence::OutputIcon, 0);
    PressExit = model::False;
    RefreshCaptions();
}

void frmConfig::SetDesignColumnWidths() {
    const int w = kGridWidthTwips - 350;
    gridService->SetColWidth(0, Px(qRound(w * 4 / 6.0)));
    gridService->SetColWidth(1, Px(qRound(w / 6.0)));
    gridService->SetColWidth(2, Px(qRound(w / 6.0)));
}

void frmConfig::FitLcnColumn() {
    SetDesignColumnWidths();
    platform::Grid& grid = *gridService;
    // A cell's text and the margins the view draws around it.
    const int margins = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 8;
    int needed = grid.ColWidth(1);
    for (int row = 1; row < grid.Rows(); ++row)
        needed = std::max(needed, grid.fontMetrics().horizontalAdvance(grid.TextMatrix(row, 1)) + margins);
    const int wider = needed - grid.ColWidth(1);
    if (wider <= 0) return;
    // The names' column gives the room, down to half its width.
    const int names = grid.ColWidth(0);
    const int given = std::min(wider, names / 2);
    grid.SetColWidth(0, names - given);
    grid.SetColWidth(1, grid.ColWidth(1) + given);
}

void frmConfig::RefreshCaptions() {
    using namespace model;
    const int s = Side();
    setWindowTitle(Text(90));

    const QString& input = InputType[s];
    const auto tunerCaptions = [this](std::initializer_list<QString> texts) {
        int i = 0;
        for (const QString& text : texts) lblTuner_Index[i++]->setText(text);
    };
    if (input.isEmpty() || input == "SAT" || input == "DVB-SAT") {
        frameInput->setVisible(true);
        QString caption = Text(72);
        if (DualInput != True) caption.replace("DVB-S/S2", "DVB-S");
        frameInput->setTitle(caption);
        tunerCaptions({Text(16) + " :", Text(17) + " :", Text(71) + " :", Text(19) + " :", Text(62) + " :"});
    } else if (input == "DTT" || input == "DVB-DTT") {
        frameInput->setVisible(true);
        frameInput->setTitle(Text(176));
        tunerCaptions({Text(16) + " :", Text(26) + " :", "", "", ""});
    } else if (input == "ASI") {
        frameInput->setVisible(false);
        frameInput->setTitle(Text(208));
        tunerCaptions({"", "", "", "", ""});
    } else {
        // A kind the dialog does not know: nothing of an earlier showing stays.
        frameInput->setVisible(false);
        frameInput->setTitle(QString());
        tunerCaptions({"", "", "", "", ""});
    }

    // A box that names no output type has a DVB-T output, as the values show it.
    const QString& output = OutputType[s];
    if (output.isEmpty() || output == "DVB-T") {
        frameOutput->setTitle(Text(73));
        const int texts[7] = {16, 26, 27, 28, 34, 35, 36};
        for (int i = 0; i < 7; ++i) lblModulator_Index[i]->setText(Text(texts[i]) + " :");
        // The designer's caption, in place of an earlier DVB-C or DVB-S "Band".
        lblModulator_Index[7]->setText("Cell ID :");
    } else if (output == "DVB-C" || output == "DVB-S") {
        const bool cable = output == "DVB-C";
        frameOutput->setTitle(Text(cable ? 182 : 212));
        lblModulator_Index[0]->setText(Text(16) + " :");
        lblModulator_Index[1]->setText(Text(cable ? 28 : 27) + " :");
        lblModulator_Index[2]->setText(Text(183) + " :");
        lblModulator_Index[3]->setText(Text(17) + " :");
        for (int i = 4; i < 7; ++i) lblModulator_Index[i]->clear();
        lblModulator_Index[7]->setText(Text(26) + " :");
    } else {
        frameOutput->setTitle(QString());
        for (QLabel* label : lblModulator_Index) label->clear();
    }

    frameService->setTitle(Text(74));
    cmdApply->setText(Text(75));
    cmdExit->setText(Text(76));
    gridService->SetTextMatrix(0, 0, Text(78));
    gridService->SetTextMatrix(0, 1, Text(79));
    gridService->SetTextMatrix(0, 2, Text(59));
}

void frmConfig::ShowFailedSteps(const QString& reason, const QStringList& steps,
                                const configfiles::RunOutcome& outcome) {
    const QString verdict = lblStatus->text();
    const int stepCount = static_cast<int>(steps.size());
    const int notSentCount = static_cast<int>(outcome.notSent.size());
    const QString whole =
        configfiles::FailedVerdictText(verdict, reason, steps, outcome, stepCount, notSentCount);
    if (whole == verdict) return;
    lblStatus->setToolTip(refusalTip_.isEmpty() ? whole : whole + "\n\n" + refusalTip_);
    const QRect room = lblStatus->contentsRect();
    // The writes not sent give way first, then the failed steps.
    for (int left = stepCount + notSentCount; left >= 0; --left) {
        const int notSentShown = std::max(0, left - stepCount);
        const int stepsShown = std::min(left, stepCount);
        const QString text =
            configfiles::FailedVerdictText(verdict, reason, steps, outcome, stepsShown, notSentShown);
        const auto fits = [&](const QFontMetrics& metrics) {
            const QRect need = metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignCenter, text);
            return need.width() <= room.width() && need.height() <= room.height();
        };
        const QFont fitted = platform::FittedFont(statusFont_, fits);
        if (left == 0 || fits(QFontMetrics(fitted))) {
            lblStatus->setFont(fitted);
            lblStatus->setText(text);
            return;
        }
    }
}

void frmConfig::SetStepIcon(int icon, int picture) {
    QLabel* image = icon == configfiles::ApplySequence::OutputIcon ? imgDVBT : imgDVBS;
    stepPicture_[icon == configfiles::ApplySequence::OutputIcon ? 1 : 0] = picture;
    if (picture == 0 || !IconPicture) {
        image->clear();
        return;
    }
    image->setPixmap(IconPicture(picture).scaled(kStepIconPx - 4, kStepIconPx - 4, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
}

void frmConfig::SetServiceCell(int row, const QString& text, const QColor& colour, bool bold) {
    gridService->SetTextMatrix(row, 2, text);
    gridService->SetCellForeColor(row, 2, colour);
    // Before a run the cell keeps whatever bold mark it had.
    if (bold) gridService->SetCellBold(row, 2, true);
}

void frmConfig::cmdApply_Click() {
    if (Sequence.Running()) return;
    cmdApply->setEnabled(false);
    Sequence.Start(Side(), LoadedUnder);
}

void frmConfig::cmdExit_Click() {
    PressExit = model::True;
    Sequence.Exit();
    done(QDialog::Rejected);
}

void frmConfig::Deactivate() {
    // However the window goes (Exit, or the program closing it), a run
    // ends with it.
    Sequence.Exit();
}
