#include "app/frmLanguage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "app/LanguageTexts.h"
#include "app/StartUp.h"
#include "app/frmSplash.h"
#include "model/Settings.h"
#include "platform/DialogWindow.h"
#include "platform/QtTranslations.h"

namespace {

constexpr const char* Codes[3] = {"eng", "ita", "fra"};
constexpr const char* Pictures[3] = {"lang-eng.png", "lang-ita.png", "lang-fra.png"};

int IndexOfLanguage(const QString& code) {
    for (int i = 0; i < 3; ++i)
        if (code == QLatin1String(Codes[i])) return i;
    return -1;
}

QToolButton* PictureButton(QWidget* parent, const char* name, const QRect& place, const char* picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(app::DesignFont(9));
    button->setIcon(app::SplashIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

}  // namespace

frmLanguage::frmLanguage(QWidget* parent) : QWidget(parent) {
    setObjectName("frmLanguage");
    // Its close button leaves the program, as Exit does.
    platform::MakeDialogWindow(this, platform::CloseButton::Shown);
    setFixedSize(317, 220);
    setFont(app::DesignFont(8.25));
    QIcon icon = app::SplashIcon("language.png");
    icon.addPixmap(app::SplashPixmap("language-16.png"));
    setWindowIcon(icon);

    frameLanguage = new QGroupBox(this);
    frameLanguage->setObjectName("frameLanguage");
    frameLanguage->setGeometry(14, 14, 295, 113);
    frameLanguage->setStyleSheet("QGroupBox { color: rgb(0, 0, 255); }");

    languages_ = new QButtonGroup(this);
    languages_->setExclusive(true);
    const int lefts[3] = {14, 108, 203};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QPushButton(frameLanguage);
        option->setObjectName(QString("optLanguage%1").arg(i));
        option->setGeometry(lefts[i], 21, 78, 78);
        option->setCheckable(true);
        option->setIcon(app::SplashIcon(Pictures[i]));
        option->setIconSize(QSize(64, 64));
        languages_->addButton(option, i);
        optLanguage[i] = option;
    }
    connect(languages_, &QButtonGroup::idClicked, this, &frmLanguage::optLanguage_Click);

    chkNotrequest = new QCheckBox(this);
    chkNotrequest->setObjectName("chkNotrequest");
    chkNotrequest->setGeometry(21, 140, 288, 15);

    cmdApply = PictureButton(this, "cmdApply", QRect(77, 168, 71, 43), "apply.png");
    cmdExit = PictureButton(this, "cmdExit", QRect(175, 168, 71, 43), "exit.png");
    connect(cmdApply, &QToolButton::clicked, this, &frmLanguage::cmdApply_Click);
    connect(cmdExit, &QToolButton::clicked, this, &frmLanguage::cmdExit_Click);

    SetCaptions();
}

void frmLanguage::SetCaptions() {
    const QString& code = model::LanguageCode;
    setWindowTitle(app::GetLanguageString(code, 1));
    frameLanguage->setTitle(app::GetLanguageString(code, 1));
    chkNotrequest->setText(app::GetLanguageString(code, 247));
    cmdApply->setText(app::GetLanguageString(code, 75));
    cmdExit->setText(app::GetLanguageString(code, 76));
}

// The operator's pick takes effect at once: the language of the whole
// program and the wizard's own captions. A tick already set in the check box
// stays as the operator left it.
void frmLanguage::optLanguage_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    optLanguage[Index]->setChecked(true);
    model::LanguageCode = QLatin1String(Codes[Index]);
    platform::UseQtTranslations(model::LanguageCode);
    SetCaptions();
}

void frmLanguage::cmdApply_Click() {
    model::ShowLanguageWizard = chkNotrequest->isChecked() ? 0 : 1;
    hide();
    if (OnApply) OnApply();
}

// Leaving the wizard leaves the program; the shutdown writes the settings,
// the language just picked included.
void frmLanguage::cmdExit_Click() { app::SaveSettingsAndQuit(); }

void frmLanguage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    app::CentreWindow(this, app::OwnerOf(this));
    // Activation selects the current language and shows the stored setting.
    const int index = IndexOfLanguage(model::LanguageCode);
    if (index >= 0)
        optLanguage_Click(index);
    else
        SetCaptions();
    chkNotrequest->setChecked(model::ShowLanguageWizard == 0);
}

// Closing the wizard leaves the program, as Exit does. When the shutdown
// itself closes the wizard, the second call only ends the program.
void frmLanguage::closeEvent(QCloseEvent* event) {
    event->accept();
    app::SaveSettingsAndQuit();
}
