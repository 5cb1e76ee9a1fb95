// The small platform services: the single-instance lock, the serial trace,
// the locale values and the product folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "ChildProbe.h"
#include "platform/DebugLog.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/SingleInstance.h"

namespace {

TEST(SingleInstance, ASecondLockFailsWhileTheFirstIsHeld) {
    QTemporaryDir dir;
    platform::SingleInstance first, second;
    ASSERT_TRUE(first.TryLock(dir.path()));
    EXPECT_TRUE(first.Held());
    EXPECT_TRUE(first.TryLock(dir.path()));  // taking it again is harmless
    // The lock belongs to the object, not to the process: a second object in the same process is
    // refused until the first calls Release.
    EXPECT_FALSE(second.TryLock(dir.path()));
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_TRUE(second.TryLock(dir.path()));
    EXPECT_TRUE(second.Held());
}

TEST(SingleInstance, ALockOfAnotherRunningProcessBlocksAndOneLeftByAKilledProcessDoesNot) {
    QTemporaryDir dir;
    QProcess holder;
    childprobe::Start(holder, "lock:" + dir.path(), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(holder.waitForStarted(60000));
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    // The child's "locked" line is the handshake. Trying the lock before it arrives would race
    // with the child and could succeed by chance.
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    platform::SingleInstance second;
    EXPECT_FALSE(second.TryLock(dir.path()));
    EXPECT_FALSE(second.Held());

    holder.kill();  // no chance to clean up
    ASSERT_TRUE(holder.waitForFinished(60000));
    // The file must still be there, otherwise the next TryLock would only show that a free folder
    // can be locked, not that a leftover lock is taken over.
    ASSERT_TRUE(QFile::exists(dir.filePath(platform::SingleInstance::LockFileName())));
    EXPECT_TRUE(second.TryLock(dir.path()));
    EXPECT_TRUE(second.Held());
}

TEST(SingleInstance, AFolderWithoutRoomForALockDoesNotStopTheProgram) {
    QTemporaryDir dir;
    platform::SingleInstance instance;
    // True here means "go on", not "locked": when the folder doesn't exist TryLock still succeeds,
    // and only Held tells that no lock was taken.
    EXPECT_TRUE(instance.TryLock(dir.filePath("no/such/folder")));
    EXPECT_FALSE(instance.Held());
}

// Collects the messages of the link trace.
class TraceCapture {
public:
    TraceCapture() {
        Lines().clear();
        previous_ =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QByteArray(context.category) == "configurator.link") Lines().append(text);
            });
    }
    ~TraceCapture() {
        qInstallMessageHandler(previous_);
        // Drops the rule a test switched on, so that later tests start with the trace off again.
        QLoggingCategory::setFilterRules(QString());
    }
    // Static because the message handler is a plain function pointer, so its lambda can't capture
    // the object. All captures share this list, so only one should be alive at a time.
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler previous_;
};

TEST(DebugLog, TraceLinesHoldTheTextExactly) {
    EXPECT_EQ(platform::TxLine("VERSION\r\n"), ">>>> TX : VERSION\r\n");
    EXPECT_EQ(platform::RxLine("OK 2.25 1.10 123\r\n"), "<<<< RX : OK 2.25 1.10 123\r\n");
    EXPECT_EQ(platform::TimeoutLine(), "---- Timeout !!!\r\n");
    EXPECT_EQ(QByteArray(platform::LinkLog().categoryName()), "configurator.link");
}

TEST(DebugLog, TheTraceIsOffUnlessSwitchedOn) {
    // Rules from the environment override setFilterRules and could switch the trace on before the
    // first check.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) GTEST_SKIP() << "QT_LOGGING_RULES set for this run";
    TraceCapture capture;
    platform::LogTx(QStringLiteral("STATUS 0\r\n"));
    platform::LogTimeout();
    EXPECT_TRUE(TraceCapture::Lines().isEmpty());

    QLoggingCategory::setFilterRules("configurator.link.debug=true");
    platform::LogTx(QStringLiteral("STATUS 0\r\n"));
    platform::LogRx(QByteArray("OK 1 1 \xE9\r\nOK 2\r\n"));
    platform::LogTimeout();
    // The logged lines lose their final line break but keep inner ones, so "OK 1 1 \xE9\r\nOK
    // 2\r\n" ends after "OK 2". The byte E9 is read as Latin-1 and becomes é, which is C3 A9 in
    // UTF-8.
    EXPECT_EQ(TraceCapture::Lines(),
              QStringList({">>>> TX : STATUS 0", QString::fromUtf8("<<<< RX : OK 1 1 \xC3\xA9\r\nOK 2"),
                           "---- Timeout !!!"}));
}

TEST(Locale, CodesAndSeparatorsOfLocales) {
    struct Row {
        const char* name;
        const char* code;
        const char* separator;
    };
    // The separator follows the country, not just the language: it_IT and it_CH both give ITA, but
    // a comma and a point. The C locale has no language, so its code is empty.
    const std::vector<Row> rows = {
        {"it_IT", "ITA", ","}, {"it_CH", "ITA", "."}, {"fr_FR", "FRA", ","}, {"de_DE", "DEU", ","},
        {"en_US", "ENG", "."}, {"en_GB", "ENG", "."}, {"C", "", "."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QLocale locale(QString::fromLatin1(row.name));
        EXPECT_EQ(platform::LanguageCode3(locale), row.code);
        EXPECT_EQ(platform::DecimalSeparator(locale), row.separator);
    }
}

TEST(Folders, ProductFolderName) { EXPECT_EQ(platform::ProductFolderName(), "Configurator"); }

}  // namespace
