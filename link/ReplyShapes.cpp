#include "link/ReplyShapes.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "app/Utilities.h"
#include "link/ReplyFields.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"

namespace devlink {

using namespace model;

namespace {

// What a field must hold: a number of a model value's width, any plain
// number (a value the program does not keep), a word (no number, also an
// empty one), or anything (a field no reader looks at).
enum class Width { Byte, Integer, Long, Single, Number, Word, Any };
using Layout = std::initializer_list<Width>;

bool Fits(const QString& field, Width width) {
    switch (width) {
        case Width::Byte:
            return ToByte(field).has_value();
        case Width::Integer:
            return ToInteger(field).has_value();
        case Width::Long:
            return ToLong(field).has_value();
        case Width::Single:
        case Width::Number:
            return ToSingle(field).has_value();
        case Width::Word:
            // A type word the box left empty is a word too: its reader takes it.
            return !ToSingle(Cleaned(field));
        case Width::Any:
            break;
    }
    return true;
}

// The answer from its "OK " marker on, when it is one line (the line end
// after it left out): two lines taken together are two answers, of which at
// most one is the command's.
std::optional<QString> OneLine(const QString& reply) {
    QString text = app::TrimBeforeOk(reply);
    while (!text.isEmpty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.chop(1);
    if (text.contains('\r') || text.contains('\n')) return std::nullopt;
    return text;
}

// The fields of a one-line answer as its reader splits them: at ",", field 0
// without the "OK".
std::optional<QStringList> Fields(const QString& reply) {
    const auto line = OneLine(reply);
    if (!line) return std::nullopt;
    QStringList fields = line->split(',');
    fields[0] = From(fields[0], 2);
    return fields;
}

bool HasLayout(const QString& reply, Layout layout) {
    const auto fields = Fields(reply);
    if (!fields || fields->size() != static_cast<qsizetype>(layout.size())) return false;
    int i = 0;
    for (const Width width : layout)
        if (!Fits((*fields)[i++], width)) return false;
    return true;
}

constexpr Width B = Width::Byte, I = Width::Integer, L = Width::Long, S = Width::Single, N = Width::Number,
                A = Width::Any;

}  // namespace

bool IsVersionReply(const QString& reply) {
    const auto fields = Fields(reply);
    // The reader takes six fields or more. The versions and the serial
    // number are texts as the box sends them; whether the hardware version
    // is one the program takes is the reader's own rule. The type words it
    // reads in any of its forms (fields 3 to 7) are what no other answer
    // has: none of them is a number.
    if (!fields || fields->size() < 6) return false;
    for (qsizetype i = 3; i < std::min<qsizetype>(fields->size(), 8); ++i)
        if (!Fits((*fields)[i], Width::Word)) return false;
    return true;
}

bool IsTunerReply(const QString& reply, int side) {
    if (IsSatelliteInput(side)) return HasLayout(reply, {L, L, N, B, B, B});
    if (IsTerrestrialInput(side)) return HasLayout(reply, {S, B, S, B, B, B, B, B, B, B, B, B, L});
    if (IsAsiInput(side)) return HasLayout(reply, {L, B, I});
    return true;
}

bool IsChannelReply(const QString& reply) {
    if (IsDvbtOutput(0)) {
        const auto modeAndInDepth = DvbtTakesModeAndInDepth();
        if (!modeAndInDepth) return false;
        if (*modeAndInDepth) return HasLayout(reply, {S, B, B, B, B, B, B, B, L});
        return HasLayout(reply, {S, B, B, B, B, B, L});
    }
    if (IsDvbcOutput(0) || IsDvbsOutput(0)) return HasLayout(reply, {S, B, B, I});
    return true;
}

bool IsStatusReply(const QString& reply, int side) {
    const bool sat = IsSatelliteInput(side), dtt = IsTerrestrialInput(side);
    if (!sat && !dtt && !IsAsiInput(side)) return true;
    const bool output = IsDvbtOutput(side) || IsDvbcOutput(side) || IsDvbsOutput(side);
    const Width o8 = output ? B : A, o16 = output ? I : A, o32 = output ? L : A;
    // Level and quality: longs of a satellite input, integers of a
    // terrestrial one, nothing of ASI.
    const Width level = sat ? L : dtt ? I : A, field12 = sat || dtt ? L : A;
    return HasLayout(reply, {L, L, o32, o8, o16, o16, I, I, L, B, level, level, field12, I, o8});
}

bool IsCamModuleInfoReply(const QString& reply) {
    const auto fields = Fields(reply);
    if (!fields || fields->size() < 9) return false;
    int i = 0;
    for (const Width width : {B, B, L, L, L, B, L, L})
        if (!Fits((*fields)[i++], width)) return false;
    // The reset counter follows the name on the firmware that keeps one.
    const bool counter = ReportsCamResetCounter() && fields->size() >= 10;
    if (counter && !Fits((*fields)[9], L)) return false;
    // A name that holds commas comes in several fields. Of those a name
    // has, at least one is no number: a status answer of a box with nothing
    // on its output, all numbers from field 8 on, names no module.
    if (fields->size() == (counter ? 10 : 9)) return true;
    for (qsizetype n = 8; n < fields->size(); ++n)
        if (!(counter && n == 9) && Fits((*fields)[n], Width::Word)) return true;
    return false;
}

bool IsCamModuleSupportReply(const QString& reply) {
    const QStringList lines = app::TrimBeforeOk(reply).split(QStringLiteral("\r\n"));
    const auto count = ToInteger(From(lines[0], 2));
    if (!count || *count < 1 || lines.size() < *count + 1) return false;
    for (int i = 1; i <= *count; ++i)
        if (!ToHexLong(Cleaned(lines[i]))) return false;
    return true;
}

bool IsModeReply(const QString& reply) { return HasLayout(reply, {B}); }

bool IsNitReply(const QString& reply) { return HasLayout(reply, {B, L, B, L, L, L}); }

bool IsCamWorkingModeReply(const QString& reply) {
    const auto longForm = CamWorkingModeLongForm();
    if (!longForm) return false;
    return *longForm ? HasLayout(reply, {B, B, L, L, L, L}) : HasLayout(reply, {B});
}

bool IsWorkingModeReply(const QString& reply) { return HasLayout(reply, {B, B}); }

}  // namespace devlink
