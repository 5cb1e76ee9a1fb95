#include "dialogs/DialogFrame.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QShowEvent>
#include <iterator>

#include "app/LanguageTexts.h"
#include "app/frmSplash.h"
#include "dialogs/NumericBox.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Settings.h"
#include "platform/DialogWindow.h"

DialogFrame::DialogFrame(QWidget* parent) : QDialog(parent) {
    platform::MakeDialogWindow(this, platform::CloseButton::None);
    setModal(true);
}

void DialogFrame::ShowModal(QWidget* owner) {
    // A second call while the dialog is up would nest a modal loop.
    if (isVisible()) return;
    leftForAnotherBox_ = false;
    unread_ = ValuesNotReported();
    if (unread_) {
        PressCancel = model::True;
        return;
    }
    owner_ = owner;
    exec();
}

namespace {

// What a read brings, as the note names it: the tuning of an input, the
// output channel, the NIT of an output, the CAM settings, the working mode.
QString UnreportedValues(const DialogFrame::BoxRead& read, int language) {
    // Not in the string table: English, Italian, French; the last row names
    // the values of any other read.
    struct Named {
        model::SchedulerState state;
        const char* text[3];
    };
    static const Named names[] = {
        {model::StateReadTuner,
         {"the tuning of input %1", "la sintonia dell'ingresso %1", "le réglage de l'entrée %1"}},
        {model::StateReadChannel, {"the output channel", "il canale d'uscita", "le canal de sortie"}},
        {model::StateReadNit, {"the NIT of output %1", "la NIT dell'uscita %1", "le NIT de la sortie %1"}},
        {model::StateReadCamMode, {"the CAM settings", "le impostazioni della CAM", "les réglages du CAM"}},
        {model::StateReadWorkingMode,
         {"the working mode", "la modalità di funzionamento", "le mode de fonctionnement"}},
        {model::SchedulerState{}, {"its values", "i suoi valori", "ses valeurs"}},
    };
    const Named* name = std::begin(names);
    while (name + 1 != std::end(names) && name->state != read.state) ++name;
    QString text = QString::fromUtf8(name->text[language]);
    if (text.contains(QStringLiteral("%1"))) text = text.arg(read.side == 1 ? "B" : "A");
    return text;
}

}  // namespace

QString DialogFrame::ValuesNotReadText(const BoxRead& read) {
    // Not in the string table: English, Italian, French. Said so that it
    // reads whole in the main window's status bar: the window opens by
    // itself once the box reports what %1 names (the wait asks for it until
    // then), and, after a failed try, what the box did so far (%2 its
    // refusal, "ERROR 99").
    static const char* const waiting[3] = {
        "The window opens once the box reports %1",
        "La finestra si apre quando l'apparato riporta %1",
        "La fenêtre s'ouvre dès que l'appareil indique %1",
    };
    enum { Refused, RefusedNoCode, NotAnswered, Unreadable };
    static const char* const soFar[4][3] = {
        {"(so far: refused, %2)", "(finora: rifiuto, %2)", "(jusqu'ici : refus, %2)"},
        {"(so far: refused)", "(finora: rifiuto)", "(jusqu'ici : refus)"},
        {"(so far: no answer)", "(finora: nessuna risposta)", "(jusqu'ici : pas de réponse)"},
        {"(so far: answer unreadable)", "(finora: risposta illeggibile)", "(jusqu'ici : réponse illisible)"},
    };
    const int language = app::OwnTextLanguage(model::LanguageCode);
    QString text = QString::fromUtf8(waiting[language]).arg(UnreportedValues(read, language));
    const model::ReadOutcome outcome = model::LastReadOutcome(read.state, read.side);
    int failure = -1;
    switch (outcome.Failure) {
        case model::ReadFailure::Refused:
            failure = outcome.Code ? Refused : RefusedNoCode;
            break;
        case model::ReadFailure::NotAnswered:
            failure = NotAnswered;
            break;
        case model::ReadFailure::Unreadable:
            failure = Unreadable;
            break;
        case model::ReadFailure::None:
            break;
    }
    if (failure >= 0) {
        QString said = QString::fromUtf8(soFar[failure][language]);
        if (failure == Refused) said = said.arg(QStringLiteral("ERROR ") + QString::number(*outcome.Code));
        text += QStringLiteral(" ") + said;
    }
    return text + QStringLiteral(" ...");
}

QString DialogFrame::AnotherBoxBeforeValuesText() {
    // Not in the string table: English, Italian, French.
    static const char* const texts[3] = {
        "Another box answered before the window's values were read: the window was not opened",
        "Ha risposto un altro apparato prima della lettura dei valori: la finestra non è stata aperta",
        "Un autre appareil a répondu avant la lecture des valeurs : la fenêtre n'a pas été ouverte",
    };
    return QString::fromUtf8(texts[app::OwnTextLanguage(model::LanguageCode)]) + " !!!";
}

std::optional<DialogFrame::BoxRead> DialogFrame::TuningNotReported(int side) {
    if (model::OwnValues[SideIndex(side)].Tuner) return std::nullopt;
    return BoxRead{model::StateReadTuner, SideIndex(side)};
}

std::optional<DialogFrame::BoxRead> DialogFrame::ChannelNotReported(int side) {
    if (!model::OutputChannelReported(SideIndex(side)) || model::OwnValues[SideIndex(side)].Channel)
        return std::nullopt;
    return BoxRead{model::StateReadChannel, 0};
}

bool DialogFrame::Unload() { return close(); }

QString DialogFrame::Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }

namespace {

// A 32 x 32 picture of thick strokes along the given points.
QIcon StrokePicture(const QColor& colour, std::initializer_list<QPolygonF> strokes) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : strokes) painter.drawPolyline(stroke);
    painter.end();
    return QIcon(picture);
}

}  // namespace

QIcon DialogFrame::AcceptPicture() {
    return StrokePicture(QColor(0, 150, 0), {QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)})});
}

QIcon DialogFrame::CancelPicture() {
    return StrokePicture(QColor(200, 0, 0), {QPolygonF({QPointF(8, 8), QPointF(24, 24)}),
                                             QPolygonF({QPointF(24, 8), QPointF(8, 24)})});
}

void DialogFrame::Accept() {
    PressCancel = model::False;
    done(QDialog::Accepted);
}

void DialogFrame::Cancel() {
    PressCancel = model::True;
    done(QDialog::Rejected);
}

bool DialogFrame::QueryUnload(UnloadMode mode) { return mode == FormControlMenu; }

void DialogFrame::AppendAppTitle() { setWindowTitle(windowTitle() + " " + model::AppTitle); }

void DialogFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window system showing the window again (after a minimise, say) is no
    // new opening.
    if (event->spontaneous()) return;
    // What the dialog shows from now on is the answering box's, or chosen
    // for it.
    boxChangesAtOpening_ = model::BoxChanges;
    leftForAnotherBox_ = false;
    Activate();
    // The captions of the current language decide the size; the operator
    // cannot resize the window.
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (!layout()) setFixedSize(size());
    app::CentreWindow(this, owner_ ? owner_.data() : app::OwnerOf(this));
}

void DialogFrame::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;
    Deactivate();
}

void DialogFrame::closeEvent(QCloseEvent* event) {
    // The window system delivers the operator's close (title bar, window
    // menu, Alt+F4) as a spontaneous event; a close() made by the program is
    // not spontaneous.
    const UnloadMode mode = event->spontaneous() ? FormControlMenu : FormCode;
    if (QueryUnload(mode))
        event->ignore();
    else
        event->accept();
    // QDialog::closeEvent is not called: it would reject() the dialog and
    // leave PressCancel without an outcome.
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
    // The dialog is left only through its own buttons: Escape does not reject
    // it, and Enter does not press a default button.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

bool DialogFrame::ShowsWhatGoesOut() {
    if (model::AnotherBoxSince(boxChangesAtOpening_)) {
        leftForAnotherBox_ = true;
        Cancel();
        return false;
    }
    const QList<NumericBox*> boxes = findChildren<NumericBox*>();
    bool unseen = false;
    for (NumericBox* box : boxes) unseen = box->TakeUnseenCorrection() || unseen;
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    for (NumericBox* box : boxes) {
        if (box->isEnabled()) box->CorrectForCommit();
        unseen = box->TakeUnseenCorrection() || unseen;
    }
    return ShowsOwnCorrections() && !unseen;
}
