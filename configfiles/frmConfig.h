#pragma once
// The apply dialog: the review window of a loaded configuration. Load Config
// fills PendingConfig, sets ChannelSelect to the side of the file and calls
// ShowModal. Every showing lays the window out for that side's input and
// output types and shows the pending input values, output values and
// services; Apply sends them to the box step by step (ApplySequence), Exit
// abandons a run and hides the window.
//
// The window is created once at start-up and hidden between uses. Hiding it
// (Exit, or the program closing it) ends a run as Exit does; it stays up when
// it loses the focus, so a run cannot end by a click elsewhere.
#include <QPixmap>
#include <functional>

#include "app/ValueTexts.h"
#include "configfiles/ApplySequence.h"
#include "dialogs/DialogFrame.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class Grid;
}

class frmConfig : public DialogFrame {
    Q_OBJECT
public:
    explicit frmConfig(QWidget* parent = nullptr);

    // True after Exit; cleared by Load and by every showing.
    model::Bool16 PressExit = model::False;
    // Set by Load Config before showing: the box generation
    // (model::BoxChanges) under which the pending configuration took the
    // box's values. Apply sends nothing once another box has answered since.
    std::uint32_t LoadedUnder = 0;

    // The run of Apply; its pace may be changed between runs.
    configfiles::ApplySequence Sequence;

    // The picture of the main window's picture list at a 1-based index (20
    // to 22 are the step icons).
    std::function<QPixmap(int)> IconPicture;

    QGroupBox* frameInput = nullptr;
    QLabel* lblTuner_Index[5] = {};  // lblTuner1_Index .. lblTuner5_Index
    QLabel* lblTuner[5] = {};        // lblTuner1 .. lblTuner5
    QLabel* imgDVBS = nullptr;
    QGroupBox* frameOutput = nullptr;
    QLabel* lblModulator_Index[8] = {};  // lblModulator1_Index .. lblModulator8_Index
    QLabel* lblModulator[8] = {};        // lblModulator1 .. lblModulator8
    QLabel* imgDVBT = nullptr;
    QGroupBox* frameService = nullptr;
    platform::Grid* gridService = nullptr;
    QPushButton* cmdApply = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdExit = nullptr;

    void cmdApply_Click();
    void cmdExit_Click();

    // The picture a step icon shows now (0 none).
    int StepPicture(int icon) const { return stepPicture_[icon == 1 ? 1 : 0]; }

protected:
    void Activate() override;
    void Deactivate() override;

private:
    void BuildControls();
    void Load();
    void RefreshCaptions();
    void ShowInputValues(int side);
    void ShowOutputValues(int side);
    QString CellIdText() const;
    QString OccupiedBandText(app::Choice rolloffs) const;
    void ShowServices();
    // The service grid's columns as designed, and the LCN column widened
    // (the names' column narrowed) until each of its texts shows whole.
    void SetDesignColumnWidths();
    void FitLcnColumn();
    // What the load refused, in the log line before a run; Apply stays off
    // while a key has no value within range.
    void ShowRefusals();
    // After a failed run: the verdict with why it stopped, the steps that
    // failed and what else it says, drawn smaller where the wording needs
    // it; a list too long for the line names its first entries (the writes
    // not sent give way first) and the number of the others, and the
    // tooltip holds it whole.
    void ShowFailedSteps(const QString& reason, const QStringList& steps,
                         const configfiles::RunOutcome& outcome = {});
    void SetStepIcon(int icon, int picture);
    void SetServiceCell(int row, const QString& text, const QColor& colour, bool bold);

    int stepPicture_[2] = {0, 0};
    QFont statusFont_;    // the log line's own font
    QString refusalTip_;  // what the load refused, the log line's tooltip before a run
};
