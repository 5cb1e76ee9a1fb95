#pragma once
// The simulated transmodulator as a test fixture: one devsim process on a
// pseudo-terminal, reachable by the program as COM<n>, with its command log.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <string>

namespace testsupport {

inline constexpr int kDeadlineMs = 20000;

// Lines of a box's log as one text, for a failure message.
inline std::string Joined(const QStringList& lines) { return lines.join(" / ").toStdString(); }

// A channel write in a box's log.
inline const QRegularExpression ChannelWrite("^CHANNEL ");

// Runs the event loop until the condition holds or the deadline passes. The
// loop runs freely, so the scheduler ticks at its own pace meanwhile.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = kDeadlineMs) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return condition();
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// One simulated box: its pty is kept behind a symbolic link, which the
// program opens as COM<n>, and every command it receives goes to its log.
class Devsim {
public:
    Devsim(const QTemporaryDir& dir, int com, const QStringList& identity) : com_(com) {
        link_ = dir.filePath(QStringLiteral("com%1").arg(com));
        log_ = dir.filePath(QStringLiteral("com%1.log").arg(com));
        process_.setProgram(QStringLiteral(DEVSIM_PATH));
        process_.setArguments(QStringList{"--link", link_, "--log", log_} + identity);
        process_.start();
        process_.waitForStarted(kDeadlineMs);
        // The first line on stdout is the pty: the box is plugged in.
        while (!process_.canReadLine() && process_.waitForReadyRead(kDeadlineMs)) {
        }
        ptyPath_ = QString::fromLatin1(process_.readLine()).trimmed();
        qputenv(QStringLiteral("CONFIGURATOR_COM%1").arg(com).toLatin1(), link_.toLatin1());
    }
    ~Devsim() {
        Control("quit");
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        qunsetenv(QStringLiteral("CONFIGURATOR_COM%1").arg(com_).toLatin1());
    }
    bool Started() const { return !ptyPath_.isEmpty(); }
    // Plugs the box in again on a new pty and returns once the link points
    // there. Until then the link still names the closed pty, whose number
    // another program on the machine may already have been given.
    bool Replug() {
        Control("replug");
        QDeadlineTimer deadline(kDeadlineMs);
        while (!process_.canReadLine() && !deadline.hasExpired())
            process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        if (!process_.canReadLine()) return false;
        ptyPath_ = QString::fromLatin1(process_.readLine()).trimmed();
        return ptyPath_.startsWith("/dev/") && QFile::symLinkTarget(link_) == ptyPath_;
    }
    void Control(const QByteArray& line) {
        process_.write(line + "\n");
        process_.waitForBytesWritten(5000);
    }
    // The commands the box received, one a line.
    QStringList Log() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
        for (QString& line : lines) line = line.trimmed();
        return lines;
    }
    QStringList LogFrom(int first) const { return Log().mid(first); }

private:
    int com_;
    QString link_, log_, ptyPath_;
    QProcess process_;
};

}  // namespace testsupport
