// The real program as a separate process: first start, second instance.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

QProcessEnvironment ProgramEnvironment(const QString& home, const QString& boxLog) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home);
    env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + OFFSCREEN_CONFIG);
    env.insert("CONFIGURATOR_MSGBOX_LOG", boxLog);
    env.insert("LANG", "it_IT.UTF-8");
    return env;
}

bool WaitForFile(const QString& path, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QFile::exists(path)) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

TEST(StartUpProcess, FirstStartCreatesSettingsAndASecondInstanceEndsWithTheMessage) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString boxLog = home.filePath("boxes.txt");
    const QString ini = home.path() + "/Configurator/config/config.ini";

    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(home.path(), boxLog));
    first.start(CONFIGURATOR_PATH, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The lock is taken after the settings are written and read: once it is
    // there the first instance is the running one and its file is whole.
    ASSERT_TRUE(WaitForFile(ini, 20000));
    ASSERT_TRUE(WaitForFile(home.path() + "/Configurator/configurator.lock", 20000));

    QFile iniFile(ini);
    ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
    const QByteArray created = iniFile.readAll();
    iniFile.close();
    EXPECT_TRUE(created.contains("[config]\r\nlanguage=ita\r\n")) << created.toStdString();

    QProcess second;
    second.setProcessEnvironment(ProgramEnvironment(home.path(), boxLog));
    second.start(CONFIGURATOR_PATH, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);

    QFile log(boxLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString boxes = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(boxes.contains("Configurator ")) << boxes.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // The second instance left the settings file as it was.
    ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(iniFile.readAll(), created);

    first.kill();
    first.waitForFinished(5000);
}
