#pragma once
// The numeric text box of the dialogs (frequencies, symbol rates, bands, cell
// id, NIT identifiers, CAM timers).
//
// - Getting the focus selects the whole text, so typing replaces it.
// - The maximum length limits what the operator types, as in a Windows edit
//   box; a text the program writes into the box is shown whole.
// - Typed characters are filtered: Enter moves the focus to the next control
//   and is not typed; Backspace and the digits 0 to 9 pass; a decimal box also
//   takes one decimal mark, "," and "." alike in every locale, shown as the
//   locale's separator (DecimalSeparator); a whole-number box takes the mark
//   too, so that a fraction typed there is not joined to the whole part;
//   everything else, control characters (Ctrl+V, Ctrl+C ...) included, is
//   discarded. Keys that type nothing (arrows, Home, End, Delete) keep their
//   editing role.
// - Losing the focus clamps the value into the box's limits: a value below the
//   lower limit is replaced by the lower limit's text, then a value above the
//   upper limit by the upper limit's text. A whole-number box compares its
//   value rounded to the nearest whole number (a half to the even one); a box
//   that keeps decimals compares it as it is. A whole-number box holding a
//   fraction shows the whole number instead (a half to the even one). The
//   text is otherwise left as typed. An empty box, or one holding pasted text
//   that is no number, first gets its fallback text. Then LostFocus is
//   emitted for the dialog's own steps (reformatting, deriving another box).
// - Every such replacement of the value is a correction the operator has to
//   see before it goes out: the dialogs' accept buttons ask each box
//   (TakeUnseenCorrection) and stay open when one was made as a click moved
//   the focus onto the button, or by the button itself. Leaving a box with
//   Tab shows its correction as the operator moves on: that one is seen.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class NumericBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Digits, Decimal };
    enum class Rounding { WholeNumber, KeepDecimals };

    explicit NumericBox(QWidget* parent = nullptr);
    NumericBox(Kind kind, int maxLength, QWidget* parent = nullptr);
    ~NumericBox() override;

    void SetKind(Kind kind) { kind_ = kind; }
    Kind GetKind() const { return kind_; }
    void SetRounding(Rounding rounding) { rounding_ = rounding; }
    // The most characters the operator can type; 0 for no limit.
    int TypingLimit() const { return typingLimit_; }

    // The limits applied when the box loses the focus.
    void SetLimits(double lower, double upper);
    void ClearLimits() { hasLimits_ = false; }
    bool HasLimits() const { return hasLimits_; }
    double LowerLimit() const { return lower_; }
    double UpperLimit() const { return upper_; }

    // What an empty or unreadable box gets when it loses the focus, before
    // the clamp. Without one it gets back the text it held when it received
    // the focus, when that was a number, else the lower limit.
    void SetFallback(std::function<QString()> fallback) { fallback_ = std::move(fallback); }

    // Applies the given limits to the text now (a dialog changing a limit, an
    // option that clamps the box). Unreadable text is left alone. True when
    // the text changed.
    bool ClampTo(double lower, double upper);

    // What losing the focus does, without the focus moving: the fallback for
    // an empty or unreadable box, the clamp, then LostFocus. A dialog runs it
    // on commit for a box that may still hold the focus.
    void Settle();

    // The text as a whole number (a half to the even one) within 32 bits;
    // otherwise when the box holds no number.
    std::int32_t WholeValue(std::int32_t otherwise) const;

    // The number the text reads as: optional blanks, an optional sign, digits
    // with at most one decimal mark ("," or "." in every locale, or the
    // locale's separator). Empty when it is no number.
    std::optional<double> Value() const;
    static std::optional<double> ReadNumber(const QString& text);

    // The locale's decimal separator ("." when none was read).
    static QString Separator();
    // A limit as the shortest decimal text with the locale's separator
    // (870, 0.974, 8.28).
    static QString LimitText(double limit);

    // Puts a corrected value into the box (a limit, the fallback, the whole
    // number of a fraction): when its value differs from the one shown, the
    // box counts it as a correction not yet seen.
    void SetCorrected(const QString& text);

    // True when the box corrected its value while the focus was where it is
    // now (moving onto an accept button, or nowhere after the button took it
    // from the box): the operator has not yet seen what would go out. Asking
    // forgets the correction: it is shown from then on.
    bool TakeUnseenCorrection();

    // A box's own rule for what is committed, applied before an accept
    // button commits. By default a box holding no number (emptied by the
    // program) gets what leaving it would give it; a number stays as shown.
    virtual void CorrectForCommit();

signals:
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The accepted form of one typed character, "" when it is discarded.
    QString Filter(QChar typed) const;
    double Compared(double value) const;
    // The length of the decimal mark at the start of text, 0 when none.
    static int MarkLength(QStringView text);
    static bool HoldsMark(const QString& text);

    Kind kind_ = Kind::Digits;
    Rounding rounding_ = Rounding::WholeNumber;
    int typingLimit_ = 0;
    bool hasLimits_ = false;
    double lower_ = 0;
    double upper_ = 0;
    std::function<QString()> fallback_;
    QString textAtFocus_;
    bool selectOnPress_ = false;
    bool corrected_ = false;
    QPointer<QWidget> correctedFor_;
    // Watches where the focus goes; cut before the box is taken apart, since
    // destroying a focused widget moves the focus once more.
    QMetaObject::Connection focusWatch_;
};
