/*
 * Runs DlgMain's command handlers directly and checks what each one leaves behind: booking-editor
 * calls, message-box texts, database rows, settings values and files on disk. SetUp seeds one
 * group with one resource, one type and one customer, stores that group and the day kDay as the
 * last shown, registers an editor callback, and only then starts the window. That callback turns
 * every editor call into a line of text, so a test compares the whole list of calls with one
 * expected list. Commands that write files are run inside a FileSizeLimit scope, and the tests
 * check that each one writes its file whole or reports the file and the reason.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <functional>
#include <optional>

#include "ApptEditorState.h"
#include "CalendarState.h"
#include "ClsDAO.h"
#include "ClsGroup.h"
#include "ClsIni.h"
#include "ComboBox.h"
#include "DlgMain.h"
#include "DlgRestore.h"
#include "FormsTimer.h"
#include "Glidex.h"
#include "Hintel.h"
#include "KeyedStatusBar.h"
#include "KeyedToolbar.h"
#include "MainWindowFixture.h"
#include "ModMain.h"
#include "ModalHook.h"
#include "MsgBox.h"
#include "Plexaro.h"
#include "SharedObjects.h"
#include "TestSupport.h"

namespace {

// The day number stored as LastDate in SetUp, so the chart opens on it; the tests count the other
// days from it (kDay + 3, kDay - 1).
constexpr int32_t kDay = 46000;

// The main window on a group "Clinic" (8:00 to 18:00, 30-minute slots) with the resource
// "Anna" and the appointment type "Visit"; message boxes and the booking editor answered.
class DlgMainCommandsTest : public MainWindowFixture {
protected:
    // The database rows and the settings must be in place before start(), because the window reads
    // them when it starts. Because the tables are new, the first group, resource, type and
    // customer each get the id 1, which the inserts below and the booking helper take for granted.
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Answers Yes to every confirmation, so a command that asks goes ahead unless a test sets
        // answer to vbNo.
        answer = plat::vbYes;
        sql(
            {"insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values ('Clinic', 480, "
             "1080, 30)",
             "insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) "
             "values (1, 'Anna', 30, 600, 30)",
             "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) "
             "values (1, 'Visit', 255, 30, 600, 30)",
             "insert into tblCustomers (CustomerName, Ref01, Ref02, Ref03) values ('Smith', '', "
             "'', '')"});
        ini.WriteValue("Group", "CbGroup", 1);
        ini.WriteValue("Config", "LastDate", kDay);
        // Records each editor call as its five arguments in order, separated by spaces. In the
        // tests the fourth value follows DraggedTaskId: it is 1 once the drop test sets it, and 0
        // everywhere else.
        ApptEditorState::RegisterShow(
            [this](int32_t g, int16_t s, int32_t r, int32_t t, int32_t d) {
                editor << QString("%1 %2 %3 %4 %5").arg(g).arg(s).arg(r).arg(t).arg(d);
            });
        // If the start fails, the fatal assertion stops the test before its body runs.
        ASSERT_TRUE(start());
    }
    // The callback is cleared after the base teardown, so no later editor call writes into the
    // list of a fixture that no longer exists.
    void TearDown() override {
        MainWindowFixture::TearDown();
        ApptEditorState::RegisterShow(nullptr);
    }
    // Adds a booking of type 1 for resource 1 with no repeat. A customer of 0 leaves the booking
    // without a customer.
    void booking(int32_t day, int start, int end, const QString& comment = "", int customer = 0) {
        sql({QString("insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                     "CustomerId, ResourceId, RepeatId, Comments) values (1, %1, %2, %3, %4, 1, "
                     "0, '%5')")
                 .arg(day)
                 .arg(start)
                 .arg(end)
                 .arg(customer)
                 .arg(comment)});
    }
    // Returns -1 when the query gives no record set, so a failed query can never match an expected
    // count of 0 or 1.
    int64_t count(const QString& from) {
        auto rs = SharedObjects::DAO().SqlQuery("select count(*) from " + from);
        return rs ? rs->Field(0).toLong() : -1;
    }

    // Each editor call in order, in the form the registered callback writes it.
    QStringList editor;
};

}  // namespace

// The grid starts at the group's day start (480) and steps 30 minutes, and a drop rounds down onto
// it. So 605 and 629 land on 600 and 630 stays 630. A drop at 470, which is 10 minutes before the
// day start, lands one slot earlier at 450. A drop at 1100 lands on 1080: (1100 - 480) / 30 =
// 20.67, which rounds down to 20 slots, and 480 + 600 = 1080.
TEST_F(DlgMainCommandsTest, ADropSnapsToTheSlotAndOpensTheEditorOnTheDayDroppedOn) {
    dlg->DraggedTaskId = 1;
    struct Case {
        int minute;
        int slot;
    } cases[] = {
        {600, 600}, {605, 600}, {629, 600}, {630, 630}, {470, 450}, {1100, 1080},
    };
    for (const auto& c : cases) {
        editor.clear();
        // The first argument is the chart row; row 1 is Anna, which shows up as resource 1 in the
        // expected text.
        dlg->Sched_DropItem(1, c.minute, kDay + 3);
        EXPECT_EQ(editor, QStringList{QString("1 %1 1 1 %2").arg(c.slot).arg(kDay + 3)})
            << c.minute;
    }
}

// The drop at 605 snaps to the slot from 600 to 630, and that slot is treated as half-open. A
// booking that only touches 600 or 630 leaves it free; any booking that covers part of it blocks
// it.
TEST_F(DlgMainCommandsTest, TheOverlapTestIsHalfOpenOnTheDropDay) {
    struct Case {
        const char* what;
        int b, e;
        bool blocks;
    } cases[] = {
        {"ends where the slot starts", 570, 600, false},
        {"starts where the slot ends", 630, 660, false},
        {"wholly inside the slot", 610, 620, true},
        {"over the slot's start", 590, 610, true},
        {"over the slot's end", 620, 640, true},
    };
    for (const auto& c : cases) {
        // Each case starts with no bookings, so the only possible clash is that case's own
        // booking.
        sql({"delete from tblBookings"});
        booking(kDay + 1, c.b, c.e);
        messages.clear();
        editor.clear();
        dlg->Sched_DropItem(1, 605, kDay + 1);
        // A blocked drop shows a warning and opens no editor. A free drop opens the editor and
        // shows no message.
        EXPECT_EQ(!messages.isEmpty(), c.blocks) << c.what;
        EXPECT_EQ(editor.isEmpty(), c.blocks) << c.what;
        if (c.blocks) {
            EXPECT_EQ(messages.value(0),
                      "Warning!: Requested event overlaps previously defined event!");
        }
        // The same booking on another day never blocks.
        editor.clear();
        dlg->Sched_DropItem(1, 605, kDay + 2);
        EXPECT_FALSE(editor.isEmpty()) << c.what;
    }
}

// The shared group record is changed here but the database is not. Had the drop used this record,
// 605 would snap to 602 (86 × 7, counted from 0). The expected 600 shows that the chart's own
// group, still 480 and 30, sets the grid.
TEST_F(DlgMainCommandsTest, TheSlotGridIsTheChartsGroupNotTheSharedRecord) {
    SharedObjects::Group().setDayStart(0);
    SharedObjects::Group().setInterval(7);
    dlg->Sched_DropItem(1, 605, kDay);
    EXPECT_EQ(editor, QStringList{QString("1 600 1 0 %1").arg(kDay)});
    // A row double-click opens the editor at the day start of the chart's group.
    editor.clear();
    // This also reads the chart's group, so the editor opens at 480 and not at the shared record's
    // 0.
    dlg->Sched_ListDblClick(1);
    EXPECT_EQ(editor, QStringList{QString("1 480 1 0 %1").arg(kDay)});
    // A stored slot length of 0 is read as the default, so a drop can never loop.
    sql({"update tblGroups set Interval = 0"});
    editor.clear();
    dlg->Sched_DropItem(1, 603, kDay);
    EXPECT_EQ(editor, QStringList{QString("1 600 1 0 %1").arg(kDay)});
}

// Another workstation deleted the group the chart still shows: a drop or a row's
// double-click says so and opens no editor on a group that is gone.
TEST_F(DlgMainCommandsTest, ADropOrADoubleClickOnAGroupDeletedElsewhereIsRefusedWithAWord) {
    // The rows go but the chart still shows the group. Each of the two handlers warns exactly
    // once, which is why the expected list holds two equal lines.
    sql({"delete from tblGroups"});
    dlg->Sched_DropItem(1, 605, kDay);
    dlg->Sched_ListDblClick(1);
    EXPECT_TRUE(editor.isEmpty());
    EXPECT_EQ(messages, QStringList({"Warning!: No group selected!", "Warning!: No group selected!"}));
}

// The group is read but its bookings are not: the slot cannot be checked, so no editor
// opens, and the user hears what was not done.
TEST_F(DlgMainCommandsTest, ADropWhoseSlotCannotBeCheckedOpensNoEditorAndSaysSo) {
    // Renaming tblBookings makes the overlap query fail while tblGroups still reads. The table
    // gets its name back right after the drop, before any assertion, so the database is whole
    // again whatever the assertions find.
    ClsDAO& dao = SharedObjects::DAO();
    ASSERT_TRUE(dao.SqlAction("alter table tblBookings rename to tblAway"));
    dlg->Sched_DropItem(1, 605, kDay);
    ASSERT_TRUE(dao.SqlAction("alter table tblAway rename to tblBookings"));
    EXPECT_TRUE(editor.isEmpty());
    EXPECT_EQ(messages, QStringList{"Warning!: Unable to open the booking editor!\r\n\r\nThe "
                                    "database is busy or cannot be read; nothing was opened."});
}

// The booking runs from 540 to 780, which shows as 09:00 am to 01:00 pm, or 13:00 in 24-hour form.
// The pop-up repeats the comment with its blanks at both ends unchanged, then the customer's name.
TEST_F(DlgMainCommandsTest, PointingAtABarFillsThePanelsAndThePopUpIn12And24HourForm) {
    booking(kDay, 540, 780, "  Bring notes  ", 1);
    ini.WriteValue("Options", "PopupReminders", 1);
    QApplication::processEvents();  // the window's first activation starts the tick
    // Reloading the chart makes the new booking bar 1 of row 1.
    dlg->ShowResources(0);
    dlg->Sched_ItemMove(1, 1);
    EXPECT_EQ(dlg->StatusBar1->panelText("Start"), "09:00 am");
    EXPECT_EQ(dlg->StatusBar1->panelText("End"), "01:00 pm");
    EXPECT_EQ(dlg->StatusBar1->panelText("Task"), "Visit");
    EXPECT_EQ(dlg->StatusBar1->panelText("Person"), "Smith");
    EXPECT_EQ(dlg->ToolTips->popupText(), "09:00 am to 01:00 pm\r\n  Bring notes  \r\nSmith");
    // Both options are read again at the next pointer move, without a reload.
    ini.WriteValue("Options", "UseMilitaryTime", 1);
    ini.WriteValue("Options", "PopupReminders", 0);
    dlg->Sched_ItemMove(1, 1);
    EXPECT_EQ(dlg->StatusBar1->panelText("End"), "13:00");
    EXPECT_EQ(dlg->ToolTips->popupText(), "");
    // Another bar whose details cannot be read shows none of them (never its times beside
    // the last bar's type and customer), tells nobody, logs one line and stops no tick.
    booking(kDay, 900, 960, "", 0);
    dlg->ShowResources(0);
    // Pointing at bar 1 first fills the panels, so the unreadable bar's move has something to
    // clear.
    dlg->Sched_ItemMove(1, 1);
    // The count is taken beforehand so that exactly one new log line can be checked.
    const qsizetype logged = folder.logText().count("Error in DlgMain.Sched_ItemMove");
    {
        const HeldByAnother held(folder);
        dlg->Sched_ItemMove(1, 2);
    }
    for (const char* panel : {"Start", "End", "Task", "Person"})
        EXPECT_EQ(dlg->StatusBar1->panelText(panel), "") << panel;
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(folder.logText().count("Error in DlgMain.Sched_ItemMove"), logged + 1);
    EXPECT_TRUE(dlg->TimerEnabled());
}

// Answering No leaves the group in place, and the Print button stays enabled because the chart
// still shows it.
TEST_F(DlgMainCommandsTest, DeletingAGroupAsksAndThenTakesEverythingWithIt) {
    booking(kDay, 540, 600);
    answer = plat::vbNo;
    dlg->Toolbar1_ButtonMenuClick("DeleteGroup");
    EXPECT_EQ(messages, QStringList{"Confirm: Confirm delete selected group?"});
    EXPECT_EQ(count("tblGroups"), 1);
    EXPECT_TRUE(dlg->Toolbar1->isButtonEnabled("Print"));
    answer = plat::vbYes;
    // Answering Yes deletes the group together with its bookings. The chart drops back to the one
    // row that an empty database also shows.
    dlg->Toolbar1_ButtonMenuClick("DeleteGroup");
    EXPECT_EQ(count("tblGroups"), 0);
    EXPECT_EQ(count("tblBookings"), 0);
    EXPECT_EQ(dlg->CbGroup->count(), 0);
    EXPECT_EQ(dlg->Sched->rowCount(), 1);
    messages.clear();
    // With no group left, the command warns instead of asking.
    dlg->Toolbar1_ButtonMenuClick("DeleteGroup");
    EXPECT_EQ(messages, QStringList{"Warning!: No group selected!"});
}

TEST_F(DlgMainCommandsTest, DeletingAResourceNeedsASelectedRow) {
    booking(kDay, 540, 600);
    // No row is selected yet, so the first call only warns. Selecting row 1 (Anna) lets the second
    // call delete the resource together with its booking.
    dlg->Toolbar1_ButtonMenuClick("DeleteRes");
    EXPECT_EQ(messages, QStringList{"Warning!: No resource selected!"});
    dlg->Sched->setSelectedRow(1);
    dlg->Toolbar1_ButtonMenuClick("DeleteRes");
    EXPECT_EQ(count("tblResources"), 0);
    EXPECT_EQ(count("tblBookings"), 0);
}

TEST_F(DlgMainCommandsTest, ViewCommandsStoreTheTimeTypeAndReloadTheChart) {
    // Weeks is stored as TimeType 2 and shows 60 days from the start date. Hours is stored as 0.
    dlg->Toolbar1_ButtonMenuClick("Weeks");
    EXPECT_EQ(ini.GetValue("Config", "TimeType", ""), "2");
    EXPECT_EQ(dlg->Sched->timeScale(), plat::Plexaro::Weeks);
    EXPECT_EQ(dlg->Sched->endDate(), kDay + 60);
    dlg->Toolbar1_ButtonClick("Screen");  // the button runs its first entry, Hours
    EXPECT_EQ(ini.GetValue("Config", "TimeType", ""), "0");
}

// The export of the group's bookings appears whole or not at all: a write that fails
// (here the file size limit, as a full disk would) leaves no file cut short behind a word
// that it was exported.
TEST_F(DlgMainCommandsTest, AnExportIsWrittenWholeOrToldAndLeavesNoFile) {
    // Bookings on 40 days in a row give 41 lines, a header plus one per booking, well over the
    // 1024 bytes allowed further down.
    for (int i = 0; i < 40; ++i) booking(kDay + i, 540, 600, QString("visit %1").arg(i));
    const QDir exports(folder.file("Export"));
    // The pattern also matches any name that continues after ".csv", so a partly written file left
    // under another ending would be counted too.
    auto files = [&] { return QDir(exports).entryList({"*.csv*"}, QDir::Files); };
    messages.clear();
    dlg->mnuTransferExport_Click();
    ASSERT_EQ(files().size(), 1);
    QFile whole(exports.filePath(files().first()));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Skipping empty parts stops the final newline from adding a 42nd line.
    const QStringList lines = QString::fromUtf8(whole.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 41);
    const QString last = R"("Anna",2026-01-19,09:00,10:00,"Visit","","","","","visit 39")";
    EXPECT_EQ(lines.value(40), last);
    EXPECT_EQ(messages, QStringList{"Export: Bookings exported to " + whole.fileName()});
    // The first export is removed so the check after the failing export starts from an empty
    // folder.
    QFile::remove(whole.fileName());
    messages.clear();
    {
        const FileSizeLimit limit(1024);
        dlg->mnuTransferExport_Click();
    }
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join("|"));
    // The file's name is made at run time, so only the folder at the start of the message and the
    // reason at its end are compared.
    EXPECT_TRUE(messages[0].startsWith("Warning!: Unable to export the bookings!\r\n\r\n" +
                                       exports.path() + "/"));
    EXPECT_TRUE(
        messages[0].endsWith(".csv cannot be written: the disk is full; nothing was "
                             "exported."));
    EXPECT_TRUE(files().isEmpty());
}

// A file a command writes, on a disk too full for it (a file-size limit; the pieces are
// small, as Qt's own writer once took for written): the user is told which file and why,
// never "Group saved!", "Database backed up" or a settings file emptied without a word;
// an old file keeps every byte, and no new one is left.
TEST_F(DlgMainCommandsTest, AFileACommandWritesIsWrittenWholeOrToldWithTheFileAndWhy) {
    booking(kDay, 540, 600);
    sql(
        {"insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values ('Annex', 480, "
         "1080, 30)"});
    // Lists the new group Annex as well; index 0 of the list is then Annex, which the "change of
    // group" case picks.
    dlg->ShowGroups(1);
    // The template file is given known bytes so its content can be compared after the failed save.
    WriteTestFile(ClsGroup::TemplateFile(), "[Ward]\n" + QByteArray(100, ';') + "\n");
    const QString settings = folder.file(folder.exeName() + ".ini");
    struct Case {
        const char* name;
        QString file;  // the file written over, or the folder a new one goes to
        std::function<void()> command;
        QString told;  // "%1": the file
    };
    const Case cases[] = {
        {"save group template", ClsGroup::TemplateFile(),
         [&] { dlg->mnuResourceSaveTemplate_Click(); },
         "Warning!: Unable to save the group template!\r\n\r\n%1 cannot be written: the disk "
         "is full; nothing was saved."},
        {"backup", ClsDAO::BackupFolder(), [&] { dlg->mnuTransferBackup_Click(); },
         "Warning!: Unable to back up the database!\r\n\r\n%1 cannot be written: the disk is "
         "full; nothing was backed up."},
        {"change of group", settings, [&] { dlg->CbGroup->SetListIndex(0); },
         "Warning!: The settings cannot be stored: %1 cannot be written: the disk is full."
         "\r\n\r\nThe program goes on without storing them."},
    };
    // The backup folder must exist so that the backup case is treated as a new file inside a
    // folder.
    QDir().mkpath(ClsDAO::BackupFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When the target is a folder, the command makes a new file in it, and the message gives
        // the folder followed by "/".
        const bool isNew = QFileInfo(c.file).isDir();
        const QByteArray before = isNew ? QByteArray() : ReadTestFile(c.file);
        const QDir around(isNew ? c.file : QFileInfo(c.file).absolutePath());
        // Hidden files are listed as well, so a hidden temporary file left behind would also
        // change the list.
        const QStringList entries = around.entryList(QDir::Files | QDir::Hidden);
        messages.clear();
        {
            const FileSizeLimit limit(64);
            c.command();
        }
        // A new file is named by the time it was made, in its folder.
        const QStringList told = c.told.split("%1");
        ASSERT_EQ(messages.size(), 1);
        // An existing file's path is followed by a space in the message ("... cannot be written");
        // a new file's folder is followed by "/" and the file's name.
        EXPECT_TRUE(messages[0].startsWith(told[0] + c.file + (isNew ? "/" : " ")))
            << qPrintable(messages[0]);
        EXPECT_TRUE(messages[0].endsWith(told[1])) << qPrintable(messages[0]);
        if (!isNew) {
            EXPECT_EQ(ReadTestFile(c.file), before);
        }
        EXPECT_EQ(around.entryList(QDir::Files | QDir::Hidden), entries);
    }
    EXPECT_EQ(dlg->CbGroup->currentText(), "Annex");  // the program goes on
}

// UpdateCheck counts seconds, so 10 gives 10000 ms. While UpdateCheck is not set, a button leaves
// the 5000 ms already set. A value of 100 leaves the interval at 10000, and 0 sets it to 0.
TEST_F(DlgMainCommandsTest, ButtonCommandsReArmTheTimerWithTheUpdateCheckPeriod) {
    dlg->Timer1->setInterval(5000);
    dlg->Toolbar1_ButtonClick("Screen");
    EXPECT_EQ(dlg->Timer1->interval(), 5000);
    EXPECT_TRUE(dlg->Timer1->enabled());
    ini.WriteValue("Config", "UpdateCheck", 10);
    dlg->Toolbar1_ButtonClick("Screen");
    EXPECT_EQ(dlg->Timer1->interval(), 10000);
    ini.WriteValue("Config", "UpdateCheck", 100);  // above what a timer takes
    dlg->Toolbar1_ButtonClick("Screen");
    EXPECT_EQ(dlg->Timer1->interval(), 10000);
    ini.WriteValue("Config", "UpdateCheck", 0);
    dlg->Toolbar1_ButtonClick("Screen");
    EXPECT_EQ(dlg->Timer1->interval(), 0);
}

TEST_F(DlgMainCommandsTest, PrintingPutsTheDateInTheTitle) {
    // Day 0 is 1 January 1900, the same origin that today() in the other test file counts from.
    EXPECT_EQ(DlgMain::PrintTitle(0), "Rostima - Monday 1 January 1900");
    const QString pdf = folder.file("chart.pdf");
    // The print dialog is accepted with a PDF file as its output, so the print goes to disk and
    // the file's size shows that something was printed.
    plat::ModalHook::SetAnswererForTest([&](QDialog& d) {
        static_cast<QPrintDialog&>(d).printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    dlg->Toolbar1_ButtonClick("Print");
    EXPECT_EQ(dlg->Sched->printTitle(), DlgMain::PrintTitle(kDay));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DlgMainCommandsTest, BackupThenRestoreThroughTheMenus) {
    // The backup must produce exactly one .txt file; its name must start with a number above
    // 20000000, as DlgRestore::LeadingNumber reads it.
    booking(kDay, 540, 600);  // its references are null: still backed up
    dlg->mnuTransferBackup_Click();
    const QStringList files = QDir(ClsDAO::BackupFolder()).entryList({"*.txt"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_GT(DlgRestore::LeadingNumber(files[0]), 20000000);
    // Both tables are emptied, so the counts afterwards can only come from the restore.
    sql({"delete from tblBookings", "delete from tblGroups"});
    plat::ModalHook::SetAnswererForTest([](QDialog& d) {
        static_cast<DlgRestore&>(d).BtnRestore_Click(0);
        return int(QDialog::Accepted);
    });
    dlg->mnuTransferRestore_Click();
    EXPECT_EQ(count("tblGroups"), 1);
    EXPECT_EQ(count("tblBookings"), 1);
    EXPECT_EQ(dlg->CbGroup->currentText(), "Clinic");
}

// Another program holds the database: a backup and a restore each say why, once.
TEST_F(DlgMainCommandsTest, BackupAndRestoreOfALockedDatabaseSayWhyOnce) {
    dlg->mnuTransferBackup_Click();  // one to restore
    plat::ModalHook::SetAnswererForTest([](QDialog& d) {
        static_cast<DlgRestore&>(d).BtnRestore_Click(0);
        return int(QDialog::Accepted);
    });
    // A short busy wait makes the held database fail quickly. The default is put back at the end.
    SharedObjects::DAO().setBusyWaitMs(300);
    messages.clear();
    HeldDatabase held(folder, folder.file("Rostima.mdb"));
    SharedObjects::DAO().WaitAgain();
    dlg->mnuTransferBackup_Click();
    SharedObjects::DAO().WaitAgain();
    dlg->mnuTransferRestore_Click();
    EXPECT_EQ(messages.join("|"),
              "Warning!: Unable to back up the database!\r\n\r\nThe database "
              "is busy or cannot be read; nothing was backed up.|Warning!: Unable "
              "to restore the database: it is unchanged.\nThe database is "
              "busy or cannot be written.");
    SharedObjects::DAO().setBusyWaitMs(ClsDAO::kBusyWaitMs);
}

// A restore says what it left out and why, and what it could not tell apart; a file
// without its end mark is restored only when the user says so, and No changes nothing and
// says nothing more; a refused file is named with the reason.
TEST_F(DlgMainCommandsTest, RestoreSaysWhatItLeftOutAsksAboutAFileWithoutItsEndAndWhyItRefuses) {
    // The backup holds three groups. Of its eight A lines, three are restored: Anna's 540 to 600
    // line, Anna's line with Smith, and Bo's first line. The others are refused for a clash, an
    // unknown type Talk, a clash on the first of two resources named Bo, an end before its start
    // (900 to 840), and the group Night, which is left out because it ends (360) before it starts
    // (1320).
    const QString file = ClsDAO::BackupFolder() + "/1.txt";
    const QString lines =
        "G~Clinic~480~1080~30\nR~Anna~30~600~30\nT~Visit~30~600~30~255\nC~Smith~~~\n"
        "C~Smith~~~\nA~Anna~Visit~~46000~540~600~~~~\nA~Anna~Visit~~46000~570~630~~~~\n"
        "A~Anna~Talk~~46000~700~730~~~~\nA~Anna~Visit~Smith~46000~800~830~~~~\n"
        "A~Anna~Visit~~46000~900~840~~~~\nG~Annex~480~1080~30\nR~Bo~30~600~30\n"
        "R~Bo~30~600~30\nT~Visit~30~600~30~255\nA~Bo~Visit~~46000~540~600~~~~\n"
        "A~Bo~Visit~~46000~570~630~~~~\nG~Night~1320~360~30\n"
        "A~Anna~Visit~~46000~540~600~~~~\n";
    // The end mark counts the G, R, T, C and A lines. Leaving it out brings up the question;
    // claiming 9 A lines where the file holds 8 gets the file refused.
    const struct {
        const char* end;
        QString said;
        int64_t bookings;
    } cases[] = {
        {"E~G~3~R~3~T~2~C~2~A~8\n",
         "Restore: Database restored from " + file +
             "\n\n1 group(s) left out with their resources, types, customers and bookings: a "
             "day that ends before it starts.\n\n5 booking(s) could not be restored:\n1: no "
             "such appointment type in the group\n1: a clash with another booking\n1: a clash "
             "on the first of several resources of one name: this older backup does not tell "
             "them apart\n1: an end not after its start, or a time outside the day\n1: their "
             "group was left out\n\n2 booking(s) restored on the first of several resources, types or customers of one "
             "name (with no customer named, on none): this older backup does not tell them "
             "apart.",
         3},
        {"",
         "Confirm: The backup file " + file +
             " has no mark of its end: it may be an older backup, or one that was cut short. "
             "Restore from a file that may be incomplete?",
         0},
        {"E~G~3~R~3~T~2~C~2~A~9\n",
         "Warning!: Unable to restore the database: it is unchanged.\nThe file is incomplete "
         "or was added to: its end mark counts 9 A line(s), the file holds 8.",
         0},
    };
    QDir().mkpath(ClsDAO::BackupFolder());
    plat::ModalHook::SetAnswererForTest([](QDialog& d) {
        static_cast<DlgRestore&>(d).BtnRestore_Click(0);
        return int(QDialog::Accepted);
    });
    // No declines the file without its end mark, so that case restores nothing and says nothing
    // beyond the question.
    answer = plat::vbNo;
    for (const auto& c : cases) {
        sql({"delete from tblBookings"});
        messages.clear();
        WriteTestFile(file, (lines + c.end).toUtf8());
        dlg->mnuTransferRestore_Click();
        EXPECT_EQ(messages, QStringList{c.said});
        EXPECT_EQ(count("tblBookings"), c.bookings);
    }
}

TEST_F(DlgMainCommandsTest, WriteOpensTheEditorOnTheSelectedResourceOrWarnsWithoutOne) {
    // Gives the toolbar a Write button so the command can be clicked.
    dlg->Toolbar1->addButton("Write", "Write", "Make Appointment");
    dlg->Toolbar1_ButtonClick("Write");  // nothing selected: the first resource
    EXPECT_EQ(editor, QStringList{QString("1 480 1 0 %1").arg(kDay)});
    // Without resources, and after a reload, Write warns and opens no editor.
    sql({"delete from tblResources"});
    dlg->ShowResources(0);
    editor.clear();
    dlg->Toolbar1_ButtonClick("Write");
    EXPECT_EQ(messages, QStringList{"Warning!: No resources configured!"});
    EXPECT_TRUE(editor.isEmpty());
}

TEST_F(DlgMainCommandsTest, SavingATemplateNeedsAGroup) {
    dlg->mnuResourceSaveTemplate_Click();
    EXPECT_EQ(messages, QStringList{"Saved!: Group saved!"});
    sql({"delete from tblGroups"});
    dlg->ShowGroups(0);
    messages.clear();
    dlg->mnuResourceSaveTemplate_Click();
    EXPECT_EQ(messages, QStringList{"Warning!: No group selected!"});
}

// A template the save refuses (its group stored before the editors refused such names) is
// said once under the command's heading, with why, and never "Group saved!".
TEST_F(DlgMainCommandsTest, ATemplateTheSaveRefusesIsSaidOnceWithWhyAndNeverSaved) {
    // A second resource named ANNA differs from Anna only in case, so the save is refused with
    // both names.
    const QString heading = "Warning!: Unable to save the group template!\r\n\r\n";
    const QString nothing = "\r\n\r\nNothing was saved.";
    sql(
        {"insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) values "
         "(1, 'ANNA', 30, 600, 30)"});
    dlg->mnuResourceSaveTemplate_Click();
    EXPECT_EQ(messages, QStringList{heading +
                                    "ResName002=\"ANNA\": the same name as ResName001=\"Anna\" "
                                    "but for blanks at either end or the case of the letters A "
                                    "to Z; the resources of a group must differ in more." +
                                    nothing});
    // The group "clinic " has the same name as Clinic except for case and a trailing blank, so the
    // two would share one template file.
    sql({"delete from tblResources where ResourceName = 'ANNA'",
         "insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values ('clinic ', 480, "
         "1080, 30)"});
    messages.clear();
    dlg->mnuResourceSaveTemplate_Click();
    EXPECT_EQ(messages, QStringList{heading +
                                    "The group \"clinic \" has this group's name but for the "
                                    "case of the letters A to Z or blanks at either end: the two "
                                    "share one template, so this one would replace that "
                                    "group's. Rename one of the two first." +
                                    nothing});
    EXPECT_FALSE(QFile::exists(ClsGroup::TemplateFile()));
    // Deleted by another workstation while the list still shows it.
    sql({"delete from tblGroups where GroupId = 1"});
    messages.clear();
    dlg->mnuResourceSaveTemplate_Click();
    EXPECT_EQ(messages,
              QStringList{heading + "Another workstation has deleted this group since it was "
                                    "listed. Nothing was saved."});
    EXPECT_FALSE(QFile::exists(ClsGroup::TemplateFile()));
}

TEST_F(DlgMainCommandsTest, ExitStoresTheColumnWidthAndUnloads) {
    // The width set here must be the value stored under ListWidth when the window closes.
    dlg->Sched->setListWidth(140);
    dlg->Toolbar1_ButtonClick("Exit");
    EXPECT_EQ(ini.GetValue("Sched", "ListWidth", ""), "140");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(folder.logText().contains("Closing down"));
    delete dlg;
    dlg = nullptr;
}

TEST_F(DlgMainCommandsTest, TheZoomBarAndTheDaySpin) {
    // A zoom of 35 gives 2 pixels for five minutes and is stored as TimeDistance.
    dlg->Scroll->setPosition(35);
    EXPECT_EQ(dlg->Sched->timeZoom(), 35);
    EXPECT_EQ(dlg->Sched->fiveMinuteWidth(), 2);
    EXPECT_EQ(ini.GetValue("Sched", "TimeDistance", ""), "35");
    // Back one day and then forward two: kDay - 1 + 2 = kDay + 1.
    dlg->SpinDate_Click(0);
    EXPECT_EQ(dlg->CurrentDate(), kDay - 1);
    dlg->SpinDate_Click(1);
    dlg->SpinDate_Click(1);
    EXPECT_EQ(dlg->CurrentDate(), kDay + 1);
}

TEST_F(DlgMainCommandsTest, TheToolbarsSetUpEntriesRefuseWithoutTheirSelection) {
    struct Case {
        const char* button;
        const char* entry;
        const char* message;
    } cases[] = {
        {"Resource", "EditRes", "Warning!: No resource selected!"},
        {"Group", "EditGroup", "Warning!: Unable to edit group!"},
        {"Resource", "AddRes", "Error!: No group selected!"},
    };
    // With no groups listed, each entry refuses with its own message; note that AddRes gives an
    // error, not a warning.
    sql({"delete from tblGroups"});
    dlg->ShowGroups(0);
    for (const Case& c : cases) {
        messages.clear();
        dlg->Toolbar1->choose(c.button, c.entry);
        EXPECT_EQ(messages, QStringList{c.message}) << c.entry;
    }
}

TEST_F(DlgMainCommandsTest, TheBookingPanelsEmptyWhenThePointerLeavesTheBarsOrTheGroupChanges) {
    booking(kDay, 540, 600, "", 1);
    sql(
        {"insert into tblGroups (GroupName, DayStart, DayEnd, Interval) "
         "values ('Annex', 0, 1440, 30)"});
    dlg->ShowResources(0);
    // Scrolling to 480 on kDay puts minutes 570 and 700 inside the viewport.
    dlg->Sched->scrollTo(kDay, 480);
    // Sends a pointer move with no button pressed to the point of the given minute on kDay,
    // halfway down row 1.
    auto pointAt = [this](int minute) {
        const plat::PlexaroView& v = dlg->Sched->view();
        const QPoint p(int(v.toViewportX(v.scale.xOf(kDay, minute))),
                       v.rows.rowTop(1) + v.rows.height() / 2);
        QMouseEvent e(QEvent::MouseMove, QPointF(p),
                      QPointF(dlg->Sched->viewport()->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(dlg->Sched->viewport(), &e);
    };
    auto panels = [this] {
        QStringList texts;
        for (const char* key : {"Start", "End", "Task", "Person"})
            texts << dlg->StatusBar1->panelText(key);
        return texts.join('|');
    };
    pointAt(570);
    // Minute 570 lies inside the 540 to 600 bar; minute 700 lies on empty chart, which clears the
    // panels.
    EXPECT_EQ(panels(), "09:00 am|10:00 am|Visit|Smith");
    pointAt(700);
    EXPECT_EQ(panels(), "|||");
    pointAt(570);
    dlg->ShowGroups(2);
    EXPECT_EQ(dlg->Sched->title(), "Annex");
    EXPECT_EQ(panels(), "|||");
    // The last group deleted elsewhere: the chart and the panels empty together.
    dlg->ShowGroups(1);
    pointAt(570);
    ASSERT_EQ(panels(), "09:00 am|10:00 am|Visit|Smith");
    // Deleting every group and then reloading empties the chart and the panels together.
    sql({"delete from tblGroups"});
    dlg->ShowGroups(0);
    EXPECT_EQ(dlg->Sched->model().resourceCount(), 0);
    EXPECT_EQ(panels(), "|||");
}
