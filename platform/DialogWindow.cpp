#include "platform/DialogWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if CONFIGURATOR_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace platform {

namespace {

constexpr char kDialogWindowProperty[] = "configuratorDialogWindow";

#if CONFIGURATOR_HAVE_XCB

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The value of a window's property of the given type, empty when it has none.
QByteArray Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->type != type) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The name the running window manager gives itself (EWMH: the window named by
// the root's _NET_SUPPORTING_WM_CHECK carries it), empty without one.
QByteArray WindowManagerName(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) return {};
    const QByteArray check =
        Property(connection, tree->root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t)) return {};
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return Property(connection, manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
}

// Under openbox, the window type that leaves the iconify and maximise buttons
// off: a torn-off toolbar, then a dialog for whatever reads further.
void AskForFrameWithoutButtons(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow* handle = window->windowHandle();
    if (!x11 || !x11->connection() || !handle) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(handle->winId());
    if (WindowManagerName(connection, id).compare("openbox", Qt::CaseInsensitive) != 0) return;
    const xcb_atom_t types[] = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(connection);
}

#else

void AskForFrameWithoutButtons(QWidget*) {}

#endif

// Watches every window of the program for the two moments the rule needs: a
// dialog window about to be mapped, and any window minimised or restored.
class DialogWindowWatch : public QObject {
public:
    static DialogWindowWatch& Instance() {
        static auto* watch = [] {
            auto* created = new DialogWindowWatch;
            qApp->installEventFilter(created);
            return created;
        }();
        return *watch;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowStateChange) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow()) return false;
        // The show event comes before the window is mapped: the window type
        // is read by the window manager as it maps it. A showing by the
        // window system (after a minimise) maps nothing anew.
        if (event->type() == QEvent::Show) {
            if (!event->spontaneous() && IsDialogWindow(window) &&
                QGuiApplication::platformName() == QLatin1String("xcb"))
                AskForFrameWithoutButtons(window);
            return false;
        }
        // Looked at once the change is through, and once for a burst of them
        // (the window manager minimising a window and its dialog together).
        if (!checkPending_) {
            checkPending_ = true;
            QTimer::singleShot(0, this, [this] {
                checkPending_ = false;
                BringBackMinimisedDialogs();
            });
        }
        return false;
    }

private:
    static void BringBackMinimisedDialogs() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        bool othersDown = false, othersUp = false;
        for (const QWidget* window : windows) {
            if (!window->isVisible() || IsDialogWindow(window)) continue;
            (window->isMinimized() ? othersDown : othersUp) = true;
        }
        // The program went down whole: its dialogs come back with it.
        if (othersDown && !othersUp) return;
        QWidget* last = nullptr;
        for (QWidget* window : windows) {
            if (!window->isVisible() || !window->isMinimized() || !IsDialogWindow(window)) continue;
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
            last = window;
        }
        if (!last) return;
        // The operator's input goes to the dialog on top of the modal stack.
        QWidget* top = QApplication::activeModalWidget();
        (top && IsDialogWindow(top) ? top : last)->activateWindow();
    }

    bool checkPending_ = false;
};

}  // namespace

Qt::WindowFlags DialogWindowFlags(CloseButton close) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (close == CloseButton::Shown) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

void MakeDialogWindow(QWidget* window, CloseButton close) {
    if (!window) return;
    DialogWindowWatch::Instance();
    window->setWindowFlags(DialogWindowFlags(close));
    window->setProperty(kDialogWindowProperty, true);
}

bool IsDialogWindow(const QWidget* window) {
    return window && window->property(kDialogWindowProperty).toBool();
}

}  // namespace platform
