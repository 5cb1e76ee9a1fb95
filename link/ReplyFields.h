#pragma once
// How the device's replies are judged and how their fields are read: the
// shared first step of every reply parser and the conversions of a reply field
// to the width of the model value that receives it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace devlink {

// The time-out handler's reply text.
inline const QString TimeoutReply = QStringLiteral("TIMEOUT\r\n");

enum class ReplyKind {
    Answer,    // an answer to parse
    TimedOut,  // the reply time-out struck (parser result 1)
    Error,     // an error reply or an empty one (parser result 2)
};

// Judges a reply by its first line only, and there only by what stands before
// the "OK " marker: a service or module name that happens to hold "ERROR" or
// "TIMEOUT" neither fails a good answer nor cuts a list short.
ReplyKind ClassifyReply(const QString& reply);
// Judges a reply made of numbers only by the whole text: "TIMEOUT" or
// "ERROR" anywhere in it, also after "OK ", makes it no answer, since no
// field of such a reply can hold a word.
ReplyKind ClassifyNumericReply(const QString& reply);

// The field with every CR LF pair removed and its leading and trailing blanks cut.
QString Cleaned(const QString& field);
// The text from its n-th character on (0-based n); "" when it is shorter.
QString From(const QString& text, int n);
// The device error code of a reply that begins with "ERROR": the number after
// the word, blanks and the line end ignored.
std::optional<int> DeviceErrorCode(const QString& reply);
// True when the reply begins with the word "ERROR".
bool BeginsWithError(const QString& reply);

// Conversions of one field: blanks, tabs, CR and LF around the number are
// ignored; a decimal fraction is rounded to the nearest whole number, halves
// to the even neighbour; a value outside the width fails.
std::optional<std::uint8_t> ToByte(const QString& field);
std::optional<std::int16_t> ToInteger(const QString& field);
std::optional<std::int32_t> ToLong(const QString& field);
std::optional<float> ToSingle(const QString& field);
// Up to eight hexadecimal digits, as a 32-bit value.
std::optional<std::int32_t> ToHexLong(const QString& field);

// Reads the fields of a split reply into model values one by one, so that a
// parse stops at the first field that is missing or does not fit, keeping
// what it stored before.
class FieldReader {
public:
    explicit FieldReader(QStringList fields) : fields_(std::move(fields)) {}
    int Count() const { return static_cast<int>(fields_.size()); }
    // The raw field, or nothing when the reply has fewer fields.
    std::optional<QString> Raw(int index) const;
    bool Byte(int index, std::uint8_t& out) const;
    bool Integer(int index, std::int16_t& out) const;
    bool Long(int index, std::int32_t& out) const;
    bool Single(int index, float& out) const;
    // Field 0 still carries the "OK" of the reply: its value starts at its
    // third character.
    void DropLeadingOk(int characters = 2);

private:
    QStringList fields_;
};

}  // namespace devlink
