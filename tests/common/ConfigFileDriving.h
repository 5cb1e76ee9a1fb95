#pragma once
// File > Save Config and File > Load Config of the running program, driven
// through the file-dialog seam: a save answered with the given paths, one per
// channel, and a load whose apply dialog is read as it comes up and, when
// asked, run through at a fast pace before Exit closes it.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/Forms.h"
#include "common/ApplyPace.h"
#include "common/Devsim.h"
#include "configfiles/ApplySequence.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/TabSet.h"

namespace testsupport {

// Save Config with every file dialog answered by the next of `paths`; the
// message panel's text afterwards.
inline QString SaveConfig(const QStringList& paths) {
    const auto next = std::make_shared<int>(0);
    platform::SetFileDialogAnswerer([paths, next](const platform::FileDialogRequest&) {
        const QString path = paths.value((*next)++);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    });
    app::MainForm().cmdSave->trigger();
    platform::SetFileDialogAnswerer(nullptr);
    return app::MainForm().StatusBar->PanelText("Msg");
}

// Service `id` put on output A without a channel number or descrambling,
// as an add the scheduler sends: true once the box has received it and the
// request is done.
inline bool PutOnOutput(const Devsim& box, const QString& id) {
    model::ServiceAddId[0] = id;
    model::ServiceAddLcn[0] = 0;
    model::ServiceAddDecrypt[0] = 0;
    model::ServiceAddWithLcn[0] = model::False;
    model::RaiseWrite(model::StateServiceAdd, 0, model::BoxChanges);
    const QRegularExpression sent("^SERVICEADD " + id + ",");
    return WaitFor(
        [&] { return !model::IsRaised(model::CommandServiceAdd[0]) && !box.Log().filter(sent).isEmpty(); });
}

// The writes of an apply as the box received them, in order, a write that
// was repeated once.
inline QStringList ApplyWrites(const QStringList& log) {
    static const QRegularExpression write(
        "^(TUNER|CHANNEL|SERVICERESET|SERVICEADD|SETNIT|MODE|SETCAMWORKINGMODE)\\b");
    QStringList writes;
    for (const QString& line : log)
        if (write.match(line).hasMatch() && !writes.contains(line)) writes << line;
    return writes;
}

// The apply run's log as lines into `lines`: a continued line whole, a
// replaced one as a new line. The connection is for the caller to end.
inline QMetaObject::Connection CollectApplyLog(frmConfig& dialog, QStringList& lines) {
    return QObject::connect(&dialog.Sequence, &configfiles::ApplySequence::Log, &dialog,
                            [&lines](const QString& text, bool append) {
                                if (append && !lines.isEmpty())
                                    lines.last() += text;
                                else
                                    lines << text;
                            });
}

// What the apply dialog showed when it came up, and how its run went.
struct ShownApply {
    bool opened = false;
    bool applyEnabled = false;
    QString status, statusTip;
    QStringList tunerCaptions, tuner, modulator;
    QStringList log;  // every log line of the run, a continued line whole
    bool finished = false;
    qsizetype applyFrom = 0;  // the box's log size when Apply was pressed
    // The log line and its tooltip once the run is over and the box has
    // been polled a few times more.
    QString statusAfter, statusTipAfter;
};

// Load Config of `path` with input tab `side` selected (the output tab
// follows on a remultiplexer); Apply pressed when `box` is given.
inline ShownApply LoadConfig(const QString& path, int side, const Devsim* box = nullptr) {
    frmMain& window = app::MainForm();
    window.TableInput->SetTab(side);
    frmConfig& dialog = app::ConfigForm();
    dialog.Sequence.RunPace = FastApplyPace();
    ShownApply shown;
    const QMetaObject::Connection logged = CollectApplyLog(dialog, shown.log);
    platform::SetFileDialogAnswerer(
        [path](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    QTimer::singleShot(0, &dialog, [&] {
        shown.opened = dialog.isVisible();
        shown.applyEnabled = dialog.cmdApply->isEnabled();
        shown.status = dialog.lblStatus->text();
        shown.statusTip = dialog.lblStatus->toolTip();
        for (int i = 0; i < 5; ++i) {
            shown.tunerCaptions << dialog.lblTuner_Index[i]->text();
            shown.tuner << dialog.lblTuner[i]->text();
        }
        for (QLabel* label : dialog.lblModulator) shown.modulator << label->text();
        if (box && shown.applyEnabled) {
            shown.applyFrom = box->Log().size();
            QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
            shown.finished = WaitFor([&] { return dialog.cmdApply->isEnabled(); }, kDeadlineMs * 3);
            const qsizetype polls = box->Log().count("STATUS");
            WaitFor([&] { return box->Log().count("STATUS") >= polls + 3; });
            shown.statusAfter = dialog.lblStatus->text();
            shown.statusTipAfter = dialog.lblStatus->toolTip();
        }
        QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    window.cmdLoad->trigger();
    QObject::disconnect(logged);
    platform::SetFileDialogAnswerer(nullptr);
    return shown;
}

}  // namespace testsupport
