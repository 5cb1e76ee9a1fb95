#include "ChildProbe.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "app/Utilities.h"
#include "platform/SingleInstance.h"

namespace childprobe {

namespace {

[[noreturn]] void RunProbe(const QString& probe) {
    if (probe == QLatin1String("locale")) {
        const QString line = app::GetLocaleText(app::LOCALE_SYSTEM_DEFAULT, app::LOCALE_SABBREVLANGNAME) +
                             u'|' + app::GetLocaleText(app::LOCALE_SYSTEM_DEFAULT, app::LOCALE_SDECIMAL);
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (probe.startsWith(QLatin1String("lock:"))) {
        static platform::SingleInstance instance;
        const bool locked = instance.TryLock(probe.mid(5)) && instance.Held();
        std::printf("%s\n", locked ? "locked" : "busy");
        std::fflush(stdout);
        // Held until the test kills this process; a test that died leaves
        // no process behind for long.
        for (int i = 0; locked && i < 300; ++i) ::usleep(200 * 1000);
        std::_Exit(0);
    }
    std::fprintf(stderr, "unknown probe\n");
    std::_Exit(2);
}

// Runs before main, so the probe sees the process exactly as it started.
const bool g_probeRan = [] {
    if (qEnvironmentVariableIsSet("CONFIGURATOR_TEST_PROBE"))
        RunProbe(qEnvironmentVariable("CONFIGURATOR_TEST_PROBE"));
    return false;
}();

}  // namespace

void Start(QProcess& process, const QString& probe, const QProcessEnvironment& environment) {
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("CONFIGURATOR_TEST_PROBE"), probe);
    process.setProcessEnvironment(env);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({});
    process.start();
}

}  // namespace childprobe
