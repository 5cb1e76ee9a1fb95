#pragma once
// The main window's status bar: panels side by side, each found by its key,
// each showing a text, a picture, or a picture followed by a text.
#include <QFrame>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <QVector>

namespace platform {

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    StatusPanel(const QString& key, QWidget* parent = nullptr);

    QString Key() const { return key_; }
    QString Text() const { return text_; }
    void SetText(const QString& text);
    QPixmap Picture() const { return picture_; }
    // A null picture removes it.
    void SetPicture(const QPixmap& picture);
    int Width() const { return width(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    QString text_;
    QPixmap picture_;
};

class KeyedStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit KeyedStatusBar(QWidget* parent = nullptr);

    // Adds a panel at the right end, `width` pixels wide. A spring panel is at
    // least `width` wide and takes the room the others leave. Gives nullptr,
    // adding nothing, when the key is empty or already used.
    StatusPanel* AddPanel(const QString& key, int width, const QString& text = QString(), bool spring = false);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // By key (exact comparison) or by 1-based position; nullptr when none.
    StatusPanel* Panel(const QString& key) const;
    StatusPanel* Panel(int index) const;

    // Writing to a panel that does not exist does nothing and gives false, so
    // a status text never fails the code that reports it.
    bool SetPanelText(const QString& key, const QString& text);
    QString PanelText(const QString& key) const;
    bool SetPanelPicture(const QString& key, const QPixmap& picture);

private:
    QVector<StatusPanel*> panels_;
};

}  // namespace platform
