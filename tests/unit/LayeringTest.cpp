// The program's folders are layers: platform/ and model/ at the bottom, the
// shared services of app/ above them, then link/, dialogs/, configfiles/ and
// main/ at the top. An include may point down or sideways, never up; only
// start-up, which creates every window, reaches up.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

TEST(LayeringTest, IncludesPointDownExceptAtStartUp) {
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"([a-z]+)/)"));
    const QString root = QStringLiteral(TEST_SOURCE_DIR);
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
                const auto match = include.match(line);
                if (!match.hasMatch()) continue;
                const QString target = match.captured(1);
                EXPECT_TRUE(layer.mayInclude.contains(target))
                    << relative.toStdString() << ":" << lineNumber << " includes " << target.toStdString()
                    << "/, above its layer";
            }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
