#include "app/frmSplash.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "app/Utilities.h"

// Q_INIT_RESOURCE must be used outside any namespace; the pictures live in
// the static core library, whose resource initialiser the linker would drop.
static void RegisterSplashResources() { Q_INIT_RESOURCE(splash); }

namespace app {

QPixmap SplashPixmap(const QString& name) {
    static const bool registered = (RegisterSplashResources(), true);
    Q_UNUSED(registered);
    return QPixmap(QStringLiteral(":/splash/") + name);
}

QIcon SplashIcon(const QString& name) { return QIcon(SplashPixmap(name)); }

QFont DesignFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel* VersionLabel(QWidget* window, int width) {
    auto* label = new QLabel(window);
    label->setObjectName("lblVersion");
    label->setGeometry(273, 49, width, 20);
    label->setFont(DesignFont(12, true));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("color: rgb(64, 64, 64); background: transparent;");
    label->setText(GetVersionString());
    return label;
}

QWidget* OwnerOf(const QWidget* window) {
    if (QWidget* parent = window->parentWidget()) return parent->window();
    QWidget* active = QApplication::activeWindow();
    return active == window ? nullptr : active;
}

void CentreWindow(QWidget* window, const QWidget* owner) {
    QRect area;
    if (owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        const QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
        if (!screen) return;
        area = screen->geometry();
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

}  // namespace app

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(app::SplashPixmap("splash.png")) {
    setObjectName("frmSplash");
    setFixedSize(617, 517);

    lblVersion = app::VersionLabel(this, 77);

    // Invisible until fadeIn raises it, so showing it never flashes the picture.
    SetAlpha(0);
}

void frmSplash::fadeIn() {
    if (fading_) return;
    fading_ = true;
    QPointer<frmSplash> self(this);

    // A local loop driven by two timers: the steps, then the hold. Both end,
    // so start-up always gets control back, and the window being destroyed
    // meanwhile ends the loop at once.
    QEventLoop loop;
    QTimer step, hold;
    step.setTimerType(Qt::PreciseTimer);
    hold.setTimerType(Qt::PreciseTimer);
    hold.setSingleShot(true);
    int next = 10;
    connect(&step, &QTimer::timeout, this, [&] {
        if (next <= 250) {
            SetAlpha(next);
            next += 10;
            return;
        }
        step.stop();
        SetAlpha(255);
        hold.start(HoldMs);
    });
    connect(&hold, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);

    SetAlpha(0);
    step.start(StepMs);
    loop.exec();
    if (self) fading_ = false;
}

void frmSplash::SetAlpha(int alpha) {
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
    emit AlphaChanged(alpha);
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    // The fixed single border.
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSplash::showEvent(QShowEvent* event) {
    app::CentreWindow(this, nullptr);
    QWidget::showEvent(event);
}
