#pragma once
// Service lists as the device sends them, handed to the main window's list
// parsers as the scheduler hands them over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <functional>

#include "app/Forms.h"
#include "dialogs/frmChannel.h"
#include "main/frmMain.h"
#include "platform/KeyedTree.h"

namespace servicetreetest {

// A list reply: the header "OK " with the count, then the lines, each ended by CR LF.
inline QString List(const QStringList& lines) {
    QString reply = QString("OK %1\r\n").arg(lines.size());
    for (const QString& line : lines) reply += line + "\r\n";
    return reply;
}

// A "GETLISTTUNER" / "GETLISTCHANNEL" reply of a side through its parser.
inline int ApplyTunerList(frmMain& window, const QString& reply, int side) {
    QString buffer = reply;
    std::int16_t s = static_cast<std::int16_t>(side);
    return window.ParseListTuner(buffer, s);
}
inline int ApplyChannelList(frmMain& window, const QString& reply, int side) {
    QString buffer = reply;
    std::int16_t s = static_cast<std::int16_t>(side);
    return window.ParseListChannel(buffer, s);
}

// What the channel-number dialog showed when it came up, and what the
// operator does there.
struct ChannelAnswer {
    int lcn = 0;                      // list index chosen: 0 "-", n "CH n"
    int decrypt = -1;                 // -1 leave the buttons alone, 0 Disable, 1 Enable
    bool accept = true;               // Change, else Cancel
    std::function<void()> meanwhile;  // runs while the dialog is up

    bool shown = false;
    QString service, name, channel;
    bool decryptFrame = false;
};

// The operator's hand on the shown main window's trees and on the
// channel-number dialog they open.
class TreeOperator {
public:
    void Attach(frmMain* window) { window_ = window; }
    void Stop() { answering_.stop(); }

    // The tree lays its rows out and scrolls once the running event is over,
    // so positions are taken after that.
    QPoint At(platform::KeyedTree& tree, const QString& key) {
        EXPECT_NE(tree.Item(key), nullptr) << key.toStdString();
        QApplication::processEvents();
        tree.scrollToItem(tree.Item(key));
        QApplication::processEvents();
        return tree.visualItemRect(tree.Item(key)).center();
    }
    // Below the last node: empty space.
    QPoint Below(platform::KeyedTree& tree) {
        QApplication::processEvents();
        const QRect last = tree.visualItemRect(tree.Item(tree.Count()));
        return {last.center().x(), last.bottom() + 40};
    }
    void Click(platform::KeyedTree& tree, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(tree.viewport(), button, {}, at);
    }
    void Click(platform::KeyedTree& tree, const QString& key, Qt::MouseButton button = Qt::LeftButton) {
        Click(tree, At(tree, key), button);
    }
    // Through the window system, which makes a double click of two quick clicks.
    void DoubleClick(platform::KeyedTree& tree, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        QWindow* handle = window_->windowHandle();
        QTest::mouseDClick(handle, button, {}, handle->mapFromGlobal(tree.viewport()->mapToGlobal(at)));
    }
    void DoubleClick(platform::KeyedTree& tree, const QString& key, Qt::MouseButton button = Qt::LeftButton) {
        DoubleClick(tree, At(tree, key), button);
    }

    // Answers the channel-number dialog as soon as it is up.
    void Answer(ChannelAnswer& answer) {
        answering_.disconnect();
        answering_.setInterval(5);
        QObject::connect(&answering_, &QTimer::timeout, [this, &answer] {
            frmChannel& dialog = app::ChannelForm();
            if (!dialog.isVisible()) return;
            answering_.stop();
            answer.shown = true;
            answer.service = dialog.lblService->text();
            answer.name = dialog.lblName->text();
            answer.channel = dialog.lblChannel->text();
            answer.decryptFrame = dialog.frameDecrypt->isVisible();
            if (answer.meanwhile) answer.meanwhile();
            dialog.cmbChannel->setCurrentIndex(answer.lcn);
            if (answer.decrypt == 1) QTest::mouseClick(dialog.cmdDecryptEnable, Qt::LeftButton);
            if (answer.decrypt == 0) QTest::mouseClick(dialog.cmdDecryptDisable, Qt::LeftButton);
            QTest::mouseClick(answer.accept ? dialog.cmdChange : dialog.cmdCancel, Qt::LeftButton);
        });
        answering_.start();
    }

private:
    frmMain* window_ = nullptr;
    QTimer answering_;
};

}  // namespace servicetreetest
