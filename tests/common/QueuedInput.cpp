/*
 * Turns test actions into input that waits in Qt's window system queue, as real user input does,
 * instead of sending events straight to widgets. Each helper finds the top-level QWindow of the
 * widget it is given and hands QWindowSystemInterface a mouse, key, wheel or close event for it.
 * Pointer events land on the target's centre, given in window coordinates. Nothing is delivered
 * until the event loop runs; RunAll drains the queue, and Waiting tells whether anything is left
 * in it.
 */
#include "QueuedInput.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {
// Mouse and keys say so; wheel and close are queued so by default.
using Async = QWindowSystemInterface::AsynchronousDelivery;

QWindow* windowOf(QWidget& target) { return target.window()->windowHandle(); }
// The centre of the target, mapped into its top-level window, because the window system interface
// takes window-local positions.
QPointF local(QWidget& target) {
    return target.mapTo(target.window(), QPointF(target.rect().center()));
}
// The changed button is always the left one, and `held` gives the buttons down after the event:
// LeftButton for a press, NoButton for a release.
void mouse(QWidget& target, Qt::MouseButtons held, QEvent::Type type) {
    const QPointF at = local(target);
    QWindowSystemInterface::handleMouseEvent<Async>(windowOf(target), at,
                                                    target.window()->mapToGlobal(at), held,
                                                    Qt::LeftButton, type);
}
}  // namespace

namespace QueuedInput {
void Press(QWidget& target) { mouse(target, Qt::LeftButton, QEvent::MouseButtonPress); }
void Release(QWidget& target) { mouse(target, Qt::NoButton, QEvent::MouseButtonRelease); }
void Click(QWidget& target) {
    Press(target);
    Release(target);
}
void Key(QWidget& window, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<Async>(windowOf(window), type, key, modifiers,
                                                      text);
}
// Maps each letter to its key by its offset from 'a'; for "Cb", 'C' lowers to 'c', 2 past 'a', so
// Key_C with text "C", then Key_B with "b".
void Type(QWidget& window, const QString& text) {
    for (const QChar c : text)
        Key(window, static_cast<Qt::Key>(Qt::Key_A + (c.toLower().unicode() - 'a')), c);
}
// One notch is 120 in angle delta, so steps = 3 queues (0, 360) and steps = -1 queues (0, -120).
void Wheel(QWidget& target, int steps) {
    const QPointF at = local(target);
    QWindowSystemInterface::handleWheelEvent(windowOf(target), at,
                                                    target.window()->mapToGlobal(at), QPoint(),
                                                    QPoint(0, 120 * steps));
}
// The local position is the global point less the window's origin: global (500, 300) on a window
// at (100, 50) gives (400, 250).
void MouseAt(QWindow& window, const QPoint& global, QEvent::Type type, Qt::MouseButtons held) {
    QWindowSystemInterface::handleMouseEvent<Async>(&window, QPointF(global - window.position()),
                                                    QPointF(global), held, Qt::LeftButton, type);
}
void CloseBox(QWidget& window) { QWindowSystemInterface::handleCloseEvent(windowOf(window)); }
bool Waiting() { return QWindowSystemInterface::windowSystemEventsQueued() > 0; }
void RunAll() {
    // One pass may run only the posted events, the window system's queue being a source of
    // lower priority.
    for (int pass = 0; pass < 50 && Waiting(); ++pass) QCoreApplication::processEvents();
    // One more pass after the queue is empty runs what the last delivered input posted.
    QCoreApplication::processEvents();
}
}  // namespace QueuedInput
