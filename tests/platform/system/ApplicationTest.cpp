#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include "Application.h"
#include "MsgBox.h"
#include "QueuedInput.h"
#include "TestSupport.h"

// A message box that what runs during the take-off opens (a queued call, as a window's
// first activation may be) is answered with its key, while the click queued before it is
// taken off all the same.
TEST(InputRule, ABoxOpenedWhileQueuedInputIsTakenOffIsAnsweredByItsKey) {
    QWidget window;
    auto* button = new QPushButton("Go", &window);
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicked; });
    window.show();
    QCoreApplication::processEvents();
    QueuedInput::Click(*button);
    int answer = 0;
    const auto later = [&window](std::function<void()> call) {
        QMetaObject::invokeMethod(&window, std::move(call), Qt::QueuedConnection);
    };
    // Opened at the take-off's second pass, once the click is taken.
    later([&] { later([&] { answer = plat::MsgBox("Go on?", plat::vbOKCancel, "Confirm"); }); });
    bool pressed = false;
    QTimer user;  // presses Return once the box is up, as the user would
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (!std::exchange(pressed, true)) QueuedInput::Key(*box, Qt::Key_Return);
    });
    user.start(50);
    // A box that its key does not answer would never close: the test ends there.
    std::promise<void> answered;
    std::thread watchdog([done = answered.get_future()] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
        std::fprintf(stderr, "The box opened during the take-off was never answered\n");
        std::_Exit(1);
    });
    EXPECT_EQ(plat::Application::TakeOffQueuedInput(), 1);
    answered.set_value();
    watchdog.join();
    EXPECT_EQ(answer, int(plat::vbOK));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked, 0);
}

namespace {
constexpr const char* kTaskType = "application/x-rostima-task";

// A window that takes drops of a task and notes, for each, whether work was under way and
// whether it ran as a command of the user's.
struct DropTarget : QWidget {
    bool working = false;
    int commands = 0;  // inputs delivered as commands, under way
    QStringList drops;
    DropTarget() { setAcceptDrops(true); }
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override {
        if (!e->mimeData()->hasFormat(kTaskType)) return;
        e->acceptProposedAction();
        drops << QString("%1%2").arg(working ? "during work" : "after work",
                                     commands > 0 ? " as a command" : "");
    }
};

// Another program dragging a task onto a window: the X11 drag messages, sent as that
// program's own connection sends them.
struct OtherProgram {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t source = xcb_generate_id(c);
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(r);
        return a;
    }
    OtherProgram() {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, source, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    }
    ~OtherProgram() { xcb_disconnect(c); }
    void send(xcb_window_t target, const char* type, std::array<uint32_t, 4> data) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = target;
        m.type = atom(type);
        m.data.data32[0] = source;
        for (size_t i = 0; i < data.size(); ++i) m.data.data32[i + 1] = data[i];
        xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char*>(&m));
    }
    // Enters the window, moves to a point of it (screen pixels) and lets go there.
    void dropOn(xcb_window_t target, QPoint at) {
        send(target, "XdndEnter", {5u << 24, atom(kTaskType), 0, 0});
        send(target, "XdndPosition",
             {0, uint32_t(at.x()) << 16 | uint32_t(at.y()), XCB_CURRENT_TIME,
              atom("XdndActionCopy")});
        send(target, "XdndDrop", {0, XCB_CURRENT_TIME, 0, 0});
        xcb_flush(c);
    }
};
}  // namespace

// Runs on an X11 display: another program drops a task on the window while work repaints
// it, for half a second.
ROSTIMA_CHILD(drop_during_work) {
    DropTarget target;
    plat::Application::SetAroundInput([&](const plat::Application::Deliver& deliver) {
        ++target.commands;
        const bool done = deliver();
        --target.commands;
        return done;
    });
    target.resize(200, 200);
    target.show();
    if (!QTest::qWaitForWindowExposed(&target)) return 2;
    OtherProgram other;
    target.working = true;
    other.dropOn(xcb_window_t(target.winId()), target.mapToGlobal(QPoint(100, 100)));
    QElapsedTimer work;
    work.start();
    while (work.elapsed() < 500) {
        plat::Application::RunWindowEventsOnly();
        QTest::qSleep(10);
    }
    target.working = false;
    for (QElapsedTimer after; !after.isValid() || after.elapsed() < 3000;) {
        if (!after.isValid()) after.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!target.drops.isEmpty()) break;
    }
    ChildSay(target.drops.join(", "));
    return 0;
}

// A task dragged from another program's window and dropped while work repaints the window
// waits, as a click would: it runs once the work has ended, as a command of the user's.
TEST(InputRule, ADropFromAnotherProgramDuringWorkRunsOnceTheWorkHasEndedAsACommand) {
    QProcess display;  // an X11 display of the test's own
    display.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    if (!display.waitForStarted(5000)) GTEST_SKIP() << "no Xvfb to run an X11 display";
    ASSERT_TRUE(display.waitForReadyRead(10000));
    const QByteArray number = display.readLine().trimmed();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), was = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":" + number);
    TempProgramFolder folder;
    ChildProcess child(folder, "drop_during_work");
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DISPLAY", was);
    EXPECT_EQ(child.readLine().toStdString(), "after work as a command");
    EXPECT_EQ(child.finish(), 0);
    display.terminate();
    display.waitForFinished(5000);
}
