// A command whose window waits for the box's values: Tune In, Tune Out, NIT,
// CI > Config, Config > Working Mode and Load Config, given before the box
// has reported what the window shows. The command raises the read, the status
// bar says what is missing and how its read stands, and the window opens by
// itself once the values are read, through the command's own handler, unless
// the operator has given another command meanwhile, the port was lost or
// another box has answered. The 200 ms display tick decides.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "link/Scheduler.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/KeyedStatusBar.h"

namespace {

bool SameRead(const DialogFrame::BoxRead& a, const DialogFrame::BoxRead& b) {
    return a.state == b.state && a.side == b.side;
}

std::uint32_t StatusPolls() { return model::StatusReplies[0] + model::StatusReplies[1]; }

// While a window waits for the values of a read, the read is asked for
// until the box reports them: a failed try is asked again only once the
// refresh it starts comes round, or never when the failure asks for the
// version alone, so the wait asks it again itself, once the box has
// answered a STATUS poll since it last did (a try that starts the scan over
// every time then still leaves the poll its turn). A read set aside after
// failing again stays raised and waits for its turn.
void KeepAsked(const DialogFrame::BoxRead& read, std::uint32_t& polledAtAsk) {
    if (model::ReadOnItsWay(read.state, read.side) || StatusPolls() == polledAtAsk) return;
    polledAtAsk = StatusPolls();
    model::RaiseReadUnlessOnItsWay(read.state, read.side);
}

}  // namespace

bool frmMain::SaysValuesNotRead(const DialogFrame& dialog, const std::function<void()>& open) {
    const std::optional<DialogFrame::BoxRead>& read = dialog.NotShownUntilRead();
    if (!read) return false;
    WaitForValues(
        *read, [&dialog] { return dialog.WaitsForValues(); }, open);
    return true;
}

void frmMain::WaitForValues(const DialogFrame::BoxRead& read, ValuesWait waits, std::function<void()> open) {
    // This command replaces any wait before it.
    OperatorCommand();
    model::RaiseReadUnlessOnItsWay(read.state, read.side);
    waitingWindow_ = WaitingWindow{
        read, std::move(waits), std::move(open), model::BoxChanges, ++waitingSerial_, {}, StatusPolls()};
    Link->ShowReadNote(WaitingNote(), read.state, read.side);
}

devlink::Scheduler::HeldText frmMain::WaitingNote() {
    return [this] {
        if (!waitingWindow_) return QString();
        WaitingWindow& waiting = *waitingWindow_;
        // Once the values are in, the window opens at the next tick; until
        // then the note says what it said.
        if (const std::optional<DialogFrame::BoxRead> read = waiting.waits())
            waiting.note = DialogFrame::ValuesNotReadText(*read);
        return waiting.note;
    };
}

void frmMain::OperatorCommand() { DropWaitingWindow(); }

void frmMain::WatchOperatorCommands() {
    // A language change is no command: the note is said again in the new
    // language. A menu's own item only opens the menu.
    for (QAction* item : findChildren<QAction*>()) {
        if (item->menu() ||
            std::find(std::begin(cmdLanguage), std::end(cmdLanguage), item) != std::end(cmdLanguage))
            continue;
        connect(item, &QAction::triggered, this, &frmMain::OperatorCommand);
    }
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != cmdFocus) connect(button, &QPushButton::clicked, this, &frmMain::OperatorCommand);
}

void frmMain::DropWaitingWindow() {
    if (!waitingWindow_) return;
    waitingWindow_.reset();
    Link->EndReadNote();
}

void frmMain::EndHeldTexts() {
    OperatorCommand();
    Link->EndHeld();
}

void frmMain::ShowCommandNote(const devlink::Scheduler::HeldText& text, int state, int side) {
    OperatorCommand();
    Link->ShowNote(text, state, side);
}

void frmMain::ShowStatus(const QString& text) {
    OperatorCommand();
    StatusBar->SetPanelText("Msg", text);
}

void frmMain::WaitingWindowTick() {
    if (!waitingWindow_) return;
    WaitingWindow& waiting = *waitingWindow_;
    if (model::AnotherBoxSince(waiting.boxChanges)) {
        // What it waited for would be another box's: the window stays shut.
        DropWaitingWindow();
        Link->ShowNote([] { return DialogFrame::AnotherBoxBeforeValuesText(); });
        return;
    }
    if (const std::optional<DialogFrame::BoxRead> read = waiting.waits()) {
        if (SameRead(*read, waiting.read)) {
            KeepAsked(*read, waiting.polledAtAsk);
            Link->RetellReadNote();
        } else {
            // One read done, the window waits for another of its values.
            waiting.read = *read;
            waiting.polledAtAsk = StatusPolls();
            model::RaiseReadUnlessOnItsWay(read->state, read->side);
            Link->ShowReadNote(WaitingNote(), read->state, read->side);
        }
        return;
    }
    if (!WaitingWindowReady()) return;
    // Opened outside the tick, whose timer must go on while the window is up.
    const std::uint64_t serial = waiting.serial;
    QTimer::singleShot(0, this, [this, serial] { OpenWaitingWindow(serial); });
}

bool frmMain::WaitingWindowReady() const {
    if (!waitingWindow_ || model::AnotherBoxSince(waitingWindow_->boxChanges) || waitingWindow_->waits())
        return false;
    // Not over another window the operator has up, nor under an open menu.
    return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

void frmMain::OpenWaitingWindow(std::uint64_t serial) {
    if (!waitingWindow_ || waitingWindow_->serial != serial || !WaitingWindowReady()) return;
    const std::function<void()> open = std::move(waitingWindow_->open);
    DropWaitingWindow();
    open();
}
