// Faults found by the fuzz targets and the sanitizer run in the INI layer,
// each kept here as an ordinary case.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileHelpers.h"
#include "platform/Ini.h"

namespace {

// The address space the process has reserved, in kB (Linux).
qint64 VirtualKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

// Every read of a small file used to reserve a buffer of the largest file
// allowed (64 MB) and the cache kept it: a full cache of small files held a
// gigabyte of address space, and every read paid for the large buffer.
TEST(RegressionIni, ACachedSmallFileHoldsNoLargeBuffer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::IniClearCache();
    const qint64 before = VirtualKb();
    if (before < 0) GTEST_SKIP() << "no /proc/self/status";
    for (int i = 0; i < 16; ++i) {
        const QString path = dir.filePath(QStringLiteral("small%1.ini").arg(i));
        ASSERT_TRUE(filehelpers::WriteBytes(path, "[s]\r\nk=" + QByteArray::number(i) + "\r\n"));
        EXPECT_EQ(platform::IniGetString(path, "s", "k", ""), QString::number(i));
    }
    const qint64 grown = VirtualKb() - before;
    // Sixteen files of a dozen bytes: far below one large buffer.
    EXPECT_LT(grown, 32 * 1024) << grown << " kB reserved";
    platform::IniClearCache();
}
