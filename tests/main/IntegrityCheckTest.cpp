/*
 * Tests ModMain::IntegrityCheck on a database set up by DbFixture: each test seeds rows with SQL,
 * runs the pass, then reads rows and the log back. The fixture opens the database before every
 * test. seed asserts that its statements ran, ids collects a query's first column, and passLines
 * keeps the log lines that mention IntegrityCheck. The cases cover Null names and texts that get
 * repaired, rows whose parent is gone and are deleted, keys that are no numbers, a search that
 * fails midway, a request that arrives during a pass, and a full disk.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>

#include "ClsDAO.h"
#include "ClsLogging.h"
#include "DbFixture.h"
#include "ModMain.h"
#include "MsgBox.h"

namespace {

class IntegrityCheckTest : public DbFixture {
protected:
    // Base setup runs first, then open(), so seed and dao() have an open database from each test's
    // first line.
    void SetUp() override {
        DbFixture::SetUp();
        open();
    }
    // ASSERT_TRUE in a helper only returns from the helper, so a failed seed is reported but the
    // test itself goes on.
    void seed(const QStringList& statements) { ASSERT_TRUE(dao().SqlActions(statements)); }
    // The ids a query yields, in its order.
    QList<int64_t> ids(const QString& sql) {
        QList<int64_t> out;
        auto rs = dao().SqlQuery(sql);
        // A query that fails gives a null rs and thus an empty list, which the comparisons against
        // expected ids then reject.
        for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Field(0).toLong();
        return out;
    }
    // The lines the pass wrote of its own, without time and handle.
    QStringList passLines() {
        QStringList out;
        for (const QString& line : folder.logText().split('\n'))
            if (line.contains("IntegrityCheck")) out << line.section(' ', 2);
        return out;
    }
};

// The three ids are spliced in as SQL text, so "null" or "0" reach the table as literals;
// booking("1", "0", "3") stores CustomerId 0 and ResourceId 3.
QString booking(const QString& taskId, const QString& customerId, const QString& resourceId) {
    return QString(
               "insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
               "CustomerId, ResourceId, Ref01, Ref02, Ref03, Comments) "
               "values (%1, 45000, 540, 600, %2, %3, 'r', 'r', 'r', 'c')")
        .arg(taskId, customerId, resourceId);
}

}  // namespace

// Row 1 of each table carries Null in every repaired column, row 2 empty texts, row 3
// blanks; all rows hang on existing parents, so nothing is deleted.
TEST_F(IntegrityCheckTest, OnlyNullNamesAndTextsAreRepaired) {
    QStringList rows;
    // The order fixes the ids: in each table, row 1 gets Null, row 2 '' and row 3 two blanks,
    // which is what expected[] below relies on.
    for (const char* text : {"null", "''", "'  '"}) {
        const QString t(text);
        rows << "insert into tblGroups (GroupName) values (" + t + ")"
             << "insert into tblResources (GroupId, ResourceName) values (1, " + t + ")"
             << "insert into tblTasks (GroupId, TaskName) values (1, " + t + ")"
             << QString(
                    "insert into tblCustomers (CustomerName, Ref01, Ref02, Ref03) "
                    "values (%1, %1, %1, %1)")
                    .arg(t)
             << QString(
                    "insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                    "CustomerId, ResourceId, Ref01, Ref02, Ref03, Comments) "
                    "values (1, 45000, 540, 600, 1, 1, %1, %1, %1, %1)")
                    .arg(t);
    }
    // Every customer gets a group, so none of them counts as a customer of no group and nothing is
    // deleted.
    rows << "insert into tblCustomerGroups (CustomerId, GroupId) values (1, 1)"
         << "insert into tblCustomerGroups (CustomerId, GroupId) values (2, 1)"
         << "insert into tblCustomerGroups (CustomerId, GroupId) values (3, 1)";
    seed(rows);
    // One booking with only its later references missing.
    seed({"update tblBookings set Ref01 = 'kept' where BookingId = 1"});

    ModMain::IntegrityCheck();

    struct Column {
        const char* table;
        const char* id;
        const char* column;
        const char* repaired;
    };
    const Column columns[] = {
        {"tblGroups", "GroupId", "GroupName", "???"},
        {"tblResources", "ResourceId", "ResourceName", "???"},
        {"tblTasks", "TaskId", "TaskName", "???"},
        {"tblCustomers", "CustomerId", "CustomerName", "???"},
        {"tblCustomers", "CustomerId", "Ref01", ""},
        {"tblCustomers", "CustomerId", "Ref02", ""},
        {"tblCustomers", "CustomerId", "Ref03", ""},
        {"tblBookings", "BookingId", "Ref01", "kept"},
        {"tblBookings", "BookingId", "Ref02", ""},
        {"tblBookings", "BookingId", "Ref03", ""},
        {"tblBookings", "BookingId", "Comments", ""},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(QString("%1.%2").arg(c.table, c.column).toStdString());
        auto rs =
            dao().SqlQuery(QString("select %1 from %2 order by %3").arg(c.column, c.table, c.id));
        ASSERT_TRUE(rs);
        // Three rows in each table show that the repair deleted nothing.
        ASSERT_EQ(rs->RecordCount(), 3);
        const char* expected[] = {c.repaired, "", "  "};
        for (const char* value : expected) {
            // Checked for all three rows, so an empty or blank text must not be turned into Null
            // either.
            EXPECT_FALSE(rs->Field(0).isNull());
            EXPECT_EQ(rs->Field(0).toString(), QString(value));
            rs->MoveNext();
        }
    }
    // Repairs write no line of the pass; only deletions are logged.
    EXPECT_EQ(passLines(), QStringList());
}

TEST_F(IntegrityCheckTest, RowsWithoutParentGoWithTheirChildrenOneLinePerMissingId) {
    // Group 7 is missing, so resources 2 and 3 go, and with them bookings 2 and 3; task 2 and
    // customer 1's link to group 8 point at missing groups yet are kept.
    seed({"insert into tblGroups (GroupName) values ('Clinic')",
          "insert into tblResources (GroupId, ResourceName) values (1, 'Kept')",    // 1
          "insert into tblResources (GroupId, ResourceName) values (7, 'Lost a')",  // 2
          "insert into tblResources (GroupId, ResourceName) values (7, 'Lost b')",  // 3
          "insert into tblTasks (GroupId, TaskName) values (1, 'Visit')",           // 1
          "insert into tblTasks (GroupId, TaskName) values (9, 'Of no group')",     // 2, stays
          "insert into tblCustomers (CustomerName) values ('Member')",              // 1
          "insert into tblCustomers (CustomerName) values ('Of no group')",         // 2
          "insert into tblCustomerGroups (CustomerId, GroupId) values (1, 1)",
          "insert into tblCustomerGroups (CustomerId, GroupId) values (1, 8)",       // stays
          "insert into tblRepeats (SerialNo) values ('0')", booking("1", "1", "1"),  // 1 kept
          booking("1", "1", "2"),    // 2 resource of a lost group
          booking("1", "0", "3"),    // 3 resource of a lost group
          booking("1", "1", "99"),   // 4 resource missing
          booking("55", "1", "1"),   // 5 type missing
          booking("1", "2", "1"),    // 6 customer of no group
          booking("1", "77", "1"),   // 7 customer missing
          booking("2", "1", "1")});  // 8 type of no group: kept

    ModMain::IntegrityCheck();

    EXPECT_EQ(ids("select ResourceId from tblResources order by 1"), QList<int64_t>({1}));
    EXPECT_EQ(ids("select CustomerId from tblCustomers order by 1"), QList<int64_t>({1}));
    EXPECT_EQ(ids("select BookingId from tblBookings order by 1"), QList<int64_t>({1, 8}));
    EXPECT_EQ(ids("select TaskId from tblTasks order by 1"), QList<int64_t>({1, 2}));
    // Customer 1's links to groups 1 and 8 both stay, the second one pointing at a group that does
    // not exist.
    EXPECT_EQ(scalar("select count(*) from tblCustomerGroups"), 2);
    EXPECT_EQ(scalar("select count(*) from tblRepeats"), 1);

    // CustomerId = 2 is expected twice: customer 2 has no row in tblCustomerGroups, and booking 6
    // points at it.
    QStringList lines = passLines();
    // A parent's line comes before the lines of the children it took along.
    EXPECT_LT(lines.indexOf("IntegrityCheck: Delete GroupId = 7"),
              lines.indexOf("IntegrityCheck: Delete ResourceId = 2"));
    // Sorted because only the parent-before-child order above is fixed; the order of the other
    // lines is not.
    lines.sort();
    EXPECT_EQ(
        lines,
        QStringList(
            {"IntegrityCheck: Delete CustomerId = 2", "IntegrityCheck: Delete CustomerId = 2",
             "IntegrityCheck: Delete CustomerId = 77", "IntegrityCheck: Delete GroupId = 7",
             "IntegrityCheck: Delete ResourceId = 2", "IntegrityCheck: Delete ResourceId = 3",
             "IntegrityCheck: Delete ResourceId = 99", "IntegrityCheck: Delete TaskId = 55"}));
}

TEST_F(IntegrityCheckTest, BookingsWithoutACustomerAreKept) {
    // Bookings 1 and 2 carry CustomerId 0 and are kept without a log line; booking 3 points at
    // missing customer 5.
    seed({"insert into tblGroups (GroupName) values ('Clinic')",
          "insert into tblResources (GroupId, ResourceName) values (1, 'Anna')",
          "insert into tblTasks (GroupId, TaskName) values (1, 'Visit')", booking("1", "0", "1"),
          booking("1", "0", "1"), booking("1", "5", "1")});
    ModMain::IntegrityCheck();
    EXPECT_EQ(ids("select BookingId from tblBookings order by 1"), QList<int64_t>({1, 2}));
    EXPECT_EQ(passLines(), QStringList({"IntegrityCheck: Delete CustomerId = 5"}));
}

// A key that is not a number: a Null parent key is no parent (the row goes), but a Null
// customer is no customer (the booking stays); a stray text only ever matches itself.
TEST_F(IntegrityCheckTest, KeysThatAreNoNumbersNeverWidenTheDelete) {
    // The text key '1 or 1=1' must delete only its own resource; if it were spliced into SQL it
    // would also take resource 1, which the ids check below rules out.
    seed({"insert into tblGroups (GroupName) values ('Clinic')",
          "insert into tblResources (GroupId, ResourceName) values (1, 'Kept')",
          "insert into tblResources (GroupId, ResourceName) values ('1 or 1=1', 'Stray')",
          "insert into tblResources (GroupId, ResourceName) values (null, 'Null group')",
          "insert into tblTasks (GroupId, TaskName) values (1, 'Visit')", booking("1", "null", "1"),
          booking("1", "0", "1")});
    ModMain::IntegrityCheck();
    EXPECT_EQ(ids("select ResourceId from tblResources order by 1"), QList<int64_t>({1}));
    EXPECT_EQ(ids("select BookingId from tblBookings order by 1"), QList<int64_t>({1, 2}));
    QStringList lines = passLines();
    lines.sort();
    // The Null GroupId is logged with an empty id after "= ".
    EXPECT_EQ(lines, QStringList({"IntegrityCheck: Delete GroupId = ",
                                  "IntegrityCheck: Delete GroupId = 1 or 1=1"}));
    // Neither odd key may make the pass log an error.
    EXPECT_FALSE(folder.logText().contains("Error"));
}

TEST_F(IntegrityCheckTest, ASearchThatCannotRunEndsThePassKeepingTheStepsBefore) {
    // With tblCustomerGroups dropped, a search on it cannot run; the group and resource steps have
    // already run, while the Null customer and task names stay unrepaired.
    seed({"insert into tblGroups (GroupName) values (null)",
          "insert into tblResources (GroupId, ResourceName) values (4, 'Lost')",
          "insert into tblResources (GroupId, ResourceName) values (1, null)",
          "insert into tblCustomers (CustomerName) values (null)",
          "insert into tblTasks (GroupId, TaskName) values (1, null)",
          "drop table tblCustomerGroups"});
    ModMain::IntegrityCheck();
    EXPECT_EQ(scalar("select count(*) from tblGroups where GroupName = '??\?'"), 1);
    EXPECT_EQ(scalar("select count(*) from tblResources where ResourceName = '??\?'"), 1);
    EXPECT_EQ(scalar("select count(*) from tblResources"), 1);
    EXPECT_EQ(scalar("select count(*) from tblCustomers where CustomerName is null"), 1);
    EXPECT_EQ(scalar("select count(*) from tblTasks where TaskName is null"), 1);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(
        QRegularExpression("ModMain\\.IntegrityCheck: Error 91 at line \\d+ \\(No record set\\)")));
    // The failure is logged once, and the pass logs nothing after it.
    EXPECT_EQ(log.count("ModMain.IntegrityCheck"), 1);
}

// While the pass yields, another request arrives and another workstation puts a row astray
// behind the search that has already run: the request is served by one more pass afterwards.
TEST_F(IntegrityCheckTest, ARequestDuringThePassRunsItOnceMoreAfterwards) {
    seed({"insert into tblResources (GroupId, ResourceName) values (3, 'Lost')"});
    int requests = 0;
    // A zero-timeout single shot fires only once the event loop runs, which here is while the
    // first pass yields; the inner IntegrityCheck call is the request that arrives during the
    // pass.
    QTimer::singleShot(0, [&] {
        ++requests;
        WriteByAnotherProgram(folder, dbPath(),
                              "insert into tblResources (GroupId, ResourceName) values (6, 'Late')");
        ModMain::IntegrityCheck();
    });
    ModMain::IntegrityCheck();
    EXPECT_EQ(requests, 1);
    // Both lost resources are gone, so the late row, written after the first search, was caught by
    // the pass that ran afterwards.
    EXPECT_EQ(scalar("select count(*) from tblResources"), 0);
    EXPECT_EQ(passLines(), QStringList({"IntegrityCheck: Delete GroupId = 3",
                                        "IntegrityCheck: Delete GroupId = 6"}));
}

// A pass the disk has no room for (no file may grow past 1 KB: the first change's journal
// finds none) tells the user who started it why, once; run without the user (a tick) it
// tells nothing. The rows stay as they were.
TEST_F(IntegrityCheckTest, APassOnAFullDiskTellsItsUserOnceThatTheDiskIsFull) {
    seed({"insert into tblResources (GroupId, ResourceName) values (3, 'Lost')",
          "insert into tblGroups (GroupName) values (null)"});
    QStringList told;
    // Each message is recorded as "title: text" and answered OK, so no dialog waits for a user.
    plat::SetMsgBoxHook([&told](const QString& text, int, const QString& title) {
        told << title + ": " + text;
        return int(plat::vbOK);
    });
    {
        // The limit covers both passes; the tick inside the inner scope runs unattended and must
        // record nothing.
        const FileSizeLimit limit(1024);
        {
            const ModMain::Unattended tick;
            ModMain::IntegrityCheck();
        }
        EXPECT_TRUE(told.isEmpty());
        ModMain::IntegrityCheck();
    }
    // The hook captures told by reference, so it is cleared before told goes out of scope.
    plat::SetMsgBoxHook(nullptr);
    EXPECT_EQ(told, QStringList{"Warning!: Unable to repair the database after the change!\r\n\r\n"
                                "The disk of the database is full."});
    // Both the deletion and the name repair were undone: the lost resource is still there and the
    // group name is still Null.
    EXPECT_EQ(scalar("select count(*) from tblResources"), 1);
    EXPECT_EQ(scalar("select count(*) from tblGroups where GroupName is null"), 1);
}
