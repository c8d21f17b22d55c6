#include <gtest/gtest.h>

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

// A command asked for later (a drop's) runs once the input under way has been handled, as
// input of the user's of its own, never inside work that repaints; a message box that comes
// first takes it off unrun and counts it; one whose window is gone never runs.
TEST(InputRule, ACommandAskedForLaterRunsAsInputAfterWorkUnlessABoxTakesItOff) {
    int delivering = 0;  // the step around input, under way
    plat::Application::SetAroundInput([&](const plat::Application::Deliver& deliver) {
        ++delivering;
        const bool done = deliver();
        --delivering;
        return done;
    });
    QWidget window;
    QStringList ran;
    const auto note = [&](const QString& what) {
        return [&ran, &delivering, what] { ran << what + (delivering > 0 ? " as input" : ""); };
    };
    plat::Application::RunAsInputLater(window, note("asked"));
    QTest::qSleep(plat::Application::kRepaintEveryMs + 5);  // a repaint is due
    plat::Application::RunWindowEventsWhenDue();
    EXPECT_TRUE(ran.isEmpty()) << "ran inside work";
    QTest::qWait(20);
    EXPECT_EQ(ran, QStringList{"asked as input"});

    plat::Application::RunAsInputLater(window, note("before a box"));
    EXPECT_EQ(plat::Application::TakeOffQueuedInput(), 1);
    {
        QObject gone;
        plat::Application::RunAsInputLater(gone, note("of a window gone"));
    }
    QTest::qWait(20);
    EXPECT_EQ(ran, QStringList{"asked as input"});
    plat::Application::SetAroundInput(nullptr);
}
