#pragma once
#include <QApplication>
#include <functional>

// Stand-in for the forms runtime's application object as the one that delivers the user's
// input. It holds the one list of what counts as the user's input, runs the delivery of
// each input that starts something inside a step the program registers (so that the
// program knows what runs as a command of its user's, while it runs), lets work under way
// repaint the windows with every input held, and takes the input still queued off the
// queue, unrun, when the program asks.
namespace plat {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // What an event is to the user. Starts: a press, a double-click, a key, a turn of the
    // wheel, a shortcut, a context menu, a drop or the close box. Follows: what goes on with
    // input started before, a release of a mouse button or a key (the release that
    // completes a click belongs to its press) or a move of the mouse. None: anything else,
    // also a close the program asks for itself.
    enum class Input { None, Starts, Follows };
    static Input KindOf(const QEvent& event);

    // Wraps the delivery of each input that starts something: calls deliver once and
    // returns its result. None registered: the input is delivered as it is.
    using Deliver = std::function<bool()>;
    using AroundInput = std::function<bool(const Deliver& deliver)>;
    static void SetAroundInput(AroundInput around);

    // Runs command from the event loop once the input under way has been handled, as input
    // of the user's of its own (inside the step around input), while context lives. A drop
    // asks for its command so: the window system's drag is over before a window opens.
    // Like input, it waits while work runs, and a message box that comes first takes it
    // off unrun (TakeOffQueuedInput counts it).
    static void RunAsInputLater(QObject& context, std::function<void()> command);

    // The one step of work under way (a wait, a load, a backup) that lets the windows
    // repaint: when kRepaintEveryMs have passed since it last did, the windows repaint and
    // answer the window manager, and nothing else runs. The user's input waits in the queue,
    // and so do the program's timers; both run once the work has ended, in the order made.
    // Called at each step of long work and of every wait for another program (the database,
    // a named lock), so that the windows stay responsive all through it. Nothing inside a
    // repaint (work a repaint started), outside the application's thread, or without an
    // application.
    static constexpr int kRepaintEveryMs = 20;
    static void RunWindowEventsWhenDue();
    // Only tests call this: another spacing of the repaints (0: at every step), so that what
    // a test sends during work arrives at the step it means; below 0 goes back to
    // kRepaintEveryMs.
    static void SetRepaintEveryMsForTest(int ms);
    // True while the windows repaint: what a repaint would start meanwhile (a read of the
    // database) runs inside the work, and is refused.
    static bool RunningWindowEvents();

    // Takes every input of the user's still queued off the queue, unrun (a command asked for
    // by RunAsInputLater too), and lets nothing
    // else run meanwhile but the window's own events (no timer, no input): the step before
    // a message box, whose own loop would run them. A window that opens meanwhile with an
    // event loop of its own (a message box) gets its input: only the queue as it was is
    // taken. A press still held is let go, so that nothing it holds down (a button that
    // repeats, a scroll bar's arrow) goes on behind the box. Returns how many of the
    // inputs taken would have started something, each button held down counted as one.
    static int TakeOffQueuedInput();

    // Drags from another program's windows are refused everywhere (the pointer shows that
    // they cannot be dropped): the program takes drops from its own windows only.
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plat
