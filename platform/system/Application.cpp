#include "Application.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace plat {
namespace {
Application::AroundInput& around() {
    static Application::AroundInput a;
    return a;
}

// While TakeOffQueuedInput runs: what it took (nested boxes count on with the outer one)
// and the event-loop level it takes at (a box's loop, begun inside, runs deeper).
struct TakingOff {
    int depth = 0;
    int starts = 0;
    int level = 0;
};
TakingOff taking;

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// The window that had the last press of a mouse button delivered and not yet its release:
// Qt's widgets hold that button down (and have the pointer) until a release reaches them.
struct HeldPress {
    QPointer<QWindow> window;
    Qt::MouseButton button = Qt::NoButton;
};
HeldPress held;
bool lettingGo = false;  // the release that lets a held press go is on its way

void noteDelivered(const QObject& receiver, const QEvent& event) {
    if (!receiver.isWindowType() || !event.spontaneous()) return;  // one note per input
    if (event.type() == QEvent::MouseButtonPress)
        held = {static_cast<QWindow*>(const_cast<QObject*>(&receiver)),
                static_cast<const QMouseEvent&>(event).button()};
    else if (event.type() == QEvent::MouseButtonRelease &&
             static_cast<const QMouseEvent&>(event).buttons() == Qt::NoButton)
        held = {};
}

// Lets go of the press the windows still hold, whatever became of its release (taken off,
// or yet to come to a window the box blocks, which drops it). Returns the buttons that
// were held down: each would have clicked, or gone on repeating, without the user.
int letGoOfHeldPress() {
    int buttons = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
            ++buttons;
    if (QWindow* window = held.window) {
        // A release far outside every control completes nothing; it reaches the control
        // that has the pointer, which lets go (a button is drawn up and stops repeating).
        const QPointF outside(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, outside,
                            window->mapToGlobal(outside), held.button, Qt::NoButton,
                            QGuiApplication::keyboardModifiers());
        lettingGo = true;
        QCoreApplication::sendEvent(window, &release);
        lettingGo = false;
    }
    held = {};
    return buttons;
}

// The timers of the commands RunAsInputLater was asked for that have not run yet, in order.
QList<QPointer<QTimer>>& runLater() {
    static QList<QPointer<QTimer>> timers;
    return timers;
}

// Takes the commands still to run later off, unrun; returns how many there were.
int takeOffRunLater() {
    int commands = 0;
    for (const QPointer<QTimer>& timer : std::as_const(runLater())) commands += timer ? 1 : 0;
    runLater().clear();
    return commands;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::SetAroundInput(AroundInput a) { around() = std::move(a); }

void Application::RunAsInputLater(QObject& context, std::function<void()> command) {
    // A timer, not a queued call: timers never run inside work under way.
    auto* timer = new QTimer(&context);
    timer->setSingleShot(true);
    runLater().append(timer);
    connect(timer, &QTimer::timeout, timer, [timer, command = std::move(command)] {
        timer->deleteLater();
        if (!runLater().removeOne(timer)) return;  // taken off by a message box
        const Deliver deliver = [&command] {
            command();
            return true;
        };
        if (around())
            around()(deliver);
        else
            deliver();
    });
    timer->start(0);
}

Application::Input Application::KindOf(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:  // the close box; a window the program closes is let be
            return event.spontaneous() ? Input::Starts : Input::None;
        case QEvent::Shortcut:  // sent by Qt from the key press it matched, never spontaneous
        case QEvent::Drop:      // sent by Qt from the drag's end; the program sends none
            return Input::Starts;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::MouseMove:
            return event.spontaneous() ? Input::Follows : Input::None;
        default:
            return Input::None;
    }
}

namespace {
int windowEventsRunning = 0;  // RunWindowEventsOnly calls under way
QElapsedTimer& sinceWindowEvents() {
    static QElapsedTimer since;
    return since;
}
}  // namespace

bool Application::RunningWindowEvents() { return windowEventsRunning > 0; }

namespace {
int repaintEveryMs = Application::kRepaintEveryMs;
}  // namespace

void Application::SetRepaintEveryMsForTest(int ms) {
    repaintEveryMs = ms < 0 ? kRepaintEveryMs : ms;
}

void Application::RunWindowEventsWhenDue() {
    if (windowEventsRunning > 0 || !QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    if (sinceWindowEvents().isValid() && sinceWindowEvents().elapsed() < repaintEveryMs) return;
    ++windowEventsRunning;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::X11ExcludeTimers);
    // Qt's glib dispatcher looks at the window system's queue again only once woken: the
    // input held back here would wait for the next event from outside.
    if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher())
        dispatcher->wakeUp();
    sinceWindowEvents().start();
    --windowEventsRunning;
}

int Application::TakeOffQueuedInput() {
    if (!QCoreApplication::instance()) return 0;
    const TakingOff outer = taking;
    taking = {outer.depth + 1, 0, loopLevel()};
    // A windowing system may hand its queue over in steps (X11 first turns its events into
    // Qt's own, then delivers those): run until a pass takes nothing more.
    for (int before = -1, pass = 0; pass < 8 && taking.starts != before; ++pass) {
        before = taking.starts;
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers, 20);
    }
    const int mine = taking.starts + letGoOfHeldPress() + takeOffRunLater();
    taking = {outer.depth, outer.starts + mine, outer.level};
    return mine;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // No source: the drag is another program's. Its type and contents are not what
            // this program dragged, and its drop would come as a message of the window
            // system's, not as input, so that it would run inside work under way.
            if (!static_cast<QDropEvent*>(event)->source()) {
                event->ignore();
                return false;
            }
            break;
        default:
            break;
    }
    const Input kind = KindOf(*event);
    if (kind == Input::None) return QApplication::notify(receiver, event);
    // Taken off: the input of the queue as it was. An event loop begun inside the take-off
    // (a box opened by what ran meanwhile) runs deeper, and its input is its own.
    if (taking.depth > 0 && !lettingGo && loopLevel() <= taking.level) {
        if (kind == Input::Starts) ++taking.starts;
        return true;
    }
    noteDelivered(*receiver, *event);
    if (kind == Input::Follows || !around()) return QApplication::notify(receiver, event);
    return around()([&] { return QApplication::notify(receiver, event); });
}

}  // namespace plat
