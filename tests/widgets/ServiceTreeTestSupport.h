#pragma once
// Service lists as the device sends them, handed to the main window's list
// parsers as the scheduler hands them over.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "main/frmMain.h"

namespace servicetreetest {

// A list reply: the header "OK " with the count, then the lines, each ended by CR LF.
inline QString List(const QStringList& lines) {
    QString reply = QString("OK %1\r\n").arg(lines.size());
    for (const QString& line : lines) reply += line + "\r\n";
    return reply;
}

// A "GETLISTTUNER" / "GETLISTCHANNEL" reply of a side through its parser.
inline int ApplyTunerList(frmMain& window, const QString& reply, int side) {
    QString buffer = reply;
    std::int16_t s = static_cast<std::int16_t>(side);
    return window.ParseListTuner(buffer, s);
}
inline int ApplyChannelList(frmMain& window, const QString& reply, int side) {
    QString buffer = reply;
    std::int16_t s = static_cast<std::int16_t>(side);
    return window.ParseListChannel(buffer, s);
}

}  // namespace servicetreetest
