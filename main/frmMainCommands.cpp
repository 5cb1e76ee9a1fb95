// The main window's commands: menu items, panel buttons and service filters
// turned into request flags of the device model, which the scheduler takes
// on its next scans. No handler writes to the port or waits for the device;
// the scheduler's completions report the outcome.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "app/Utilities.h"
#include "app/frmAbout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"

void frmMain::ConnectTreesAndCommands() {
    for (int side = 0; side < 2; ++side) {
        platform::KeyedTree* input = TreeViewInput[side];
        connect(input, &platform::KeyedTree::Collapse, this,
                [this, side](platform::KeyedTreeNode* node) { TreeViewInput_Collapse(side, node); });
        connect(input, &platform::KeyedTree::NodeClick, this,
                [this, side](platform::KeyedTreeNode* node) { TreeViewInput_NodeClick(side, node); });
        connect(input, &platform::KeyedTree::MouseUp, this,
                [this, side](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint&) {
                    TreeViewInput_MouseUp(side, button);
                });
        connect(input, &platform::KeyedTree::DblClick, this,
                [this, side](platform::KeyedTreeNode* node) { TreeViewInput_DblClick(side, node); });

        platform::KeyedTree* output = TreeViewOutput[side];
        connect(output, &platform::KeyedTree::Collapse, this,
                [this, side](platform::KeyedTreeNode* node) { TreeViewOutput_Collapse(side, node); });
        connect(output, &platform::KeyedTree::MouseUp, this,
                [this, side](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) {
                    TreeViewOutput_MouseUp(side, button, pos);
                });
        connect(output, &platform::KeyedTree::DblClick, this,
                [this, side](platform::KeyedTreeNode* node) { TreeViewOutput_DblClick(side, node); });

        connect(cmdAddService[side], &QPushButton::clicked, this,
                [this, side] { cmdAddService_Click(side); });
        connect(cmdRemoveService[side], &QPushButton::clicked, this,
                [this, side] { cmdRemoveService_Click(side); });
        connect(cmdRemoveAllService[side], &QPushButton::clicked, this,
                [this, side] { cmdRemoveAllService_Click(side); });
        connect(cmbServiceCA[side], &QComboBox::activated, this, [this, side] { cmbServiceCA_Click(side); });
        connect(cmbServiceType[side], &QComboBox::activated, this,
                [this, side] { cmbServiceType_Click(side); });
        // cmdTuneIn and cmdTuneOut are connected with their dialogs (frmMainTuneIn.cpp,
        // frmMainTuneOut.cpp).
    }

    connect(cmdExit, &QAction::triggered, this, &frmMain::cmdExit_Click);
    connect(cmdRefresh, &QAction::triggered, this, &frmMain::cmdRefresh_Click);
    connect(cmdLanguageSelect, &QAction::triggered, this, &frmMain::cmdLanguageSelect_Click);
    connect(cmdSplash, &QAction::triggered, this, &frmMain::cmdSplash_Click);
    connect(cmdReset, &QAction::triggered, this, &frmMain::cmdReset_Click);
    connect(cmdAdvanced, &QAction::triggered, this, &frmMain::cmdAdvanced_Click);
    // The Mode and CI > Mode check marks show what the device reports, so a
    // choice puts back the mark the menu toggled and the display sets it.
    for (int i = 0; i < 7; ++i)
        connect(cmdMode[i], &QAction::triggered, this, [this, i](bool checked) {
            cmdMode[i]->setChecked(!checked);
            cmdMode_Click(i);
        });
    connect(cmdCamModeNormal, &QAction::triggered, this, [this](bool checked) {
        cmdCamModeNormal->setChecked(!checked);
        cmdCamModeNormal_Click();
    });
    connect(cmdCamModeReset, &QAction::triggered, this, [this](bool checked) {
        cmdCamModeReset->setChecked(!checked);
        cmdCamModeReset_Click();
    });
    connect(cmdHelp, &QAction::triggered, this, &frmMain::cmdHelp_Click);
    connect(cmdAbout, &QAction::triggered, this, &frmMain::cmdAbout_Click);
    // cmdLoad, cmdSave are connected with the configuration files (frmMainConfigFiles.cpp).
}

// ---- File, Refresh, Config, Mode ----
// A command that writes no status text of its own still ends a failure or
// note held on the panel: it is the operator's next command.

void frmMain::cmdExit_Click() { app::SaveSettingsAndQuit(); }

// Reads everything again, starting with the version, from the first slot.
void frmMain::cmdRefresh_Click() {
    EndHeldTexts();
    model::CommandReadVersion = model::True;
    model::CommandReadAll[0] = model::True;
    if (model::HasInputB()) model::CommandReadAll[1] = model::True;
    model::Selezione = 0;
}

// The menu has toggled the check mark; the setting follows it and is written
// to config.ini at shutdown.
void frmMain::cmdLanguageSelect_Click() {
    model::ShowLanguageWizard = cmdLanguageSelect->isChecked() ? 1 : 0;
}

void frmMain::cmdSplash_Click() { model::ShowSplash = cmdSplash->isChecked() ? 1 : 0; }

// Its completion says how it went ("Reset send OK.").
void frmMain::cmdReset_Click() {
    EndHeldTexts();
    model::RaiseWrite(model::StateReset, 0, model::BoxChanges);
}

// The extra fields and menus of the advanced mode need the device read again.
void frmMain::cmdAdvanced_Click() {
    model::AdvancedMode = cmdAdvanced->isChecked() ? 1 : 0;
    cmdRefresh_Click();
}

void frmMain::cmdMode_Click(int Index) {
    if (Index < 0 || Index > 6) return;
    EndHeldTexts();
    model::OutputMode = static_cast<std::uint8_t>(Index);
    model::RaiseWrite(model::StateWriteMode, 0, model::BoxChanges);
}

// ---- CI > Mode: the short form of the CAM working mode ----

void frmMain::cmdCamModeNormal_Click() {
    model::CamMode = 0;
    model::RaiseWrite(model::StateWriteCamMode, 0, model::BoxChanges);
    ShowStatus(LanguageText(227) + " ...");
}

void frmMain::cmdCamModeReset_Click() {
    model::CamMode = 1;
    model::RaiseWrite(model::StateWriteCamMode, 0, model::BoxChanges);
    ShowStatus(LanguageText(228) + " ...");
}

// ---- ? ----

// The help document of the operator's language, when it was found at start-up.
void frmMain::cmdHelp_Click() {
    int document = -1;
    if (model::LanguageCode == "eng")
        document = 0;
    else if (model::LanguageCode == "ita")
        document = 1;
    else if (model::LanguageCode == "fra")
        document = 2;
    if (document >= 0 && !model::HelpFile[document].isEmpty())
        app::ShellOpenDocument(model::HelpFile[document], QString(), app::SW_SHOWMAXIMIZED,
                               model::DataFolder);
    ShowStatus(LanguageText(162));
}

void frmMain::cmdAbout_Click() {
    if (frmAbout* about = app::AboutForm()) {
        about->exec();
        activateWindow();
    }
    // The Help command's text, as the menu it sits in.
    ShowStatus(LanguageText(162));
}

// ---- input panel ----

// Adds the service selected in the input tree now, without a channel number;
// with nothing selected there is nothing to send.
void frmMain::cmdAddService_Click(int Index) {
    const model::ServiceSelectionRecord& selected = model::ServiceSelection[Index];
    if (!HoldsService(selected.InputKey, selected.InputImage, selected.InputText) ||
        TreeViewInput[Index]->FindNode(selected.InputKey) == 0 || AddStillWaiting(Index))
        return;
    model::ServiceAddId[Index] = ServiceIdOf(selected.InputKey);
    model::ServiceAddLcn[Index] = 0;
    model::ServiceAddWithLcn[Index] = model::False;
    model::ServiceAddDecrypt[Index] = 0;
    // The input tree shows the services of the box on the line.
    model::RaiseWrite(model::StateServiceAdd, Index, model::BoxChanges);
    UpdateRemoveAll(Index);
    ShowStatus(LanguageText(101) + " ...");
}

// A new filter choice reads the side's list again into an emptied tree.
void frmMain::cmbServiceCA_Click(int Index) {
    OperatorCommand();
    model::CommandReadListTuner[Index] = model::True;
    model::ClearInputTree[Index] = model::True;
}

void frmMain::cmbServiceType_Click(int Index) { cmbServiceCA_Click(Index); }

// ---- output panel ----

void frmMain::cmdRemoveService_Click(int Index) {
    const bool remux = model::IsRemultiplexer();
    // The shared list keeps its selection in record 0; a service of input B
    // is removed through side B.
    const QString key = model::ServiceSelection[remux ? Index : 0].OutputKey;
    if (!IsServiceKey(key) || !AskRemoval(Index, key)) return;
    UpdateRemoveAll(Index);
    ShowStatus(LanguageText(108) + " ...");
}

void frmMain::cmdRemoveAllService_Click(int Index) {
    const std::uint32_t asked = model::BoxChanges;
    const QMessageBox::StandardButton answer =
        platform::MsgBox(LanguageText(106), QMessageBox::Yes | QMessageBox::No, LanguageText(99),
                         QMessageBox::Question, QMessageBox::No, this);
    if (answer != QMessageBox::Yes) return;
    // The question was about the services of the box it was asked under.
    if (SaysNothingWentToAnotherBox(model::AnotherBoxSince(asked))) return;
    if (model::IsRemultiplexer()) {
        model::RaiseWrite(model::StateServiceReset, Index, asked);
    } else {
        // The scheduler drops side B's request on a device without input B.
        model::RaiseWrite(model::StateServiceReset, 0, asked);
        model::RaiseWrite(model::StateServiceReset, 1, asked);
    }
    cmdRemoveAllService[Index]->setEnabled(false);
    ShowStatus(LanguageText(107) + " ...");
}
