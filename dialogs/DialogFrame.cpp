#include "dialogs/DialogFrame.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QShowEvent>

#include "app/LanguageTexts.h"
#include "app/frmSplash.h"
#include "dialogs/NumericBox.h"
#include "model/OwnValues.h"
#include "model/Settings.h"

DialogFrame::DialogFrame(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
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

QString DialogFrame::ValuesNotReadText() {
    // Not in the string table: English, Italian, French.
    static const char* const texts[3] = {
        "The box has not reported its values yet: they are being read, try again in a moment",
        "L'apparato non ha ancora riportato i suoi valori: lettura in corso, riprovare tra poco",
        "L'appareil n'a pas encore indiqué ses valeurs : lecture en cours, réessayez dans un instant",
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
