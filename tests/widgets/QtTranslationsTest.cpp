// Qt's own texts follow the language chosen in the Language menu: the
// standard buttons of a message box and the labels and buttons of the Load
// and Save file dialogs (Qt's own dialog, not the desktop's).
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/Forms.h"
#include "common/StartedProgramTest.h"
#include "main/frmMain.h"
#include "model/Settings.h"
#include "platform/QtTranslations.h"

namespace {

class QtTranslationsTest : public testsupport::StartedProgramTest {};

QString CancelButtonText() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::No);
    return box.button(QMessageBox::Cancel)->text() + " / " + box.button(QMessageBox::No)->text();
}

// The caption of the folder field of Qt's own file dialog ("Look in:").
QString FileDialogLookIn() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return label ? label->text() : QStringLiteral("<no look-in label>");
}

}  // namespace

TEST_F(QtTranslationsTest, TheLanguageMenuTranslatesQtsOwnDialogs) {
    if (!platform::QtTranslationsInstalled("ita") || !platform::QtTranslationsInstalled("fra"))
        GTEST_SKIP() << "Qt's translations are not installed (Debian's qt6-translations-l10n)";
    frmMain& window = app::MainForm();
    struct Case {
        int item;
        const char* language;
        const char* buttons;
        const char* lookIn;
    } cases[] = {
        {1, "ita", "Annulla / &No", "Cerca in:"},
        {2, "fra", "Annuler / &Non", "Voir dans :"},
        {0, "eng", "Cancel / &No", "Look in:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        window.cmdLanguage[c.item]->trigger();
        ASSERT_EQ(model::LanguageCode, c.language);
        EXPECT_EQ(CancelButtonText().toStdString(), c.buttons);
        EXPECT_EQ(FileDialogLookIn().toStdString(), c.lookIn);
    }
}
