#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "ClsMutex.h"
#include "Nudgel.h"
#include "Plexaro.h"
#include "QueuedInput.h"
#include "UserSlots.h"
#include "booking/DlgApptFixture.h"

// Holds the named lock args[0] until told.
ROSTIMA_CHILD(named_lock_holder) {
    ClsMutex lock;
    if (!lock.GetMutex(args[0], true, 0)) return 1;
    ChildSay("held");
    ChildHear();
    return 0;
}

// Compacts the database args[0] as another program would: closes its gate, keeps it closed
// args[1] ms, then opens it again; ends when told.
ROSTIMA_CHILD(compaction) {
    plat::UserSlots gate;
    if (!gate.CloseGate(args[0])) return 1;
    ChildSay("closed");
    QThread::msleep(args[1].toULong());
    gate.OpenGate();
    ChildHear();
    return 0;
}

namespace {
using Waits = DlgApptTest;

// Another program holding what the program waits for: the database file or a named lock.
struct Holder {
    virtual ~Holder() = default;
};
struct DatabaseHolder : Holder {
    explicit DatabaseHolder(const TempProgramFolder& folder)
        : held(folder, folder.file("Rostima.mdb")) {}
    HeldDatabase held;
};
struct LockHolder : Holder {
    LockHolder(const TempProgramFolder& folder, const QString& name)
        : child(folder, "named_lock_holder", {name}) {
        EXPECT_EQ(child.readLine(), "held");
    }
    ~LockHolder() override { child.say("release"); }
    ChildProcess child;
};

// A window that asks to be painted again as soon as it was: its paints are the times the
// windows repainted.
class Probe : public QWidget {
public:
    Probe() {
        resize(120, 60);
        show();
        QCoreApplication::processEvents();
        clock.start();
    }
    QElapsedTimer clock;
    // When each repaint began and ended (ms on clock): the time between the end of one and
    // the beginning of the next is the time the windows waited.
    std::vector<std::pair<qint64, qint64>> paints;
    std::function<void()> whilePainting;  // what a repaint does besides

protected:
    void paintEvent(QPaintEvent*) override {
        const qint64 began = clock.elapsed();
        if (whilePainting) whilePainting();
        paints.emplace_back(began, clock.elapsed());
        // Painted again at the next chance the windows have: the request now, not after
        // the paint has ended.
        update();
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
    }
};

// The longest time the windows were not repainted from `from` to `to` (ms on the probe's
// clock).
qint64 longestGap(const std::vector<std::pair<qint64, qint64>>& paints, qint64 from, qint64 to) {
    qint64 last = from, longest = 0;
    for (const auto& [began, ended] : paints) {
        if (began < from || began > to) continue;
        longest = std::max(longest, began - last);
        last = ended;
    }
    return std::max(longest, to - last);
}
}  // namespace

// The user steps the day while another program holds the database, or the named lock of
// the program's statements: the wait lasts its 1.5 s, and all through it the windows
// repaint every few tens of milliseconds, the chart with them, while a click and a timer made
// meanwhile wait until the wait has told its failure (the click is taken off by the
// message). A repaint that asks the database itself is refused at once, logged, and does
// not cut the wait short.
TEST_F(Waits, TheWindowsRepaintThroughEveryWaitWithInputAndTimersHeld) {
    const QString refused = "Asked for while the windows repaint";
    const struct {
        const char* what;
        std::function<std::unique_ptr<Holder>()> hold;
        bool repaintAsks;  // a repaint asks the database
    } cases[] = {
        {"the database held", [&] { return std::make_unique<DatabaseHolder>(folder); }, false},
        {"the named lock held",
         [&] { return std::make_unique<LockHolder>(folder, folder.exeName() + "_SQL"); }, false},
        {"the database held, a repaint asking it",
         [&] { return std::make_unique<DatabaseHolder>(folder); }, true},
    };
    ClsDAO& dao = SharedObjects::DAO();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype refusedBefore = folder.logText().count(refused);
        Probe probe;
        QPushButton button("Go", &probe);
        button.show();
        int clicked = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicked; });
        int chartPaints = 0;
        qint64 askedMs = -1;
        bool askRefused = false;
        probe.whilePainting = [&] {
            dlg->Sched->viewport()->repaint();
            ++chartPaints;
            if (c.repaintAsks && askedMs < 0) {
                QElapsedTimer asked;
                asked.start();
                askRefused = dao.SqlQuery("select count(*) from tblGroups") == nullptr;
                askedMs = asked.elapsed();
            }
        };
        bool timerRan = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] { timerRan = true; });

        const std::unique_ptr<Holder> holder = c.hold();
        dao.setBusyWaitMs(1500);
        dao.WaitAgain();
        QStringList told;
        qint64 toldAt = -1;
        plat::SetMsgBoxHook([&](const QString& text, int, const QString&) {
            toldAt = probe.clock.elapsed();
            told << QString("%1 clicked=%2 timer=%3")
                        .arg(text.section("\r\n", 0, 0))
                        .arg(clicked)
                        .arg(timerRan);
            return int(plat::vbOK);
        });
        QueuedInput::Click(button);
        timer.start(0);
        chartPaints = 0;
        const qint64 began = probe.clock.elapsed();
        {
            const ModMain::UserCommand command;
            dlg->SpinDate_Click(1);
        }
        EXPECT_EQ(told, QStringList{"Unable to show the date chosen! clicked=0 timer=0"});
        // Its whole wait, all through which the windows repaint (what follows the wait, the
        // log lines that tell of it among them, is work of its own).
        EXPECT_GE(toldAt - began, 1400);
        // The wait's steps are 20 ms; a machine busy with other work may hold one back now
        // and then, but never for long.
        EXPECT_LE(longestGap(probe.paints, began, began + 1400), 200);
        EXPECT_GE(std::count_if(
                      probe.paints.begin(), probe.paints.end(),
                      [&](const auto& p) { return p.first >= began && p.first <= began + 1400; }),
                  1400 / 50);

        EXPECT_GE(chartPaints, 10);
        if (c.repaintAsks) {
            EXPECT_TRUE(askRefused);
            EXPECT_LT(askedMs, 50);
        }
        EXPECT_EQ(folder.logText().count(refused) - refusedBefore, c.repaintAsks ? 1 : 0);
        probe.whilePainting = nullptr;
        QCoreApplication::processEvents();
        EXPECT_TRUE(timerRan);
        EXPECT_EQ(clicked, 0);  // taken off by the message
        EXPECT_EQ(dlg->CurrentDate(), kDay);
        plat::SetMsgBoxHook(nullptr);
    }
    dao.setBusyWaitMs(ClsDAO::kBusyWaitMs);
}

// The tick finds the database held (or, after a change, the named lock of the statements)
// while the user clicks the day's arrow: the tick waits about a second, says nothing, and
// the click runs after it as a command with the whole wait of its own, which it tells.
TEST_F(Waits, TheTickWaitsBrieflySoThatACommandQueuedBehindItWaitsOnlyItsOwnWait) {
    const struct {
        const char* what;
        std::function<std::unique_ptr<Holder>()> hold;
    } cases[] = {
        {"the database held", [&] { return std::make_unique<DatabaseHolder>(folder); }},
        {"the named lock held after a change",
         [&] {
             booking(1, 600, 660);  // the tick reads again
             return std::make_unique<LockHolder>(folder, folder.exeName() + "_SQL");
         }},
    };
    ClsDAO& dao = SharedObjects::DAO();
    auto* forward = dlg->SpinDate->findChild<QWidget*>("forward");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Holder> holder = c.hold();
        dao.setBusyWaitMs(3000);
        dao.WaitAgain();
        messages.clear();
        QueuedInput::Click(*forward);
        QElapsedTimer clock;
        clock.start();
        dlg->Timer1_Timer();
        const qint64 tick = clock.elapsed();
        EXPECT_GE(tick, ClsDAO::kUnattendedWaitMs - 100);
        EXPECT_LE(tick, ClsDAO::kUnattendedWaitMs + 400);
        EXPECT_TRUE(messages.isEmpty());
        clock.start();
        QueuedInput::RunAll();
        EXPECT_GE(clock.elapsed(), 2900);  // the click's own wait
        EXPECT_EQ(messages.value(0).section("\r\n", 0, 0),
                  "Warning!: Unable to show the date chosen!");
        EXPECT_EQ(dlg->CurrentDate(), kDay);
    }
    dao.setBusyWaitMs(ClsDAO::kBusyWaitMs);
}

// A database opened while another program compacts it is opened once the compaction has
// ended; the windows repaint meanwhile.
TEST_F(Waits, TheWindowsRepaintWhileAnOpenWaitsForACompactionOfAnotherProgram) {
    ChildProcess compaction(folder, "compaction", {folder.file("Rostima.mdb"), "1500"});
    ASSERT_EQ(compaction.readLine(), "closed");
    Probe probe;
    const qint64 began = probe.clock.elapsed();
    ClsDAO other;
    EXPECT_EQ(other.DbOpen(folder.file("Rostima.mdb")), 0);
    EXPECT_GE(probe.clock.elapsed() - began, 1300);
    EXPECT_LE(longestGap(probe.paints, began, began + 1300), 200);
    EXPECT_GE(
        std::count_if(probe.paints.begin(), probe.paints.end(),
                      [&](const auto& p) { return p.first >= began && p.first <= began + 1300; }),
        1300 / 50);
    other.DbClose();
    compaction.say("end");
}
