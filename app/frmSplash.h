#pragma once
// The splash window: the program's picture and version, faded in at start-up
// and left on screen while the windows load and the serial ports are probed.
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;

    // Pause between two opacity steps, and how long the splash stays fully
    // opaque before fadeIn returns; tests shorten the hold.
    int StepMs = 6;
    int HoldMs = 2000;

    // Raises the window from invisible to opaque in steps of 10 (0 to 250,
    // then 255) and holds it. Returns when the hold is over; timers and
    // other events of the program keep running meanwhile.
    void fadeIn();

    int Alpha() const { return alpha_; }

signals:
    void AlphaChanged(int alpha);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetAlpha(int alpha);

    QPixmap picture_;
    int alpha_ = 0;
    bool fading_ = false;
};

namespace app {

// The pictures of the splash, the about box and the language wizard,
// compiled in from resources/splash.qrc ("splash.png", "lang-ita.png" ...).
QPixmap SplashPixmap(const QString& name);
QIcon SplashIcon(const QString& name);

// Tahoma at a point size: the font these windows were laid out with.
QFont DesignFont(double pointSize, bool bold = false);

// The version label over the picture's badge, as wide as the window wants it.
QLabel* VersionLabel(QWidget* window, int width);

// The window a dialog belongs to: its parent, else the program's active
// window (the main window when it opens the about box), else none.
QWidget* OwnerOf(const QWidget* window);

// Puts a window in the middle of its owner, or of the screen without one.
void CentreWindow(QWidget* window, const QWidget* owner);

}  // namespace app
