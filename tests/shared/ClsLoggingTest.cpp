#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "AppInfo.h"
#include "ClsLogging.h"
#include "ClsMutex.h"
#include "SharedObjects.h"
#include "TestSupport.h"

TEST(ClsLogging, LinesCarryTimeAndTheHandleAsEightUpperCaseHexDigits) {
    TempProgramFolder folder;
    ClsLogging log;
    log.LogMsg("before");
    log.setHwnd(0x1A2B);
    log.LogMsg("after");
    log.setHwnd(-2);
    log.LogMsg("two\nlines");
    const QStringList lines = folder.logText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(QRegularExpression("^\\d{6} 00000000 before$").match(lines[0]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{6} 00001A2B after$").match(lines[1]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{6} FFFFFFFE two$").match(lines[2]).hasMatch());
    EXPECT_EQ(lines[3], "lines");
    EXPECT_EQ(ClsLogging::TodaysFile(),
              folder.file("Error" + QDate::currentDate().toString("yyyyMMdd") + ".txt"));
}

// A program of its own name (so its log lock is its own), writing a burst of long lines
// once told to go.
ROSTIMA_CHILD(log_burst) {
    plat::SetAppExeNameForTest(args[1]);
    ClsLogging log;
    log.setHwnd(args[0].toInt());
    const QString payload(3000, QChar('a' + args[0].toInt()));
    ChildSay("ready");
    ChildHear();
    for (int i = 0; i < 300; ++i) log.LogMsg(payload);
    return 0;
}

TEST(ClsLogging, DifferentProgramsWritingAtOnceNeverTearOrLoseALine) {
    TempProgramFolder folder;
    std::vector<std::unique_ptr<ChildProcess>> programs;
    for (int p = 1; p <= 3; ++p)
        programs.push_back(std::make_unique<ChildProcess>(
            folder, "log_burst",
            QStringList{QString::number(p), folder.exeName() + "_prog" + QString::number(p)}));
    for (auto& p : programs) ASSERT_EQ(p->readLine(), "ready");
    for (auto& p : programs) p->say("go");
    for (auto& p : programs) ASSERT_EQ(p->finish(), 0);
    QStringList lines = folder.logText().split('\n');
    ASSERT_EQ(lines.takeLast(), "");
    EXPECT_EQ(lines.size(), 900);
    const QRegularExpression whole("^\\d{6} 0000000([123]) (b{3000}|c{3000}|d{3000})$");
    for (const QString& l : lines) {
        const auto m = whole.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.left(40).toStdString();
        EXPECT_EQ(m.captured(2).front(), QChar('a' + m.captured(1).toInt()));
    }
}

TEST(ClsLogging, ALineIsDroppedWhenTheLogLockStaysTaken) {
    TempProgramFolder folder;
    ClsMutex held;
    ASSERT_TRUE(held.GetMutex(folder.exeName() + "_Log.LogMsg", true, 0));
    ClsLogging log;
    log.LogMsg("lost");  // waits its 5 s, then goes on
    held.DeleteMutex();
    log.LogMsg("kept");
    EXPECT_FALSE(folder.logText().contains("lost"));
    EXPECT_TRUE(folder.logText().contains("kept"));
}

// On a full disk (here a size limit in the middle of a line) the line is lost whole: the
// file holds only whole lines, the next one is not glued to a piece, and the program hears
// of the lost line with the file and why.
TEST(ClsLogging, ALineTheDiskHasNoRoomForIsLostWholeAndReported) {
    TempProgramFolder folder;
    ClsLogging log;
    QList<ClsLogging::Failed> failed;
    log.setOnFailure([&](const ClsLogging::Failed& why) { failed << why; });
    log.LogMsg("first");
    {
        const FileSizeLimit limit(ReadTestFile(ClsLogging::TodaysFile()).size() + 30);
        log.LogMsg("a line longer than the thirty bytes that are left on the disk");
        log.LogMsg("short");  // fits
    }
    log.LogMsg("last");
    QStringList lines = folder.logText().split('\n');
    for (QString& line : lines) line = line.section(' ', 2);
    EXPECT_EQ(lines, (QStringList{"first", "short", "last", ""}));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].Text(), ClsLogging::TodaysFile() + " cannot be written: the disk is full");
}

// Logs a line as one who may not write everything (root may), in the program folder
// given, and says what the program was told.
ROSTIMA_CHILD(log_stranger) {
    if (!ObeyFilePermissions()) return 99;
    plat::SetAppPathForTest(args[0]);
    ClsLogging log;
    QString told;
    log.setOnFailure([&](const ClsLogging::Failed& why) { told = why.Text(); });
    log.LogMsg("lost");
    ChildSay(told);
    return 0;
}

// The program is told why its lines are lost, in the writer's words: the day's file
// read-only in a folder that may be written is the file's fault, not the folder's.
TEST(ClsLogging, ALineThatCannotBeWrittenIsToldWithWhy) {
    const struct {
        const char* name;
        const char* folder;  // the program folder, in the test's
        mode_t folderMode;
        bool fileThere;  // today's file, read-only
        const char* reason;
    } cases[] = {
        {"a read-only file", "p", 0777, true, "the file is read-only"},
        {"a folder that takes no file", "p", 0555, false, "the folder cannot be written"},
        {"no folder", "gone", 0777, false, "its folder does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder test;
        ASSERT_TRUE(QDir().mkdir(test.file("p")));
        const QString folder = test.file(c.folder);
        const QString file = folder + "/Error" + QDate::currentDate().toString("yyyyMMdd") + ".txt";
        if (c.fileThere) {
            WriteTestFile(file, "");
            ASSERT_EQ(chmod(qPrintable(file), 0444), 0);
        }
        ASSERT_EQ(chmod(qPrintable(test.file("p")), c.folderMode), 0);
        ChildProcess child(test, "log_stranger", {folder});
        EXPECT_EQ(child.readLine(), file + " cannot be written: " + c.reason);
        EXPECT_EQ(child.finish(), 0);
        EXPECT_EQ(ReadTestFile(file), "");
    }
}

TEST(ClsLogging, AFolderThatCannotBeWrittenLosesTheLineQuietly) {
    TempProgramFolder folder;
    plat::SetAppPathForTest(folder.file("gone"));  // no such folder: nothing can be created
    ClsLogging log;
    log.LogMsg("nowhere");
    EXPECT_FALSE(QFile::exists(ClsLogging::TodaysFile()));
    plat::SetAppPathForTest(folder.path());
    log.LogMsg("somewhere");
    EXPECT_TRUE(folder.logText().contains("somewhere"));
}
