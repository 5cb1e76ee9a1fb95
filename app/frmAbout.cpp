#include "app/frmAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "app/LanguageTexts.h"
#include "app/Utilities.h"
#include "app/frmSplash.h"
#include "model/Settings.h"
#include "platform/DialogWindow.h"

namespace app {

int AboutLineHeight(double pointSize) { return int(std::lround(pointSize + 10)); }

int AboutScrollStart(int stripHeight, int lineHeight) { return stripHeight - lineHeight; }

int AboutScrollNext(int top, int stripHeight, int lineHeight, int lineCount) {
    --top;
    if (top <= -(lineHeight * lineCount)) top = stripHeight;
    return top;
}

namespace {

// "A", or "A & B" when there is a second name; "" when there is none.
QString CreditNames(const QString& author1, const QString& author2) {
    if (author2.isEmpty()) return author1;
    if (author1.isEmpty()) return author2;
    return author1 + " & " + author2;
}

QString WithNames(QString text, const QString& joiner, const QString& names) {
    if (!names.isEmpty()) text += joiner + names;
    return text;
}

}  // namespace

QString AboutCopyrightText(const QString& title, const QString& author1, const QString& author2) {
    return QStringList{
        WithNames(title + " - Copyright (C) 2006-2024", " ", CreditNames(author1, author2)),
        title + " is provided as it is, without warranty of any kind.",
        "It may be copied and passed on freely, unchanged and together with this notice.",
    }
        .join('\n');
}

QStringList AboutScrollLines(const QString& title, const QString& version, const QString& author1,
                             const QString& author2, const QString& url1, const QString& url2) {
    QStringList lines{QString(),
                      WithNames(title + " version " + version, " by ", CreditNames(author1, author2))};
    if (!url1.isEmpty()) lines << url1;
    if (!url2.isEmpty()) lines << url2;
    return lines;
}

}  // namespace app

namespace {

QLabel* LinkLabel(QWidget* parent, const char* name, const QRect& place, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    QFont font = app::DesignFont(8.25);
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet("color: rgb(0, 0, 255);");
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void OpenWithShell(const QString& target) {
    app::ShellOpenDocument(target, QString(), app::SW_SHOWMAXIMIZED, model::DataFolder);
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent), OpenLink(OpenWithShell) {
    setObjectName("frmAbout");
    // A title bar and no button on it: Close is the box's own.
    platform::MakeDialogWindow(this, platform::CloseButton::None);
    setFixedSize(617, 658);
    setFont(app::DesignFont(8.25));
    // The same picture as the splash, whether or not the splash is shown.
    picture_ = app::SplashPixmap("splash.png");

    lblVersion = app::VersionLabel(this, 82);

    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName("lblCopyright");
    lblCopyright->setGeometry(14, 525, 589, 44);
    lblCopyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCopyright->setText(app::AboutCopyrightText(model::AppTitle, model::Author1, model::Author2));

    lblURL[0] = LinkLabel(this, "lblURL0", QRect(14, 567, 316, 17), Qt::AlignLeft);
    lblURL[1] = LinkLabel(this, "lblURL1", QRect(329, 567, 274, 17), Qt::AlignRight);
    lblURL[0]->setText(model::AuthorUrl1);
    lblURL[1]->setText(model::AuthorUrl2);
    for (QLabel* label : lblURL) label->installEventFilter(this);

    picScroll = new QWidget(this);
    picScroll->setObjectName("picScroll");
    picScroll->setGeometry(14, 588, 313, 61);
    picScroll->setFont(app::DesignFont(8.25));
    picScroll->installEventFilter(this);

    cmdClose = new QPushButton(this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setGeometry(455, 602, 153, 46);
    cmdClose->setIcon(app::SplashIcon("close.png"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &frmAbout::cmdClose_Click);

    ScrollLines = app::AboutScrollLines(model::AppTitle, app::GetVersionString(), model::Author1,
                                        model::Author2, model::AuthorUrl1, model::AuthorUrl2);
    LineHeight = app::AboutLineHeight(picScroll->font().pointSizeF());
    ScrollTop = app::AboutScrollStart(picScroll->height(), LineHeight);

    scrollTimer_.setTimerType(Qt::PreciseTimer);
    connect(&scrollTimer_, &QTimer::timeout, this, &frmAbout::ScrollStep);
    SetCaptions();
}

void frmAbout::SetCaptions() {
    setWindowTitle(app::GetLanguageString(model::LanguageCode, 163) + " " + model::AppTitle);
    cmdClose->setText(app::GetLanguageString(model::LanguageCode, 95));
}

void frmAbout::cmdClose_Click() {
    Scrolling = false;
    scrollTimer_.stop();
    done(QDialog::Accepted);
}

void frmAbout::lblURL_Click(int Index) {
    if (Index < 0 || Index > 1) return;
    const QString target = lblURL[Index]->text();
    // An empty label would open the data folder itself: nothing to open.
    if (target.isEmpty() || !OpenLink) return;
    OpenLink(target);
}

// Every activation starts the strip again from its first position; the
// language may have changed since the last one. A window system merely
// re-showing the window (a desktop switch) is no activation.
void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    app::CentreWindow(this, app::OwnerOf(this));
    SetCaptions();
    ScrollTop = app::AboutScrollStart(picScroll->height(), LineHeight);
    Scrolling = true;
    picScroll->update();
    scrollTimer_.start(ScrollMs);
}

// Hidden by Close, or by the program. The window system hiding it for a
// while (a minimise) is no hiding: the strip goes on where it was.
void frmAbout::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        Scrolling = false;
        scrollTimer_.stop();
    }
    QDialog::hideEvent(event);
}

// Closing the window by the system (there is no close button) does what
// Close does, so the box is hidden and stays loaded.
void frmAbout::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdClose_Click();
}

// Only Close (or Enter, its default key) leaves the box; Escape does nothing.
void frmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void frmAbout::ScrollStep() {
    if (!Scrolling) return;
    ScrollTop = app::AboutScrollNext(ScrollTop, picScroll->height(), LineHeight, int(ScrollLines.size()));
    picScroll->update();
}

void frmAbout::PaintStrip() {
    QPainter painter(picScroll);
    painter.fillRect(picScroll->rect(), palette().color(QPalette::Window));
    painter.setFont(picScroll->font());
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < ScrollLines.size(); ++i)
        painter.drawText(QRect(0, ScrollTop + LineHeight * i, picScroll->width(), LineHeight),
                         Qt::AlignLeft | Qt::AlignTop, ScrollLines[i]);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picScroll && event->type() == QEvent::Paint) {
        PaintStrip();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 2; ++i)
            if (watched == lblURL[i] && mouse->button() == Qt::LeftButton &&
                lblURL[i]->rect().contains(mouse->position().toPoint())) {
                lblURL_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
