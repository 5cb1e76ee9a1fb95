#pragma once
// The frame every modal dialog of the configurator shares.
//
// A dialog is created once at start-up (its constructor builds the controls
// and runs its Load), hidden between uses and destroyed only at shutdown. The
// main window sets the dialog's public input variables, calls ShowModal and,
// once the dialog has hidden itself, reads PressCancel and the output
// variables; only then does it raise the request flag that sends the edited
// values to the device. No dialog writes to the serial port.
//
// The frame gives every dialog:
// - the outcome PressCancel (-1 left with Cancel, 0 accepted; 0 after creation)
//   and the side ChannelSelect of the dialogs that edit one side's record;
// - Accept() and Cancel(), which set the outcome first and then hide the
//   window, so that a dialog committing on Deactivate sees the outcome;
// - ShowsWhatGoesOut(), which every accept button asks before it accepts:
//   nothing goes out that the operator has not seen, nor to another box than
//   the one the dialog was opened for;
// - the box generation its values were shown under (ShownUnder), which the
//   caller raises the write with (model::RaiseWrite);
// - no showing before the box has reported what the dialog shows
//   (ValuesNotReported): a dialog never offers start values as the box's;
// - Activate() on every showing and Deactivate() on every hiding;
// - the close guard QueryUnload: a close asked for by the operator from the
//   title bar or the window menu (Alt+F4) is refused, every close made by the
//   program (Unload() at shutdown) goes through;
// - a fixed-size window without minimise, maximise or close button, centred on
//   its owner, that is never left minimised (platform::MakeDialogWindow);
//   Escape and a stray Enter do not leave it;
// - Text(n), the string-table text n in the current language, for the
//   caption routine each dialog runs on Load and on Activate.
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

#include "model/DeviceModel.h"
#include "model/Requests.h"

class QCloseEvent;
class QHideEvent;
class QKeyEvent;
class QShowEvent;

class DialogFrame : public QDialog {
    Q_OBJECT
public:
    // Why the window is asked to close.
    enum UnloadMode : int {
        FormControlMenu = 0,  // the operator: title-bar button, window menu, Alt+F4
        FormCode = 1,         // the program itself
    };

    explicit DialogFrame(QWidget* parent = nullptr);

    model::Bool16 PressCancel = model::False;
    std::int16_t ChannelSelect = 0;

    // A read of the box whose reply brings values a dialog shows.
    struct BoxRead {
        model::SchedulerState state;
        int side = 0;
    };

    // Shows the dialog modally, centred on owner (without one, on the window
    // that is active, else on the screen), and returns once the dialog has
    // hidden itself. While the box has not reported the values the dialog
    // shows, it is not shown at all: it is left as with Cancel, and
    // NotShownUntilRead names the read that brings them.
    void ShowModal(QWidget* owner = nullptr);
    // The read the last ShowModal waits for, when it did not show the dialog.
    const std::optional<BoxRead>& NotShownUntilRead() const { return unread_; }
    // The read the dialog would wait for if it were shown now, for the side
    // ChannelSelect names.
    std::optional<BoxRead> WaitsForValues() const { return ValuesNotReported(); }
    // What the caller says then, in the operator's language, short enough
    // to be read whole in the main window's status bar: the window opens by
    // itself once the box reports what it has not reported yet (the caller
    // keeps asking for it), and what the box did when it was asked so far
    // (refused, with its code; did not answer; answered unreadably).
    static QString ValuesNotReadText(const BoxRead& read);
    // What the caller says when another box has answered before the values
    // it waited for were read: the window does not open.
    static QString AnotherBoxBeforeValuesText();
    // The read whose reply the input tuning of a side ("GETTUNER") and the
    // output channel ("GETCHANNEL", which reports output B of a two-input
    // box only for DVB-T and DVB-C) wait for; empty once this box has
    // reported them, or when it never reports them.
    static std::optional<BoxRead> TuningNotReported(int side);
    static std::optional<BoxRead> ChannelNotReported(int side);

    // The program's unload: closes the window, shown or hidden, through the
    // close guard, which lets it pass. Returns whether the window closed.
    bool Unload();

    // Text n of the string table in the current LanguageCode.
    static QString Text(int n);

    // The pictures of the accept and cancel picture buttons: a green tick and
    // a red cross, drawn by the program.
    static QIcon AcceptPicture();
    static QIcon CancelPicture();

    // A side index handed over by a caller, made safe for indexing the
    // two-sided records: 1 is side B, anything else side A.
    static int SideIndex(int side) { return side == 1 ? 1 : 0; }
    int Side() const { return SideIndex(ChannelSelect); }

    // True when the last showing ended at an accept press made after another
    // box had answered (model::BoxChanges): what the dialog showed was read
    // from, or chosen for, the box before, so the dialog was left as with
    // Cancel and nothing of it goes out. The caller says so in its stead.
    bool LeftForAnotherBox() const { return leftForAnotherBox_; }
    // The box generation (model::BoxChanges) under which the last showing
    // showed its values: what its accept press sends was read from, or
    // chosen for, that box, and its write is raised under it.
    std::uint32_t ShownUnder() const { return boxChangesAtOpening_; }

protected:
    // The accept button: PressCancel 0, then hide.
    void Accept();
    // The cancel button: PressCancel -1, then hide.
    void Cancel();
    // What an accept button asks before it accepts. When another box has
    // answered since the dialog opened, the dialog is left as with Cancel
    // (LeftForAnotherBox) and the answer is false. Otherwise the box still
    // holding the focus (a shortcut pressed the button) is left first, each
    // box applies its own rule for what is committed, and then the dialog its
    // own (ShowsOwnCorrections). False when a value was corrected where the
    // operator could not see it yet: as the focus moved onto the button or by
    // the button itself. The dialog then stays open showing the corrected
    // values, and the next press sends them.
    bool ShowsWhatGoesOut();
    // The dialog's own rule for what goes out, applied once its boxes are
    // settled: false when it has just shown a value that the press would
    // otherwise have sent unseen. By default there is none.
    virtual bool ShowsOwnCorrections() { return true; }

    // The read whose reply the values the dialog shows still wait for: the
    // box on the line has not reported them (since it answered, or since a
    // reset forgot them). Empty when they are the box's, or when they are
    // values the box never reports, which the operator chooses. By default
    // a dialog shows none of the box's values.
    virtual std::optional<BoxRead> ValuesNotReported() const { return std::nullopt; }
    // Runs every time the dialog is shown, before it appears.
    virtual void Activate() {}
    // Runs every time the dialog is hidden, after the button set the outcome.
    virtual void Deactivate() {}
    // True refuses the close. The frame's rule: refuse only the operator's.
    virtual bool QueryUnload(UnloadMode mode);

    // The tuning dialogs' Load: a blank and AppTitle after the designer caption.
    void AppendAppTitle();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> owner_;
    std::uint32_t boxChangesAtOpening_ = 0;  // model::BoxChanges when the dialog was shown
    bool leftForAnotherBox_ = false;
    std::optional<BoxRead> unread_;
};
