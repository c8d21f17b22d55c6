/*
 * Tests of ClsDAO's backup and restore, run through a fixture that supplies the database, the
 * host's progress panels and the chosen file. Backup writes one line per record, with fields split
 * by tildes and tagged by a leading letter. Restore reads such a file back into fresh tables, with
 * or without the bookings as chosen beforehand. Further tests cover the failures that must leave
 * an existing file alone and the refusal of a second run while one is busy. The last tests cover
 * GetSubStr, which splits such a line into its fields.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "AppInfo.h"
#include "BackupFixture.h"
#include "ClsMutex.h"

// Another instance of the program, busy with a backup or restore until told to stop.
ROSTIMA_CHILD(backup_holder) {
    // The lock is held from here until the child returns, so the parent sees it as taken for as
    // long as ChildHear waits.
    ClsMutex lock;
    // Exit code 1 tells the parent that the child never got the lock, so the test cannot go on.
    if (!lock.GetMutex(plat::AppExeName() + "_Backup", true, 0)) return 1;
    // "held" is sent only after the lock is taken, so the parent can wait for this line before it
    // starts its own backup.
    ChildSay("held");
    // This blocks until the parent speaks, which keeps the lock for the length of the parent's
    // test.
    ChildHear();
    return 0;
}

// Groups are written in name order, so Clinic comes before Zed. Within a group, resources are
// ordered without regard to case: "alpha" comes before "Dr O'Hara", although 'D' sorts before 'a'
// by byte.
TEST_F(ClsDAOBackup, WritesGroupsByNameEachWithItsRecordsNumberedAndTextsWholeBesideTheirLine) {
    const int32_t d = day(2026, 3, 3);
    ASSERT_TRUE(dao().SqlActions({
        "insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values "
        "('Zed', 0, 1440, 5), ('Clinic', 480, 1080, 15)",
        "insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) values "
        "(2, 'Dr O''Hara', 15, 120, 30), (2, 'alpha', 5, 60, 5)",
        "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) values "
        "(2, 'Check~up', 65280, 10, 60, 20)",
        "insert into tblCustomers (CustomerName, Ref01, Ref02, Ref03) values "
        "('Ann', 'r1', '', 'r''3')",
        "insert into tblCustomerGroups (CustomerId, GroupId) values (1, 2)",
        QString("insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                "CustomerId, ResourceId, RepeatId, Ref01, Ref02, Ref03, Comments) values "
                "(1, %1, 600, 660, 0, 1, 0, '', '', '', ''), "
                "(1, %1, 540, 600, 1, 1, 0, 'a', 'b', 'c', "
                "'it''s' || char(13) || char(10) || 'fine ~ ok')")
            .arg(d),
    }));
    // Expectations follow. A tilde, CR or LF in a text becomes a space on its own line, and a Q
    // line after it holds the whole text with those characters percent-escaped. The K line after
    // each A line gives the booking's resource, type and customer numbers within its group's
    // written lines, with 0 for none. The E line counts the lines of each letter.
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    const QString D = QString::number(d);
    // For example, the comment "it's", CR LF, "fine ~ ok" becomes "it's  fine   ok" on the A line
    // and "it's%0D%0Afine %7E ok" on its Q line. The SQL doubled quotes in 'r''3' come out as r'3.
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(backupFile())),
              "V~Rostima backup~1\n"
              "G~Clinic~480~1080~15\n"
              "R~alpha~5~60~5\n"
              "R~Dr O'Hara~15~120~30\n"
              "T~Check up~10~60~20~65280\n"
              "Q~Check%7Eup\n"
              "C~Ann~r1~~r'3\n"
              "A~Dr O'Hara~Check up~Ann~" +
                  D +
                  "~540~600~a~b~c~it's  fine   ok\n"
                  "Q~Dr O'Hara~Check%7Eup~Ann~a~b~c~it's%0D%0Afine %7E ok\n"
                  "K~2~1~1\n"
                  "A~Dr O'Hara~Check up~~" +
                  D +
                  "~600~660~~~~\n"
                  "Q~Dr O'Hara~Check%7Eup~~~~~\n"
                  "K~2~1~0\n"
                  "G~Zed~0~1440~5\n"
                  "E~G~2~R~2~T~1~C~1~A~2~K~2~Q~3~U~0~D~0\n");
    // Written complete under its own name: no work file is left beside it.
    EXPECT_EQ(QDir(ClsDAO::BackupFolder()).entryList(QDir::Files), QStringList{"20260301.txt"});
}

// Restore replaces what is in the tables, so rows added after the backup do not survive it.
TEST_F(ClsDAOBackup, ThenRestoreGivesTheSameRowsAsSingleBookingsWithEveryTextAsItWas) {
    seed();
    // Bob comes back with his booking in the Annex, and so is of the Annex too.
    QStringList expected = content() << "C|Annex|Bob O'Neil|line\nbreak|a~b|";
    // content() is compared as a sorted list, so the added row must be sorted in as well before
    // the comparison.
    expected.sort();
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    // This group is made after the backup and so is not in the file; the comparison below proves
    // that restore drops it.
    ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('Made later')"));
    choose("20260301.txt", true);
    // choose() picks the file and whether bookings come back; the fixture answers the restore's
    // questions with these values.
    ASSERT_TRUE(dao().Restore(backupFile()));
    EXPECT_EQ(content(), expected);
    // A customer of two groups comes back once, of both, and each booking's customer is
    // of the booking's group.
    EXPECT_EQ(scalar("select count(*) from tblCustomers"), 2);
    // Counts bookings whose customer is not linked to the group of the booking's resource; restore
    // must have added each such link.
    EXPECT_EQ(scalar("select count(*) from tblBookings b where CustomerId <> 0 and not exists "
                     "(select 1 from tblCustomerGroups l join tblResources r on r.GroupId = "
                     "l.GroupId where l.CustomerId = b.CustomerId and r.ResourceId = "
                     "b.ResourceId)"),
              0);
    // Bookings come back one by one, so no booking points at a repeat and no repeat rows are made.
    EXPECT_EQ(scalar("select count(*) from tblBookings where RepeatId <> 0"), 0);
    EXPECT_EQ(scalar("select count(*) from tblRepeats"), 0);
}

// Customers of two and three groups, two of them named alike, one written first into a
// group only for its booking there: each comes back once, of each of its groups, with all
// its bookings on it (and of a group where it has only bookings, as those come back).
TEST_F(ClsDAOBackup, ThenRestoreGivesBackACustomerOfSeveralGroupsOnceWithItsGroupsAndBookings) {
    // Two customers are both named Pat and differ only by Ref01. Sol and Uma each have a booking
    // in a group they are not of.
    const int32_t d = day(2026, 3, 3);
    ASSERT_TRUE(dao().SqlActions({
        "insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values "
        "('Annex', 480, 1080, 15), ('Clinic', 480, 1080, 15), ('Ward', 0, 1440, 30)",
        "insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) values "
        "(1, 'Desk', 15, 120, 30), (2, 'Room', 15, 120, 30), (3, 'Bed', 30, 600, 30)",
        "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) values "
        "(1, 'Visit', 255, 15, 60, 30), (2, 'Visit', 255, 15, 60, 30), "
        "(3, 'Visit', 255, 30, 60, 30)",
        "insert into tblCustomers (CustomerName, Ref01, Ref02, Ref03) values "
        "('Pat', 'p1', '', ''), ('Pat', 'p2', '', ''), ('Sol', 's', '', ''), "
        "('Uma', 'u', '', '')",
        "insert into tblCustomerGroups (CustomerId, GroupId) values "
        "(1, 1), (1, 2), (1, 3), (2, 1), (2, 3), (3, 2), (3, 3), (4, 1)",
        // Resource and type n are of group n; Sol has a booking in the Annex, Uma one in
        // the Clinic, groups they are not of.
        QString("insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                "CustomerId, ResourceId, RepeatId, Ref01, Ref02, Ref03, Comments) values "
                "(1, %1, 540, 570, 1, 1, 0, '', '', '', ''), "
                "(1, %1, 600, 630, 1, 1, 0, '', '', '', ''), "
                "(2, %1, 540, 570, 1, 2, 0, '', '', '', ''), "
                "(3, %1, 540, 570, 1, 3, 0, '', '', '', ''), "
                "(1, %1, 660, 690, 2, 1, 0, '', '', '', ''), "
                "(3, %1, 600, 630, 2, 3, 0, '', '', '', ''), "
                "(1, %1, 720, 750, 3, 1, 0, '', '', '', ''), "
                "(3, %1, 660, 690, 3, 3, 0, '', '', '', ''), "
                "(2, %1, 600, 630, 4, 2, 0, '', '', '', '')")
            .arg(d),
    }));
    // Each customer: name, first reference, groups, bookings (by group).
    auto customers = [this] {
        // Each row reads name|Ref01|groups|groups of the customer's bookings, with both lists
        // sorted. A customer with no bookings ends in an empty last field.
        QStringList rows;
        auto rs = dao().SqlQuery(
            "select c.CustomerName || '|' || c.Ref01 || '|' || ifnull((select "
            "group_concat(GroupName) from (select g.GroupName from tblCustomerGroups l join "
            "tblGroups g on g.GroupId = l.GroupId where l.CustomerId = c.CustomerId order by "
            "1)), '') || '|' || ifnull((select group_concat(GroupName) from (select "
            "g.GroupName from tblBookings b join tblResources r on r.ResourceId = b.ResourceId "
            "join tblGroups g on g.GroupId = r.GroupId where b.CustomerId = c.CustomerId "
            "order by 1)), '') from tblCustomers c order by 1");
        for (; rs && !rs->Eof(); rs->MoveNext()) rows << rs->Field(0).toString();
        return rows;
    };
    // This checks the starting data first, so that a difference after restore can only come from
    // the backup and restore.
    ASSERT_EQ(customers(), (QStringList{"Pat|p1|Annex,Clinic,Ward|Annex,Annex,Clinic,Ward",
                                        "Pat|p2|Annex,Ward|Annex,Ward",
                                        "Sol|s|Clinic,Ward|Annex,Ward", "Uma|u|Annex|Clinic"}));
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    // The same backup is restored twice. With bookings, Sol gains the Annex and Uma the Clinic
    // through their bookings there. Without bookings, each customer keeps only the groups it had.
    const struct {
        bool withBookings;
        QStringList customers;
    } cases[] = {
        {true,
         {"Pat|p1|Annex,Clinic,Ward|Annex,Annex,Clinic,Ward", "Pat|p2|Annex,Ward|Annex,Ward",
          "Sol|s|Annex,Clinic,Ward|Annex,Ward", "Uma|u|Annex,Clinic|Clinic"}},
        {false,
         {"Pat|p1|Annex,Clinic,Ward|", "Pat|p2|Annex,Ward|", "Sol|s|Clinic,Ward|",
          "Uma|u|Annex|"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withBookings ? "with bookings" : "without bookings");
        // Each restore starts from the same file, so the second case does not depend on what the
        // first left behind.
        choose("20260301.txt", c.withBookings);
        // The refusal text of the last restore is printed if the restore returns false.
        ASSERT_TRUE(dao().Restore(backupFile())) << dao().LastRestore().refusal.toStdString();
        EXPECT_EQ(customers(), c.customers);
        EXPECT_EQ(dao().LastRestore().LostBookings(), 0);
        // The two Pats must come back as two customers, and the restore's alike count stays 0
        // here.
        EXPECT_EQ(dao().LastRestore().alike, 0);
    }
}

// Defaults seen in the expectations below: a null DayEnd comes back as 1440, a null resource
// MinTime as 15, a null task Colour as 255, and a null Ref01 as the empty text.
TEST_F(ClsDAOBackup, KeepsRowsWithNullColumnsWhichComeBackWithTheRecordsDefaults) {
    // Rows an older program or a hand edit left with Null columns still carry their
    // bookings; none of them may be lost through a backup and its restore.
    const int32_t d = day(2026, 3, 3);
    ASSERT_TRUE(dao().SqlActions({
        "insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values "
        "('Nulls', 480, null, 15)",
        "insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) "
        "values (1, 'Room', null, 120, 30)",
        "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) "
        "values (1, 'Visit', null, 15, 60, 15)",
        "insert into tblCustomers (CustomerName, Ref01, Ref02, Ref03) values "
        "('Ann', null, 'r2', '')",
        "insert into tblCustomerGroups (CustomerId, GroupId) values (1, 1)",
        QString("insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                "CustomerId, ResourceId, RepeatId, Ref01, Ref02, Ref03, Comments) values "
                "(1, %1, 540, 600, 1, 1, 0, '', '', '', 'kept')")
            .arg(d),
    }));
    // The backup must still succeed, even though the task with a null colour fails to load as a
    // record.
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    choose("20260301.txt", true);
    ASSERT_TRUE(dao().Restore(backupFile()));
    // Rows read as kind|group|fields, sorted, so A comes first and T comes last.
    EXPECT_EQ(content(), QStringList({
                             "A|Nulls|Room|Visit|Ann|" + QString::number(d) + "|540|600||||kept",
                             "C|Nulls|Ann||r2|",
                             "G|Nulls|480|1440|15",
                             "R|Nulls|Room|15|120|30",
                             "T|Nulls|Visit|255|15|60|15",
                         }));
}

// Bob, written into the Annex only for his booking there, does not come back there.
TEST_F(ClsDAOBackup, WithoutAppointmentsRestoresEverythingButTheBookings) {
    seed();
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    // Only group, resource, type and customer rows are kept, so the bookings are left out of the
    // expected rows.
    const QStringList expected = content().filter(QRegularExpression("^[GRTC]\\|"));
    choose("20260301.txt", false);
    ASSERT_TRUE(dao().Restore(backupFile()));
    EXPECT_EQ(content(), expected);
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 0);
    EXPECT_EQ(scalar("select count(*) from tblCustomers"), 2);
}

// Zoe is of no group, so she is written as a customer in the Clinic because of her booking there,
// and her K number is 2. A gone type (id 9) and a gone customer (id 9) leave their name fields
// empty and their numbers 0. The Annex's Talk is named with number 0, because it is not of the
// booking's group.
TEST_F(ClsDAOBackup, NamesRecordsOfOtherGroupsWithoutANumberAndLeavesGoneOrNullNamesEmpty) {
    const int32_t d = day(2026, 3, 3);
    ASSERT_TRUE(dao().SqlActions({
        "insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values "
        "('Annex', 0, 1440, 5), ('Clinic', 480, 1080, 15)",
        "insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) values "
        "(2, 'Desk', 15, 120, 30)",
        "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) values "
        "(1, 'Talk', 1, 10, 60, 20), (2, 'Visit', null, 10, 60, 20)",
        "insert into tblCustomers (CustomerName, Ref01, Ref02, Ref03) values "
        "('Ann', '', '', ''), ('Zoe', '', '', '')",
        "insert into tblCustomerGroups (CustomerId, GroupId) values (1, 2)",
        // The Annex's type and a customer of no group (written in the group of the
        // booking); a type that is gone and one whose colour is null (it does not load as a
        // record, but is kept).
        QString("insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                "CustomerId, ResourceId, RepeatId, Ref01, Ref02, Ref03, Comments) values "
                "(1, %1, 540, 600, 2, 1, 0, '', '', '', ''), "
                "(9, %1, 600, 660, 1, 1, 0, '', '', '', ''), "
                "(2, %1, 660, 720, 9, 1, 0, '', '', '', ''), "
                "(1, %1, 720, 780, 1, 1, 0, '', '', '', '')")
            .arg(d),
    }));
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    const QString D = QString::number(d);
    // The Annex has no resource, so its G line is followed only by its T line. Every booking is on
    // the Clinic's Desk and is therefore written in the Clinic.
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(backupFile())),
              "V~Rostima backup~1\n"
              "G~Annex~0~1440~5\n"
              "T~Talk~10~60~20~1\n"
              "G~Clinic~480~1080~15\n"
              "R~Desk~15~120~30\n"
              "T~Visit~10~60~20~255\n"
              "C~Ann~~~\n"
              "C~Zoe~~~\n"
              "U\n"
              "A~Desk~Talk~Zoe~" +
                  D +
                  "~540~600~~~~\n"
                  "K~1~0~2\n"
                  "A~Desk~~Ann~" +
                  D +
                  "~600~660~~~~\n"
                  "K~1~0~1\n"
                  "A~Desk~Visit~~" +
                  D +
                  "~660~720~~~~\n"
                  "K~1~1~0\n"
                  "A~Desk~Talk~Ann~" +
                  D +
                  "~720~780~~~~\n"
                  "K~1~0~1\n"
                  "E~G~2~R~1~T~2~C~2~A~4~K~4~Q~0~U~1~D~0\n");
    // The type whose colour is null is said once, and written with the default colour.
    EXPECT_EQ(folder.logText().count("ClsTask.Load: Error 94"), 1);
}

// The old file is written to beforehand; afterwards it must still hold the same bytes, and no
// second file may be left in the folder.
TEST_F(ClsDAOBackup, AQueryWithoutRecordSetFailsTheBackupAndKeepsTheFileThatWasThere) {
    seed();
    WriteTestFile(backupFile(), "the backup of last week\n");
    // With the table gone, the task query for each group has no record set, and the backup stops
    // at that point.
    ASSERT_TRUE(dao().SqlAction("drop table tblTasks"));
    EXPECT_EQ(dao().Backup(backupFile()), Saved::NotRead);
    EXPECT_EQ(ReadTestFile(backupFile()), "the backup of last week\n");
    EXPECT_EQ(QDir(ClsDAO::BackupFolder()).entryList(QDir::Files), QStringList{"20260301.txt"});
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains("in ClsDAO.Backup ("));
    // The log must name the method and give the failing SQL, which is the per-group task query.
    EXPECT_TRUE(log.contains("SqlStr = select * from tblTasks where GroupId = "));
}

// Another program locks the database once a booking's day shows, before its names are
// read: the backup fails rather than write a name it did not read, and the old file stays.
TEST_F(ClsDAOBackup, ABookingsNameThatCannotBeReadFailsTheBackupAndKeepsTheFileThatWasThere) {
    ASSERT_TRUE(dao().SqlActions({
        "insert into tblGroups (GroupName) values ('Clinic')",
        "insert into tblResources (GroupId, ResourceName) values (1, 'Desk')",
        "insert into tblTasks (GroupId, TaskName) values (2, 'Talk')",  // read by its id
        QString("insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                "CustomerId, ResourceId) values (1, %1, 540, 600, 0, 1)")
            .arg(day(2026, 3, 3)),
    }));
    WriteTestFile(backupFile(), "the backup of last week\n");
    // The wait on a locked database is kept short, so that the lock fails the read quickly rather
    // than stalling the test.
    dao().setBusyWaitMs(200);
    // The optional makes sure the database is locked only once, on the first panel that shows the
    // booking's day.
    std::optional<HeldDatabase> held;
    // The task has GroupId 2, which is of no written group, so its name is read by its id after
    // the day's panel shows, and that read meets the lock.
    host.onPanel = [&] {
        if (host.panels.last() == "Person=3 March 2026" && !held) held.emplace(folder, dbPath());
    };
    EXPECT_EQ(dao().Backup(backupFile()), Saved::NotRead);
    EXPECT_EQ(ReadTestFile(backupFile()), "the backup of last week\n");
}

// host records each panel text as "Task=..." or "Person=...", together with the state of input and
// timer while the work runs and after it ends.
TEST_F(ClsDAOBackup, ShowsProgressWithTheInputOffAndClearsItAfterwards) {
    seed();
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    EXPECT_TRUE(host.panels.contains("Task=Annex"));
    EXPECT_TRUE(host.panels.contains("Person=Dr O'Hara"));
    EXPECT_TRUE(host.panels.contains("Person=3 March 2026"));
    choose("20260301.txt", true);
    // The panels are cleared so that the checks below see only what the restore showed.
    host.panels.clear();
    ASSERT_TRUE(dao().Restore(backupFile()));
    EXPECT_TRUE(host.panels.contains("Task=Clinic"));
    EXPECT_TRUE(host.panels.contains("Person=4 March 2026"));
    EXPECT_TRUE(host.inputOffWhileWorking);
    EXPECT_TRUE(host.input);
    EXPECT_TRUE(host.timer);
    // The last two panels must blank both texts, so nothing stale stays on screen after the
    // restore.
    EXPECT_EQ(host.panels.mid(host.panels.size() - 2), (QStringList{"Task=", "Person="}));
}

// A backup and then a restore are started from inside the running backup's first progress panel;
// both must fail at once instead of waiting.
TEST_F(ClsDAOBackup, ABackupAskedForWhileOneRunsIsRefusedAtOnce) {
    seed();
    QElapsedTimer clock;
    bool asked = false, inner = true;
    // asked limits the nested calls to the first panel; without it, each panel of the outer backup
    // would start them again.
    host.onPanel = [&] {
        if (asked) return;
        asked = true;
        clock.start();
        // inner is true if either nested call succeeds. The || skips the restore when the backup
        // was done, which would fail the test anyway.
        inner = dao().Backup(backupFile("2.txt")) == Saved::Done || dao().Restore(backupFile());
    };
    ASSERT_EQ(dao().Backup(backupFile()), Saved::Done);
    EXPECT_FALSE(inner);
    // Under a second means the nested call was refused, not kept waiting on the lock that the
    // outer backup holds.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(QFile::exists(backupFile("2.txt")));
}

TEST_F(ClsDAOBackup, AnotherInstanceHoldingTheBackupLockMakesBackupReturnFalseUnwritten) {
    seed();
    // The child takes the mutex named after the program with "_Backup", which is the same lock
    // that Backup needs.
    ChildProcess peer(folder, "backup_holder");
    ASSERT_EQ(peer.readLine(), "held");
    // The lock is busy, so Backup reports NotRead, writes no file and logs nothing under its own
    // name. It still gives the timer and input back to the host.
    EXPECT_EQ(dao().Backup(backupFile()), Saved::NotRead);  // after its 10 s wait
    EXPECT_FALSE(QFile::exists(backupFile()));
    EXPECT_TRUE(host.timer);
    EXPECT_TRUE(host.input);
    EXPECT_FALSE(folder.logText().contains("ClsDAO.Backup"));
    // This releases the child's ChildHear, so it returns 0 and lets go of the lock.
    peer.say("quit");
    EXPECT_EQ(peer.finish(), 0);
}

// One GetSubStr case: the line, the 1-based field index, and the field expected.
struct SubStrCase {
    const char* line;
    int16_t index;
    const char* field;
};
// gtest uses this to show a failing parameter as its line and index, not as raw bytes.
void PrintTo(const SubStrCase& c, std::ostream* os) {
    *os << '"' << c.line << "\" field " << c.index;
}

// Parameterised fixture that runs the one test below once for each SubStrCase.
class ClsDAOGetSubStr : public ::testing::TestWithParam<SubStrCase> {};

TEST_P(ClsDAOGetSubStr, GivesTheFieldCountingTheLetterAsOne) {
    EXPECT_EQ(ClsDAO::GetSubStr(GetParam().line, GetParam().index), GetParam().field);
}

// Field 1 is the leading letter. Index 0 and an index past the last field give "". An empty field
// between two tildes gives "", and the field after it is still counted, as index 5 giving "45000"
// shows. An empty line gives "" too.
INSTANTIATE_TEST_SUITE_P(Fields, ClsDAOGetSubStr,
                         ::testing::Values(SubStrCase{"G~Morning~480~720~15", 1, "G"},
                                           SubStrCase{"G~Morning~480~720~15", 2, "Morning"},
                                           SubStrCase{"G~Morning~480~720~15", 5, "15"},
                                           SubStrCase{"G~Morning~480~720~15", 6, ""},
                                           SubStrCase{"G~Morning~480~720~15", 0, ""},
                                           SubStrCase{"A~Desk~Visit~~45000", 4, ""},
                                           SubStrCase{"A~Desk~Visit~~45000", 5, "45000"},
                                           SubStrCase{"", 1, ""}));

// A negative index gives the empty text and is logged as an error trapped in GetSubStr.
TEST(ClsDAOGetSubStrNegative, IsATrappedErrorGivingTheEmptyText) {
    // A program folder of its own gives the log that the check below reads.
    TempProgramFolder folder;
    EXPECT_EQ(ClsDAO::GetSubStr("G~Morning", -1), "");
    EXPECT_TRUE(folder.logText().contains("in ClsDAO.GetSubStr ("));
}
