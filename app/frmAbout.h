#pragma once
// The about box: the program's picture, version, copyright and licence lines,
// the two credit links and a strip of credit lines scrolling upwards.
#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

namespace app {

// The strip's geometry, in pixels. A line is the font's point size plus 10
// high; the text starts one line above the bottom edge, moves up one pixel a
// step, and once every line has left the top edge starts again just below
// the bottom edge.
int AboutLineHeight(double pointSize);
int AboutScrollStart(int stripHeight, int lineHeight);
int AboutScrollNext(int top, int stripHeight, int lineHeight, int lineCount);

// The three lines of the copyright label and the credit lines of the strip,
// for a program title and the credit names and links.
QString AboutCopyrightText(const QString& title, const QString& author1, const QString& author2);
QStringList AboutScrollLines(const QString& title, const QString& version, const QString& author1,
                             const QString& author2, const QString& url1, const QString& url2);

}  // namespace app

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblURL[2] = {};
    QWidget* picScroll = nullptr;
    QPushButton* cmdClose = nullptr;

    // The strip's state: its lines, whether it moves, line height and the
    // current top of the text, in pixels.
    QStringList ScrollLines;
    bool Scrolling = false;
    int LineHeight = 0;
    int ScrollTop = 0;
    // One pixel every ScrollMs.
    int ScrollMs = 55;

    // Opens a link label's text; a label with no text opens nothing.
    std::function<void(const QString&)> OpenLink;

    void cmdClose_Click();
    void lblURL_Click(int Index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetCaptions();
    void ScrollStep();
    void PaintStrip();

    QPixmap picture_;
    QTimer scrollTimer_;
};
