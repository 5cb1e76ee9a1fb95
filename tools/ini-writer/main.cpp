// ini-writer <config.ini> <settings 1> <settings 2>
// ini-writer --save <configuration file>
//
// The first form reads the settings of the first file, writes them into
// config.ini the way the shutdown does, then does the same with the second
// file, and so on until it is killed. The second form saves a satellite /
// DVB-T box's configuration with a long service list into the file the way
// Save Config does, again and again, its input frequency changing every
// time. After each whole write it prints the number of writes done, so a
// test knows the writing has started and can kill it at any moment of the
// next one. A write that fails ends it with exit code 3.
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/SettingsFile.h"
#include "configfiles/ConfigSave.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "platform/MsgBox.h"

namespace {

void Written(long done) {
    std::printf("%ld\n", done);
    std::fflush(stdout);
}

[[noreturn]] void Failed(const QString& why) {
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    std::_Exit(3);
}

[[noreturn]] void SaveAgainAndAgain(const QString& target) {
    model::ResetToStart();
    model::InputType[0] = "SAT";
    model::InputType[1] = "NONE";
    model::OutputType[0] = model::OutputType[1] = "DVB-T";
    model::HardVersion = "3.10";
    model::SoftVersion = "4.00";
    model::CiType = "CAM";
    model::InputData[0].SatSymbolRate = 27500;
    model::OutputData[0].DvbtFrequency = 506;
    // As the box reported them, so that the save writes them.
    model::OwnValues[0].Tuner = model::OwnValues[0].Channel = true;
    QList<configfiles::SavedService> services;
    for (int n = 0; n < 400; ++n)
        services.append(
            {QString::number(1000 + n), n % 100, n % 2 == 0, "Service number " + QString::number(n)});
    for (long done = 0;; ++done) {
        model::InputData[0].SatFrequency = done % 2 ? 12188 : 11766;
        QString failure;
        if (!configfiles::SaveConfigFile(target, configfiles::ComposeConfig(0, services), &failure))
            Failed(failure);
        Written(done + 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == "--save")
        SaveAgainAndAgain(QString::fromLocal8Bit(argv[2]));
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: ini-writer <config.ini> <settings 1> <settings 2>\n"
                     "       ini-writer --save <configuration file>\n");
        return 2;
    }
    // The settings helpers report a failed write in a box: here it ends the
    // run, so the test sees the failure instead of a process waiting for a
    // click.
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxRequest& request) {
        Failed(request.text);
        return QMessageBox::Ok;
    });
    const QString target = QString::fromLocal8Bit(argv[1]);
    const QString sources[2] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    for (long done = 0;; ++done) {
        model::ResetToStart();
        app::ReadSettings(sources[done % 2], QStringLiteral("eng"), app::CatalogueRows{});
        app::WriteSettings(target);
        Written(done + 1);
    }
}
