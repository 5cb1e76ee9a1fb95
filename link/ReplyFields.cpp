/*
 * Sorts a device reply into answer, time-out or error, and turns the text of its fields into
 * numbers of a fixed width. Whole-number and float conversions go through one strict decimal
 * check, then a range check for the target type; hexadecimal fields have their own pattern.
 * Failure is an empty optional, which FieldReader turns into false. FieldReader works on an
 * already split reply, and its field 0 needs DropLeadingOk before a number can be read from it.
 */
#include "link/ReplyFields.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace devlink {

namespace {

QString FirstLine(const QString& reply) {
    const int end = reply.indexOf(QStringLiteral("\r\n"));
    return end < 0 ? reply : reply.left(end);
}

bool IsBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

QString TrimBlanks(const QString& text) {
    int begin = 0, end = static_cast<int>(text.size());
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// A plain decimal number as the device writes it: optional sign, digits and
// an optional fraction after ".".
std::optional<double> ToNumber(const QString& field) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString text = TrimBlanks(field);
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

template <typename T>
std::optional<T> ToWhole(const QString& field) {
    const auto value = ToNumber(field);
    if (!value) return std::nullopt;
    const double rounded = std::nearbyint(*value);  // halves to the even neighbour
    // Checked after rounding and before the cast, since casting an out-of-range double is
    // undefined. For a byte, "255.4" becomes 255 and fits, "255.5" becomes 256 and fails, and
    // "-0.5" becomes 0 and fits.
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(rounded);
}

}  // namespace

ReplyKind ClassifyReply(const QString& reply) {
    if (reply.isEmpty()) return ReplyKind::Error;
    QString head = FirstLine(reply);
    const int ok = head.indexOf(QStringLiteral("OK "), 0, Qt::CaseInsensitive);
    // For "OK 1,ERROR TV" nothing is left before the marker, so the reply counts as an answer;
    // "ERROR 7" has no marker and is searched whole. The marker matches in either case, the two
    // words only in capitals.
    if (ok >= 0) head.truncate(ok);
    if (head.contains(QStringLiteral("TIMEOUT"))) return ReplyKind::TimedOut;
    if (head.contains(QStringLiteral("ERROR"))) return ReplyKind::Error;
    return ReplyKind::Answer;
}

ReplyKind ClassifyNumericReply(const QString& reply) {
    if (reply.contains(QStringLiteral("TIMEOUT"))) return ReplyKind::TimedOut;
    if (reply.isEmpty() || reply.contains(QStringLiteral("ERROR"))) return ReplyKind::Error;
    return ReplyKind::Answer;
}

// Line ends inside the field go too, joining the text around them. Tabs and a lone CR or LF stay,
// unlike in TrimBlanks.
QString Cleaned(const QString& field) {
    QString text = field;
    text.remove(QStringLiteral("\r\n"));
    int begin = 0, end = static_cast<int>(text.size());
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.mid(begin, end - begin);
}

QString From(const QString& text, int n) { return n >= text.size() ? QString() : text.mid(n); }

bool BeginsWithError(const QString& reply) { return reply.startsWith(QStringLiteral("ERROR")); }

std::optional<int> DeviceErrorCode(const QString& reply) {
    if (!BeginsWithError(reply)) return std::nullopt;
    // "ERROR 12" gives 12; a bare "ERROR", or one followed by words, gives no code.
    const auto code = ToWhole<std::int32_t>(From(reply, 5));
    if (!code) return std::nullopt;
    return *code;
}

std::optional<std::uint8_t> ToByte(const QString& field) { return ToWhole<std::uint8_t>(field); }
std::optional<std::int16_t> ToInteger(const QString& field) { return ToWhole<std::int16_t>(field); }
std::optional<std::int32_t> ToLong(const QString& field) { return ToWhole<std::int32_t>(field); }

std::optional<float> ToSingle(const QString& field) {
    const auto value = ToNumber(field);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<std::int32_t> ToHexLong(const QString& field) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    const QString text = TrimBlanks(field);
    if (!hex.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Keeps the bit pattern, so eight digits with the top bit set come out negative: "FFFFFFFF"
    // gives -1.
    return static_cast<std::int32_t>(value);
}

std::optional<QString> FieldReader::Raw(int index) const {
    if (index < 0 || index >= fields_.size()) return std::nullopt;
    return fields_[index];
}

// Changes the stored field, so call it once: a second call would turn "OK 12", already cut to "
// 12", into "2".
void FieldReader::DropLeadingOk(int characters) {
    if (!fields_.isEmpty()) fields_[0] = From(fields_[0], characters);
}

namespace {
// Writes to out only on success, so a missing or unfit field leaves the model value as it was.
template <typename T, typename Convert>
bool Read(const FieldReader& reader, int index, T& out, Convert convert) {
    const auto raw = reader.Raw(index);
    if (!raw) return false;
    const auto value = convert(*raw);
    if (!value) return false;
    out = *value;
    return true;
}
}  // namespace

bool FieldReader::Byte(int index, std::uint8_t& out) const { return Read(*this, index, out, ToByte); }
bool FieldReader::Integer(int index, std::int16_t& out) const { return Read(*this, index, out, ToInteger); }
bool FieldReader::Long(int index, std::int32_t& out) const { return Read(*this, index, out, ToLong); }
bool FieldReader::Single(int index, float& out) const { return Read(*this, index, out, ToSingle); }

}  // namespace devlink
