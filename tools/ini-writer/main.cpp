// ini-writer <config.ini> <settings 1> <settings 2>
//
// Reads the settings of the first file, writes them into config.ini the way
// the shutdown does, then does the same with the second file, and so on
// until it is killed. After each whole write it prints the number of writes
// done, so a test knows the writing has started and can kill it at any
// moment of the next one. A write that fails ends it with exit code 3.
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/SettingsFile.h"
#include "model/DeviceModel.h"
#include "platform/MsgBox.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ini-writer <config.ini> <settings 1> <settings 2>\n");
        return 2;
    }
    // The settings helpers report a failed write in a box: here it ends the
    // run, so the test sees the failure instead of a process waiting for a
    // click.
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
        std::_Exit(3);
        return QMessageBox::Ok;
    });
    const QString target = QString::fromLocal8Bit(argv[1]);
    const QString sources[2] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    for (long done = 0;; ++done) {
        model::ResetToStart();
        app::ReadSettings(sources[done % 2], QStringLiteral("eng"), app::CatalogueRows{});
        app::WriteSettings(target);
        std::printf("%ld\n", done + 1);
        std::fflush(stdout);
    }
}
