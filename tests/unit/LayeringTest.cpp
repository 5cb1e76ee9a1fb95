// The program's folders are layers: platform/ and model/ at the bottom, the
// shared services of app/ above them, then link/, dialogs/, configfiles/ and
// main/ at the top. An include may point down or sideways, never up; only
// start-up, which creates every window, reaches up.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

namespace {

struct Layer {
    const char* folder;
    QStringList mayInclude;
};

const QList<Layer>& Layers() {
    static const QList<Layer> layers = {
        {"platform", {"platform"}},
        {"model", {"model"}},
        {"app", {"platform", "model", "app"}},
        {"link", {"platform", "model", "app", "link"}},
        {"dialogs", {"platform", "model", "app", "dialogs"}},
        {"configfiles", {"platform", "model", "app", "dialogs", "configfiles"}},
        {"main", {"platform", "model", "app", "link", "dialogs", "configfiles", "main"}},
    };
    return layers;
}

// The files that create the windows at start-up.
const QStringList StartUpFiles = {"app/Forms.cpp", "app/StartUp.cpp", "app/main.cpp"};

const QString& SourceRoot() {
    static const QString root = QStringLiteral(TEST_SOURCE_DIR);
    return root;
}

// The top folder of the source tree that an include line of `includer` (a
// path below the root) reaches, in any form the compiler takes: "folder/x.h"
// or <folder/x.h> from the root, "x.h" or "../folder/x.h" from the including
// file's own folder. Nothing for a line that is no include or reaches no
// folder of the tree (a system or library header).
std::optional<QString> IncludedFolder(const QString& line, const QString& includer) {
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    const auto match = include.match(line);
    if (!match.hasMatch()) return std::nullopt;
    const QString target = match.captured(2).trimmed();
    const QString fromIncluder = QDir::cleanPath(QFileInfo(includer).path() + "/" + target);
    QString path = QDir::cleanPath(target);
    // A quoted name is looked for beside the including file first.
    if (match.captured(1) == "\"" &&
        (target.startsWith('.') || QFileInfo::exists(SourceRoot() + "/" + fromIncluder)))
        path = fromIncluder;
    if (path.startsWith("../") || !path.contains('/')) return std::nullopt;
    const QString folder = path.section('/', 0, 0);
    if (!QFileInfo(SourceRoot() + "/" + folder).isDir()) return std::nullopt;
    return folder;
}

TEST(LayeringTest, EveryFormOfAnIncludeIsReadForItsFolder) {
    struct Case {
        const char* includer;
        const char* line;
        std::optional<QString> folder;
    };
    const Case cases[] = {
        {"link/Any.cpp", R"(#include "main/frmMain.h")", "main"},
        {"link/Any.cpp", R"(#include <main/frmMain.h>)", "main"},
        {"dialogs/Any.cpp", R"(#include "../main/frmMain.h")", "main"},
        {"dialogs/Any.cpp", R"(#include "./../main/frmMain.h")", "main"},
        {"link/Any.cpp", R"(  #  include"main//frmMain.h")", "main"},
        {"link/Any.cpp", R"(#include "../main/../main/frmMain.h")", "main"},
        {"link/Any.cpp", R"(#include "Scheduler.h")", "link"},
        {"link/Any.cpp", R"(#include "../platform/SerialControl.h")", "platform"},
        {"link/Any.cpp", R"(#include <QString>)", std::nullopt},
        {"link/Any.cpp", R"(#include <gtest/gtest.h>)", std::nullopt},
        {"link/Any.cpp", R"(#include "../../elsewhere/x.h")", std::nullopt},
        {"link/Any.cpp", R"(// #include "main/frmMain.h")", std::nullopt},
        {"link/Any.cpp", R"(#pragma once)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludedFolder(c.line, c.includer), c.folder) << c.includer << ": " << c.line;
}

TEST(LayeringTest, IncludesPointDownExceptAtStartUp) {
    const QString& root = SourceRoot();
    int files = 0;
    for (const Layer& layer : Layers()) {
        QDirIterator it(root + "/" + layer.folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            if (StartUpFiles.contains(relative)) continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            ++files;
            int lineNumber = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++lineNumber;
                const std::optional<QString> target = IncludedFolder(line, relative);
                if (!target) continue;
                EXPECT_TRUE(layer.mayInclude.contains(*target))
                    << relative.toStdString() << ":" << lineNumber << " includes " << target->toStdString()
                    << "/, above its layer";
            }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
