#pragma once
// The language wizard: shown at start-up instead of the main window when the
// settings ask for it. The operator picks English, Italian or French, may
// tick that the wizard is not to be shown again, and goes on to the main
// window (Apply) or leaves the program (Exit, or closing the window).
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolButton;

class frmLanguage : public QWidget {
    Q_OBJECT
public:
    explicit frmLanguage(QWidget* parent = nullptr);

    QGroupBox* frameLanguage = nullptr;
    QPushButton* optLanguage[3] = {};  // English, Italian, French
    QCheckBox* chkNotrequest = nullptr;
    QToolButton* cmdApply = nullptr;  // picture above the caption
    QToolButton* cmdExit = nullptr;

    // Shows the main window after Apply; start-up sets it.
    std::function<void()> OnApply;

    void optLanguage_Click(int Index);
    void cmdApply_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetCaptions();

    QButtonGroup* languages_ = nullptr;
};
