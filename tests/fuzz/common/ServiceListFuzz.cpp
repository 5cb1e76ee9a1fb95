#include "common/ServiceListFuzz.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QComboBox>
#include <cstdlib>

#include "common/FuzzSupport.h"
#include "link/ReplyFields.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Ini.h"
#include "platform/KeyedTree.h"

namespace fuzz {

namespace {

using namespace model;

const char* const kInputTypes[] = {"SAT", "DTT", "ASI", "NONE", ""};
const char* const kModeWords[] = {"REMULTIPLEXER", "MULTIPLEXER", ""};

QApplication* g_application = nullptr;
frmMain* g_window = nullptr;

// Made at the first input and kept to the end of the run (a window takes far
// longer to make than a list takes to parse); the window goes before the
// application at exit, as in the program, so nothing of theirs is left over.
frmMain& Window() {
    if (g_window) return *g_window;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InstallBoxCounter();
    g_application = new QApplication(argc, argv);
    ResetToStart();
    LanguageCode = QStringLiteral("eng");
    g_window = new frmMain();
    std::atexit([] {
        delete g_window;
        g_window = nullptr;
        delete g_application;
        g_application = nullptr;
    });
    return *g_window;
}

void SetFilter(QComboBox* box, FuzzedDataProvider& input) {
    // Every entry of the filter, and now and then none at all.
    box->setCurrentIndex(input.ConsumeIntegralInRange<int>(-1, std::max(0, box->count() - 1)));
}

}  // namespace

void RunListParser(const std::uint8_t* data, std::size_t size, const ListParser& parse, bool inputTree) {
    frmMain& window = Window();
    FuzzedDataProvider input(data, size);
    ResetToStart();
    LanguageCode = QStringLiteral("eng");
    DecimalSeparator = QStringLiteral(".");
    for (int side = 0; side < 2; ++side) {
        const char* type = input.PickValueInArray(kInputTypes);
        InputType[side] = QString::fromLatin1(type);
        OutputType[side] = QStringLiteral("DVB-T");
        window.TreeViewInput[side]->Clear();
        window.TreeViewOutput[side]->Clear();
        SetFilter(window.cmbServiceCA[side], input);
        SetFilter(window.cmbServiceType[side], input);
        ClearInputTree[side] = input.ConsumeBool() ? True : False;
    }
    DualInput = input.ConsumeBool() ? True : False;
    DeviceModeWord = QString::fromLatin1(input.PickValueInArray(kModeWords));
    std::int16_t side = input.ConsumeIntegralInRange<std::int16_t>(-1, 2);
    const std::int16_t asked = side;
    // A list on an input tree that already holds one: the second list updates
    // the first in place.
    const bool twice = input.ConsumeBool();

    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QString reply = platform::DecodeWindows1252(QByteArray::fromStdString(bytes));
    for (int round = 0; round < (twice ? 2 : 1); ++round) {
        QString buffer = reply;
        const int result = parse(window, buffer, side);
        Check(side == asked, "the parser changed the side", QString::number(side));
        if (!devlink::BeginsWithError(reply))
            Check(result >= 0 && result <= 2, "a result the list parsers do not give",
                  QString::number(result));
        if (result == 0) {
            Check(side >= 0 && side <= 1, "a list parsed for no side");
            const int treeSide = inputTree || IsRemultiplexer() ? side : 0;
            const platform::KeyedTree& tree =
                inputTree ? *window.TreeViewInput[treeSide] : *window.TreeViewOutput[treeSide];
            Check(tree.Count() >= 1 && tree.Item(1) && tree.Item(1)->Key() == QStringLiteral("Root"),
                  "a parsed list left a tree without its root");
        }
    }
    // Nodes the trees let go of are deleted once the events have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace fuzz
