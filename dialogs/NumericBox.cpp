#include "dialogs/NumericBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <cmath>
#include <limits>

#include "app/ValueTexts.h"
#include "model/Settings.h"

namespace {
// True while a box left with Tab or Backtab settles: the operator is at the
// keyboard and sees the fields change as the focus moves on, so what that
// settling corrects (in the box, or in a box derived from it) counts as seen.
bool leftByKeyboard = false;
}  // namespace

NumericBox::NumericBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    // A correction counts as seen once the focus moves on from where it was
    // when the box made it.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (corrected_ && now != correctedFor_) corrected_ = false;
    });
}

NumericBox::~NumericBox() { disconnect(focusWatch_); }

NumericBox::NumericBox(Kind kind, int maxLength, QWidget* parent) : NumericBox(parent) {
    kind_ = kind;
    typingLimit_ = maxLength;
}

void NumericBox::SetLimits(double lower, double upper) {
    hasLimits_ = true;
    lower_ = lower;
    upper_ = upper;
}

QString NumericBox::Separator() {
    return model::DecimalSeparator.isEmpty() ? QStringLiteral(".") : model::DecimalSeparator;
}

QString NumericBox::LimitText(double limit) {
    QString text = QString::number(limit, 'f', QLocale::FloatingPointShortest);
    text.replace(u'.', Separator());
    return text;
}

std::optional<double> NumericBox::ReadNumber(const QString& text) {
    int begin = 0;
    int end = static_cast<int>(text.size());
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    QString plain;  // the number in the C locale's notation
    int i = begin;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) plain += text[i++];
    int digits = 0;
    auto takeDigits = [&] {
        while (i < end && text[i] >= u'0' && text[i] <= u'9') {
            plain += text[i++];
            ++digits;
        }
    };
    takeDigits();
    if (const int mark = MarkLength(QStringView(text).mid(i, end - i)); mark > 0) {
        plain += u'.';
        i += mark;
        takeDigits();
    }
    if (digits == 0 || i != end) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

int NumericBox::MarkLength(QStringView text) {
    if (text.startsWith(u'.') || text.startsWith(u',')) return 1;
    const QString separator = Separator();
    return text.startsWith(separator) ? static_cast<int>(separator.size()) : 0;
}

bool NumericBox::HoldsMark(const QString& text) {
    for (int i = 0; i < text.size(); ++i)
        if (MarkLength(QStringView(text).mid(i)) > 0) return true;
    return false;
}

std::optional<double> NumericBox::Value() const { return ReadNumber(text()); }

std::int32_t NumericBox::WholeValue(std::int32_t otherwise) const {
    const std::optional<double> value = Value();
    if (!value) return otherwise;
    const double whole = app::RoundHalfEven(*value);
    if (whole <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (whole >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

double NumericBox::Compared(double value) const {
    return rounding_ == Rounding::WholeNumber ? app::RoundHalfEven(value) : value;
}

bool NumericBox::ClampTo(double lower, double upper) {
    const QString before = text();
    std::optional<double> value = Value();
    if (!value) return false;
    if (Compared(*value) < lower) SetCorrected(LimitText(lower));
    value = Value();
    if (value && Compared(*value) > upper) SetCorrected(LimitText(upper));
    return text() != before;
}

void NumericBox::SetCorrected(const QString& text) {
    const std::optional<double> before = Value();
    setText(text);
    if (Value() == before || leftByKeyboard) return;
    corrected_ = true;
    correctedFor_ = QApplication::focusWidget();
}

bool NumericBox::TakeUnseenCorrection() {
    const bool unseen = corrected_ && correctedFor_ == QApplication::focusWidget();
    corrected_ = false;
    return unseen;
}

// Either mark is the decimal mark, whatever the locale: the box shows the
// locale's. A whole-number box takes it as well, so that the digits after it
// are not joined to the whole part; leaving the box drops the fraction.
QString NumericBox::Filter(QChar typed) const {
    const QChar c = typed.toUpper();
    if (c >= u'0' && c <= u'9') return QString(c);
    if (MarkLength(QStringView(&c, 1)) > 0) return HoldsMark(text()) ? QString() : Separator();
    return QString();
}

void NumericBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The focus coming back from a context menu is no new visit of the box.
    if (event->reason() == Qt::PopupFocusReason) return;
    textAtFocus_ = text();
    selectAll();
    // A click would put the cursor where it landed and drop the selection.
    selectOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void NumericBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    selectOnPress_ = false;
    // A context menu or another window taking over leaves the operator in the
    // box: nothing is clamped until the focus moves to another control.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    const bool outer = leftByKeyboard;
    leftByKeyboard = outer || byKeyboard;
    Settle();
    leftByKeyboard = outer;
}

void NumericBox::Settle() {
    if (!Value()) {
        if (fallback_)
            SetCorrected(fallback_());
        else if (ReadNumber(textAtFocus_))
            SetCorrected(textAtFocus_);
        else if (hasLimits_)
            SetCorrected(LimitText(lower_));
    }
    // A whole-number box shows the whole number it stands for.
    if (const std::optional<double> value = Value(); kind_ == Kind::Digits && value && HoldsMark(text()))
        SetCorrected(QString::number(app::RoundHalfEven(*value), 'f', 0));
    if (hasLimits_) ClampTo(lower_, upper_);
    emit LostFocus();
}

void NumericBox::CorrectForCommit() {
    if (!Value()) Settle();
}

void NumericBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnPress_) {
        selectAll();
        selectOnPress_ = false;
    }
}

void NumericBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    // Moving and deleting type no character and keep their editing role.
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
        case Qt::Key_Insert:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    if (key == Qt::Key_Backspace && !control) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Ctrl with a character key types a control character: discarded.
    if (control || event->text().isEmpty()) {
        event->accept();
        return;
    }
    for (const QChar typed : event->text()) {
        if (typed.unicode() < 0x20 || typed.unicode() == 0x7f) continue;
        const QString kept = Filter(typed);
        if (kept.isEmpty() || isReadOnly()) continue;
        if (typingLimit_ > 0 && text().size() - selectedText().size() + kept.size() > typingLimit_) continue;
        // Each character is judged against the text as it stands, so a second
        // separator in one burst of input is refused as well.
        insert(kept);
    }
    event->accept();
}
