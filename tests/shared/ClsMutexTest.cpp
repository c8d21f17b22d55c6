#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "ClsMutex.h"
#include "NamedObject.h"
#include "TestSupport.h"

// Asks for the name (waiting args[1] ms, 0 unless given), says whether it had it, and holds
// it until told.
ROSTIMA_CHILD(hold_lock) {
    ClsMutex m;
    ChildSay(m.GetMutex(args[0], true, args.value(1).toInt()) ? "held" : "refused");
    ChildHear();  // hold until told (or killed)
    m.DeleteMutex();
    ChildSay("released");
    return 0;
}

// Holds the name for args[1] ms and lets it go by itself (below 0: keeps it); ends when told.
ROSTIMA_CHILD(hold_lock_for) {
    ClsMutex m;
    if (!m.GetMutex(args[0], true, 0)) return 1;
    ChildSay("held");
    if (args[1].toInt() >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(args[1].toInt()));
        m.DeleteMutex();
    }
    ChildHear();
    return 0;
}

// Holds the name nearly all the time: keeps it 50 ms, lets it go and asks for it again at
// once. Told "count", it says how often it has had it again so far, once it has it anew
// (or at once, when it has it and has not said so yet); told anything else, it says that
// count and ends.
ROSTIMA_CHILD(churn_lock) {
    ClsMutex m;
    if (!m.GetMutex(args[0], true, 0)) return 1;
    ChildSay("held");
    for (int again = 0;; ++again) {
        if (pollfd in{0, POLLIN, 0}; poll(&in, 1, 0) == 1) {
            const bool stop = ChildHear() != "count";
            ChildSay(QString::number(again));
            if (stop) return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m.DeleteMutex();
        if (!m.GetMutex(args[0], true, 10000)) return 1;
    }
}

TEST(ClsMutex, AFreeNameIsHeldAtOnceAndFreedByDeleteMutex) {
    TempProgramFolder folder;
    ClsMutex a;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(a.GetMutex(folder.exeName() + "Free", true, 10000));
    EXPECT_LT(t.elapsed(), 95);  // no sleep of 100 ms
    EXPECT_EQ(a.heldName(), folder.exeName() + "Free");
    a.DeleteMutex();
    EXPECT_EQ(a.heldName(), "");
    ClsMutex b;
    EXPECT_TRUE(b.GetMutex(folder.exeName() + "Free", true, 0));
}

TEST(ClsMutex, IsNotReentrantWithinOneProcess) {
    TempProgramFolder folder;
    ClsMutex a, b;
    ASSERT_TRUE(a.GetMutex(folder.exeName() + "Same", true, 0));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(b.GetMutex(folder.exeName() + "Same", true, 150));
    EXPECT_GE(t.elapsed(), 145);
    EXPECT_LT(t.elapsed(), 290);  // the wait ends at its limit
}

TEST(ClsMutex, WaitForZeroTriesOnceAndNegativeNotAtAll) {
    TempProgramFolder folder;
    ClsMutex holder, other, free;
    ASSERT_TRUE(holder.GetMutex(folder.exeName() + "Zero", true, 0));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(other.GetMutex(folder.exeName() + "Zero", true, 0));
    EXPECT_LT(t.elapsed(), 95);  // no sleep
    EXPECT_FALSE(free.GetMutex(folder.exeName() + "NeverTaken", true, -1));
    // The failed attempts did not keep the name alive: once released it is free.
    holder.DeleteMutex();
    EXPECT_TRUE(other.GetMutex(folder.exeName() + "Zero", true, 0));
}

TEST(ClsMutex, DestructionReleasesOnlyWhenAskedTo) {
    TempProgramFolder folder;
    {
        ClsMutex m;
        ASSERT_TRUE(m.GetMutex(folder.exeName() + "Auto", true, 0));
    }
    ClsMutex after;
    EXPECT_TRUE(after.GetMutex(folder.exeName() + "Auto", true, 0));

    auto* kept = new ClsMutex;
    ASSERT_TRUE(kept->GetMutex(folder.exeName() + "Kept", false, 0));
    delete kept;
    ClsMutex blocked;
    EXPECT_FALSE(blocked.GetMutex(folder.exeName() + "Kept", true, 0));
}

TEST(ClsMutex, DeleteMutexOnAFreeObjectLeavesOtherHoldersAlone) {
    TempProgramFolder folder;
    ClsMutex holder, idle;
    ASSERT_TRUE(holder.GetMutex(folder.exeName() + "Mine", true, 0));
    idle.DeleteMutex();
    ClsMutex probe;
    EXPECT_FALSE(probe.GetMutex(folder.exeName() + "Mine", true, 0));
}

TEST(ClsMutex, ASecondProcessWaitsForTheHolderAndGetsItOnRelease) {
    TempProgramFolder folder;
    ChildProcess child(folder, "hold_lock", {folder.exeName() + "Shared"});
    ASSERT_EQ(child.readLine(), "held");
    ClsMutex m;
    EXPECT_FALSE(m.GetMutex(folder.exeName() + "Shared", true, 200));
    child.say("release");
    ASSERT_EQ(child.readLine(), "released");
    EXPECT_TRUE(m.GetMutex(folder.exeName() + "Shared", true, 1000));
    // ...and now the lock is ours, so a new holder is refused.
    ChildProcess second(folder, "hold_lock", {folder.exeName() + "Shared"});
    EXPECT_EQ(second.readLine(), "refused");
}

// A waiter looking again now and then would find the name held nearly every time; it
// waits in turn instead, and the holder that asks again at once comes after it.
TEST(ClsMutex, AWaiterHasItsTurnBeforeAHolderThatLetsGoAndAsksAgainAtOnce) {
    TempProgramFolder folder;
    ChildProcess child(folder, "churn_lock", {folder.exeName() + "Busy"});
    ASSERT_EQ(child.readLine(), "held");
    for (int turn = 0; turn < 5; ++turn) {
        ClsMutex m;
        EXPECT_TRUE(m.GetMutex(folder.exeName() + "Busy", true, 1000)) << turn;
        m.DeleteMutex();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the holder's again
    }
    child.say("stop");
    EXPECT_GT(child.readLine().toInt(), 0);  // and it had its turns meanwhile
    EXPECT_EQ(child.finish(), 0);
}

namespace {
// How many timers the process has: /proc/self/timers begins a block of lines with "ID:"
// for each.
int processTimers() {
    QFile timers("/proc/self/timers");
    if (!timers.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    for (const QByteArray& line : timers.readAll().split('\n'))
        if (line.startsWith("ID:")) ++count;
    return count;
}

// True once another process holds the flock on the file, at every look for 100 ms (within
// 10 s).
bool heldElsewhere(const QString& file) {
    for (int look = 0, heldLooks = 0; look < 1000; ++look) {
        const int fd = open(file.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool held = fd >= 0 && !free && errno == EWOULDBLOCK;
        if (fd >= 0) close(fd);
        heldLooks = held ? heldLooks + 1 : 0;
        if (heldLooks == 10) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// True once the process is stopped (within 10 s).
bool stopped(qint64 pid) {
    for (int look = 0; look < 1000; ++look) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const qsizetype after = line.lastIndexOf(')');  // the name may hold blanks
            if (after > 0 && line.mid(after + 2, 1) == "T") return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A window whose every repaint blocks 15 ms (as one that reads a file may), longer than a
// wait's wake-up takes to come again (10 ms), and asks for the next at once; it notes each
// repaint that a signal cut short.
struct SlowToRepaint : QWidget {
    int repaints = 0;
    int cutShort = 0;
    void paintEvent(QPaintEvent*) override {
        ++repaints;
        errno = 0;
        if (poll(nullptr, 0, 15) < 0 && errno == EINTR) ++cutShort;
        update();
    }
};
}  // namespace

// The wake-up a wait needs cuts short only the wait's own blocking steps: not the repaint
// between two steps, nor the thread's blocking calls after the wait, however it ended; no
// timer is left to the process.
TEST(ClsMutex, AWaitsWakeUpCutsShortNothingButTheWait) {
    const struct {
        const char* how;
        int holdMs;  // how long the other program holds the name (-1: throughout)
        int waitFor;
        bool had;
    } cases[] = {
        {"at its limit", -1, 300, false},
        {"on the holder's release", 300, 5000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TempProgramFolder folder;
        const QString name = folder.exeName() + "Timed";
        ChildProcess holder(folder, "hold_lock_for", {name, QString::number(c.holdMs)});
        ASSERT_EQ(holder.readLine(), "held");
        SlowToRepaint window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.repaints = 0;
        ClsMutex m;
        EXPECT_EQ(m.GetMutex(name, true, c.waitFor), c.had);
        m.DeleteMutex();
        EXPECT_GT(window.repaints, 0);  // it did repaint during the wait
        EXPECT_EQ(window.cutShort, 0);
        EXPECT_EQ(processTimers(), 0);
        QElapsedTimer t;
        t.start();
        errno = 0;
        EXPECT_EQ(poll(nullptr, 0, 1000), 0) << strerror(errno);
        EXPECT_GE(t.elapsed(), 1000);
    }
}

// A waiter in turn that is stopped (a debugger, SIGSTOP) keeps its place in the queue, but
// never a free name from the others; let go on, it has the name in its turn, before a
// holder that lets go and asks again at once, as if it had never been passed.
TEST(ClsMutex, AStoppedWaiterInTurnIsPassedAndHasItsTurnOnceLetGoOn) {
    TempProgramFolder folder;
    const QString name = folder.exeName() + "Stopped";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ClsMutex holder;
        ASSERT_TRUE(holder.GetMutex(name, true, 0));
        ChildProcess waiter(folder, "hold_lock", {name, "20000"});
        ASSERT_TRUE(heldElsewhere(plat::LockFile(plat::LockFolder(), name, ".queue")));
        ASSERT_EQ(kill(static_cast<pid_t>(waiter.pid()), SIGSTOP), 0);
        ASSERT_TRUE(stopped(waiter.pid()));
        holder.DeleteMutex();

        // Had at the first attempt, by this program and by another, however long they
        // wait (checked once: the rounds are there for the waiter's turn).
        if (round == 0) {
            for (const int waitFor : {0, 10000}) {
                ClsMutex m;
                QElapsedTimer t;
                t.start();
                EXPECT_TRUE(m.GetMutex(name, true, waitFor)) << waitFor;
                EXPECT_LT(t.elapsed(), 95) << waitFor;  // no sleep of 100 ms
                m.DeleteMutex();
                ChildProcess other(folder, "hold_lock", {name, QString::number(waitFor)});
                EXPECT_EQ(other.readLine(), "held") << waitFor;
                other.say("release");
                EXPECT_EQ(other.readLine(), "released") << waitFor;
            }
        }

        // Passed again and again by a holder that asks again at once, until the waiter goes
        // on just after that holder has had the name: the waiter has it next.
        ChildProcess churn(folder, "churn_lock", {name});
        ASSERT_EQ(churn.readLine(), "held");
        int before = -1;
        for (int ask = 0; ask < 2; ++ask) {
            churn.say("count");
            before = churn.readLine().toInt();
        }
        ASSERT_GE(before, 1);
        ASSERT_EQ(kill(static_cast<pid_t>(waiter.pid()), SIGCONT), 0);
        ASSERT_EQ(waiter.readLine(), "held");
        churn.say("count");  // answered once the holder has the name again
        waiter.say("release");
        EXPECT_EQ(waiter.readLine(), "released");
        EXPECT_EQ(churn.readLine().toInt(), before + 1);
        EXPECT_EQ(churn.finish(), 0);
    }
}

TEST(ClsMutex, AKilledHolderDoesNotBlockTheNextOne) {
    TempProgramFolder folder;
    ChildProcess child(folder, "hold_lock", {folder.exeName() + "Killed"});
    ASSERT_EQ(child.readLine(), "held");
    child.kill();
    ClsMutex m;
    EXPECT_TRUE(m.GetMutex(folder.exeName() + "Killed", true, 0));
}

TEST(ClsMutex, ALockThatCannotBeMadeCountsAsHeldAndIsLogged) {
    TempProgramFolder folder;
    QFile blocker(folder.file("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString own = plat::LockFolder();
    plat::SetLockFolderForTest(folder.file("not-a-folder"));
    ClsMutex m;
    const bool held = m.GetMutex(folder.exeName() + "Broken", true, 0);
    plat::SetLockFolderForTest(own);
    EXPECT_TRUE(held);
    EXPECT_TRUE(folder.logText().contains("ClsMutex.GetMutex: Error "));
}
