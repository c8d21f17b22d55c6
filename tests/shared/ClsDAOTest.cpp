/*
 * Tests the database access object against real SQLite files in a scratch folder supplied by
 * DbFixture, which also gives the database path, the log text and single-value queries. The areas
 * covered are nested opening and closing, refusal of files that can be found but not used,
 * unwritable folders and full disks, the checks each statement passes before it runs, Jet syntax
 * read as SQLite, bound values, busy waits, the named lock shared between instances, and the
 * reporting of changes made by other programs. Other workstations are child processes declared
 * with ROSTIMA_CHILD and driven one line at a time: the parent says a command and reads the reply.
 * Tests that install a FakeHost watch the timer and wait-pointer state that statements switch and
 * put back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "ClsMutex.h"
#include "DbFixture.h"
#include "ErrorText.h"
#include "UserSlots.h"

namespace {
// One fixed booking row, used by tests and child processes alike. Tests count rows in tblBookings
// to see how many of these inserts took effect.
const char* kInsertBooking =
    "insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, CustomerId, "
    "ResourceId, RepeatId) values (1, 45000, 540, 600, 0, 1, 0)";
}

// A second workstation: opens the database and changes bookings when told.
ROSTIMA_CHILD(dao_peer) {
    // The child works through the same shared DAO instance the program uses; args[0] is the
    // database path handed over by the parent.
    ClsDAO& dao = SharedObjects::DAO();
    // Exits without saying "open", so a parent waiting for that word sees the failure at once.
    if (dao.DbOpen(args[0]) != 0) return 1;
    ChildSay("open");
    // Reads commands until an empty line or "quit"; any other unknown command gets no reply.
    for (QString cmd = ChildHear(); !cmd.isEmpty() && cmd != "quit"; cmd = ChildHear()) {
        // The reply tells the parent that the write is finished, so its next DbUpdated poll can
        // see it.
        if (cmd == "book") ChildSay(dao.SqlAction(kInsertBooking) ? "done" : "failed");
        if (cmd == "set") {
            dao.PropertySet("Owner", "peer");
            ChildSay("done");
        }
    }
    dao.DbClose();
    return 0;
}

using ClsDAOOpen = DbFixture;

// Worked count: the fixture's open() and this DbOpen take the count to 1 and then 2, with log tags
// [1] and [2]. The closes take it to 1 and then 0, and the extra close leaves it at 0. That is why
// "Database close [0]" appears twice and no error line is written.
TEST_F(ClsDAOOpen, NestedOpenAndCloseOnlyCountAndLogTheirCounts) {
    open();
    ASSERT_EQ(dao().DbOpen(dbPath()), 0);
    dao().DbClose();
    EXPECT_EQ(dao().OpenCount(), 1);
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 0);  // still open
    dao().DbClose();
    dao().DbClose();
    EXPECT_EQ(dao().OpenCount(), 0);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains("Open database [1]   " + dbPath()));
    EXPECT_TRUE(log.contains("Open database [2]   " + dbPath()));
    EXPECT_TRUE(log.contains("Database close [1]"));
    EXPECT_TRUE(log.contains("GetUserCount() = 1"));
    EXPECT_EQ(log.count("Database close [0]"), 2);
    EXPECT_FALSE(log.contains("in ClsDAO.DbClose ("));  // a close too many is no error
}

// Each of the four paths is missing, empty, plain text or a zero-byte file. Each is refused with
// status 2, yet OpenCount still becomes 1, so the caller must balance the attempt with a close.
TEST_F(ClsDAOOpen, AFileThatIsMissingEmptyOrNotADatabaseGivesStatusTwoAndCreatesNothing) {
    QFile text(folder.file("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database at all, just some words in a file\n");
    text.close();
    QFile empty(folder.file("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The empty QString is included, so a path that names nothing takes the same refusal path as a
    // missing file.
    for (const QString& path : {folder.file("missing.mdb"), QString(), folder.file("notes.txt"),
                                folder.file("empty.mdb")}) {
        ClsDAO d;
        EXPECT_EQ(d.DbOpen(path), 2) << path.toStdString();
        EXPECT_EQ(d.OpenCount(), 1);
        EXPECT_EQ(d.SqlQuery("select 1"), nullptr);
    }
    // The failed opens neither create the missing file nor write a schema into the empty one.
    EXPECT_FALSE(QFile::exists(folder.file("missing.mdb")));
    EXPECT_EQ(QFileInfo(folder.file("empty.mdb")).size(), 0);
    // A refused open writes only an error line from DbOpen, never the "Open database [n]" line of
    // a successful one.
    EXPECT_FALSE(folder.logText().contains("Open database ["));
    EXPECT_TRUE(folder.logText().contains("in ClsDAO.DbOpen ("));
}

namespace {
// Makes a file read-only for this process, also for root (through the immutable flag,
// where the file system has one); back to normal on destruction.
class ReadOnlyFile {
public:
    // Root ignores permission bits, so for root the file gets the immutable flag; anyone else gets
    // mode 0444. m_done records whether that worked, and the test skips when it did not.
    explicit ReadOnlyFile(const QString& path) : m_path(QFile::encodeName(path)) {
        m_done = geteuid() == 0 ? setImmutable(true) : chmod(m_path.constData(), 0444) == 0;
    }
    // Undoes the change whether or not it succeeded, putting the mode to 0644 rather than to
    // whatever the file had before.
    ~ReadOnlyFile() {
        if (geteuid() == 0)
            setImmutable(false);
        else
            chmod(m_path.constData(), 0644);
    }
    bool done() const { return m_done; }

private:
    // Reads the current flags and changes only the immutable bit, keeping the others. If open
    // fails, the short-circuit skips both ioctls. The descriptor is closed on every path, and the
    // result is true only when both ioctls succeed.
    bool setImmutable(bool on) {
        const int fd = open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) close(fd);
        return ok;
    }
    QByteArray m_path;
    bool m_done = false;
};

// The order of the enumerators must match the names array in unusableName, which is indexed by
// their value.
enum class Unusable {
    SlotFileIsAFolder,
    HeldLockedByAnother,
    ReadOnly,
    Damaged,
    Truncated,
    ForeignSchema
};
// Gives each enumerator the name gtest uses for its parameter. A new enumerator needs a name at
// the same position.
std::string unusableName(Unusable u) {
    const char* names[] = {"SlotFileIsAFolder", "HeldLockedByAnother", "ReadOnly",
                           "Damaged",           "Truncated",           "ForeignSchema"};
    return names[static_cast<int>(u)];
}
}  // namespace

// A database that can be found but not used fails the open with a line saying why, and
// leaves nothing open: no connection, no user slot, no slot file beside it. The close that
// balances it writes nothing more: neither an error line nor a "Database close" line.
class ClsDAOOpenRefuses : public DbFixture, public ::testing::WithParamInterface<Unusable> {};

TEST_P(ClsDAOOpenRefuses, WithAClearLineAndNothingLeftOpen) {
    std::unique_ptr<HeldDatabase> holder;
    std::unique_ptr<ReadOnlyFile> readOnly;
    QString why;
    switch (GetParam()) {
        case Unusable::SlotFileIsAFolder:
            // A folder standing where the slot file belongs makes taking a user slot fail. This is
            // the only case where ".users" exists afterwards and where UserSlots::Count reports
            // -1.
            ASSERT_TRUE(QDir().mkdir(dbPath() + ".users"));
            why = "Error 75 at line 4 in ClsDAO.DbOpen (Cannot take a user slot for " + dbPath();
            break;
        case Unusable::HeldLockedByAnother:
            // A second process holds the database, so DbOpen fails only after its full busy wait.
            holder = std::make_unique<HeldDatabase>(folder, dbPath());
            ASSERT_TRUE(holder->held());
            why = "Error 3260 at line 4 in ClsDAO.DbOpen (The database is busy";
            break;
        case Unusable::ReadOnly:
            readOnly = std::make_unique<ReadOnlyFile>(dbPath());
            // Skips when neither chmod nor the immutable flag could be applied on this file
            // system.
            if (!readOnly->done()) GTEST_SKIP() << "this file system cannot make it read-only";
            why =
                "Error 70 at line 4 in ClsDAO.DbOpen (The database file is read-only: " + dbPath();
            break;
        case Unusable::Damaged: {
            QFile f(dbPath());
            // Writes 200 bytes of 0xff starting at offset 100, leaving the 100-byte SQLite file
            // header intact. The file is still taken for SQLite, but its first page no longer
            // reads.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(100));
            f.write(QByteArray(200, '\xff'));  // the first page's table of contents
            why = "Error 3011 at line 4 in ClsDAO.DbOpen (database disk image is malformed)";
            break;
        }
        case Unusable::Truncated:
            // Cuts the file to 8192 bytes, which the engine reports as malformed, the same as the
            // damaged case.
            ASSERT_TRUE(QFile::resize(dbPath(), 8192));
            why = "Error 3011 at line 4 in ClsDAO.DbOpen (database disk image is malformed)";
            break;
        case Unusable::ForeignSchema: {
            // Replaces the file with a valid SQLite database holding only an unrelated table. The
            // engine opens it, and the DAO's own check then refuses it.
            ASSERT_TRUE(QFile::remove(dbPath()));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(dbPath()).constData(), &db), SQLITE_OK);
            sqlite3_exec(db, "create table Invoices (Id integer)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            why = "Error 3049 at line 4 in ClsDAO.DbOpen (Not a Rostima database: " + dbPath();
            break;
        }
    }
    EXPECT_EQ(dao().DbOpen(dbPath()), 2);  // a locked file after the 10 s busy wait
    EXPECT_EQ(dao().OpenCount(), 1);
    EXPECT_EQ(dao().SqlQuery("select 1"), nullptr);
    // No user slot is left taken after the refusal. The folder case reads -1 because its slot file
    // cannot be read at all.
    EXPECT_EQ(plat::UserSlots::Count(dbPath()), GetParam() == Unusable::SlotFileIsAFolder ? -1 : 0);
    EXPECT_EQ(QFileInfo::exists(dbPath() + ".users"), GetParam() == Unusable::SlotFileIsAFolder);
    // With the open refused, CompactDb must act on nothing: no slot file appears and no OldDb.mdb
    // is made in the folder.
    dao().CompactDb();  // neither compacts the file nor makes a slot file beside it
    EXPECT_EQ(QFileInfo::exists(dbPath() + ".users"), GetParam() == Unusable::SlotFileIsAFolder);
    EXPECT_FALSE(QFile::exists(folder.file("OldDb.mdb")));
    // This close balances the refused open. The log checks below show it writes neither a close
    // line nor an error line.
    dao().DbClose();
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(why)) << log.toStdString();
    EXPECT_FALSE(log.contains("in ClsDAO.DbClose ("));
    EXPECT_FALSE(log.contains("Database close ["));
    EXPECT_FALSE(log.contains("Open database ["));
}

INSTANTIATE_TEST_SUITE_P(Files, ClsDAOOpenRefuses,
                         ::testing::Values(Unusable::SlotFileIsAFolder,
                                           Unusable::HeldLockedByAnother, Unusable::ReadOnly,
                                           Unusable::Damaged, Unusable::Truncated,
                                           Unusable::ForeignSchema),
                         [](const auto& info) { return unusableName(info.param); });

// A workstation that may write only where the permission bits let it: opens the database
// and books when told, saying what the user would be told of a booking not saved.
ROSTIMA_CHILD(dao_plain_user) {
    // Returns 2 when the child cannot be made to obey the permission bits; the parent expects 0
    // from finish(), so that case fails the test.
    if (!ObeyFilePermissions()) return 2;
    ClsDAO& dao = SharedObjects::DAO();
    // A refusal is reported as "refused: " plus the DAO's own text and exit code 0, so the parent
    // can compare the exact message.
    if (dao.DbOpen(args[0]) != 0) {
        ChildSay("refused: " + dao.OpenFailure());
        return 0;
    }
    ChildSay("open");
    // Any command other than "book", including "quit", ends the loop and closes the database.
    for (QString cmd = ChildHear(); cmd == "book"; cmd = ChildHear())
        ChildSay(dao.SqlAction(kInsertBooking) ? "done"
                                               : err::NotWritten("saved", dao.FailureCause()));
    dao.DbClose();
    return 0;
}

// Every change makes a journal beside the database: in a folder that takes no new file a
// database is refused at its open, naming the folder, and one whose folder stops taking
// files while it is open says that it cannot be written (not that it is busy).
TEST_F(ClsDAOOpen, ADatabaseInAFolderThatCannotBeWrittenIsRefusedOrToldSo) {
    const QString shared = folder.file("shared");
    const QString db = shared + "/Rostima.mdb";
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(ClsDAO::CreateDatabase(db));
    // Mode 0555 takes write permission off the folder and 0755 gives it back. The destructor
    // restores it even when an assertion ends the test early.
    struct Writable {
        QByteArray folder;
        void set(bool on) { chmod(folder.constData(), on ? 0755 : 0555); }
        ~Writable() { set(true); }
    } writable{QFile::encodeName(shared)};

    // The first child opens the database while the folder is writable, so its first booking
    // succeeds.
    ChildProcess working(folder, "dao_plain_user", {db});
    ASSERT_EQ(working.readLine(), "open");
    working.say("book");
    EXPECT_EQ(working.readLine(), "done");
    // From here the journal cannot be created beside the database. The next booking's cause must
    // read as "cannot be written", not as a busy database.
    writable.set(false);
    working.say("book");
    EXPECT_EQ(working.readLine(), "The database cannot be written; nothing was saved.");
    working.say("quit");
    EXPECT_EQ(working.finish(), 0);

    // A child that starts while the folder is read-only is refused at the open. The message names
    // the folder and carries the system's error text.
    ChildProcess starting(folder, "dao_plain_user", {db});
    EXPECT_EQ(starting.readLine(), "refused: The database cannot be written: its folder " + shared +
                                       " cannot be written (Permission denied)");
    EXPECT_EQ(starting.finish(), 0);
}

// A real full disk, where the system allows a small one to be mounted: the engine's "full"
// is told as the disk being full, and the database keeps what it had.
TEST_F(ClsDAOOpen, AFullDiskIsToldAsSuch) {
    const QString disk = folder.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    // Mounting needs privilege, so the test skips where a 256 KiB tmpfs cannot be mounted.
    if (mount("tmpfs", qPrintable(disk), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small disk can be mounted here";
    // Detaches the mount lazily on destruction, so it goes away even if a file on it is still
    // open.
    struct Unmount {
        QString at;
        ~Unmount() { umount2(qPrintable(at), MNT_DETACH); }
    } unmount{disk};
    const QString db = disk + "/Rostima.mdb";
    ASSERT_TRUE(ClsDAO::CreateDatabase(db));
    ASSERT_EQ(dao().DbOpen(db), 0);
    const QString add = "insert into tblCustomers (CustomerName) values (?)";
    int added = 0;
    while (added < 1000 && dao().SqlAction(add, {QString(4000, 'x')})) ++added;
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 1000);
    // The engine's "full" result is classified as DiskFull, while the log keeps the engine's own
    // wording.
    EXPECT_EQ(dao().FailureCause(), err::DbCause::DiskFull);
    EXPECT_EQ(err::NotWritten("saved", dao().FailureCause()),
              "The disk of the database is full; nothing was saved.");
    EXPECT_TRUE(folder.logText().contains("(database or disk is full)"));
    // The row count equals the successful inserts, so the failed insert left no part of its row
    // behind.
    EXPECT_EQ(scalar("select count(*) from tblCustomers"), added);
    dao().DbClose();
}

using ClsDAOStatements = DbFixture;

// The name lookup ignores case, and Field(1) matching shows CustomerName is the second column of
// select *.
TEST_F(ClsDAOStatements, QueryIsASnapshotKeepingNullApartAndFieldsByNameWithoutCase) {
    open();
    ASSERT_TRUE(dao().SqlAction(
        "insert into tblCustomers (CustomerName, Ref01, Ref02) values ('O''Brien', '', '0')"));
    auto rs = dao().SqlQuery("select * from tblCustomers");
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("customername").toString(), "O'Brien");
    EXPECT_EQ(rs->Field(1).toString(), "O'Brien");
    // An empty string stays distinct from Null, and Ref03, never given a value, reads as Null.
    EXPECT_FALSE(rs->Field("Ref01").isNull());
    EXPECT_EQ(rs->Field("Ref01").toString(), "");
    EXPECT_EQ(rs->Field("Ref02").toLong(), 0);
    EXPECT_TRUE(rs->Field("Ref03").isNull());
    EXPECT_EQ(dao().LastInsertId(), rs->Field("CustomerId").toLong());
    // With a single row, one MoveNext reaches the end.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

// SqlQuery refuses writes and SqlAction refuses selects. Text holding a second statement is
// refused before any part of it runs, which the zero booking count proves. A trailing semicolon
// followed only by a comment is still accepted.
TEST_F(ClsDAOStatements, AStatementOfTheWrongKindOrASecondStatementIsRefusedUnrun) {
    open();
    EXPECT_EQ(dao().SqlQuery(kInsertBooking), nullptr);
    EXPECT_FALSE(dao().SqlAction("select * from tblBookings"));
    EXPECT_FALSE(dao().SqlAction(QString(kInsertBooking) + "; delete from tblGroups"));
    EXPECT_EQ(dao().SqlQuery("select 1; select 2"), nullptr);
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 0);
    EXPECT_TRUE(dao().SqlAction(QString(kInsertBooking) + ";  -- trailing comment"));
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains("in ClsDAO.SqlQuery ("));
    EXPECT_TRUE(log.contains("in ClsDAO.SqlAction ("));
    // A refused statement is logged with its text after "SqlStr = ".
    EXPECT_TRUE(log.contains("SqlStr = select * from tblBookings"));
}

TEST_F(ClsDAOStatements, JetDeleteStarIsReadAsAPlainDelete) {
    open();
    ASSERT_TRUE(dao().SqlAction(kInsertBooking));
    EXPECT_TRUE(dao().SqlAction("Delete * From tblBookings where BookingId > 0"));
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 0);
}

// The + joins when text takes part, whether a column or a literal. The + inside 'a+b' and inside
// the stored name is left as it is, and a Null operand gives Null.
TEST_F(ClsDAOStatements, JetTextPlusJoinsTextsWhileNumbersStillAdd) {
    open();
    ASSERT_TRUE(dao().SqlAction("insert into tblCustomers (CustomerName) values ('Ann+Bo')"));
    struct Case {
        const char* sql;
        const char* expected;  // "<null>" for a Null
    };
    const Case cases[] = {
        {"select (select CustomerName from tblCustomers) + ''", "Ann+Bo"},
        {"select 'x' +(select CustomerName from tblCustomers)", "xAnn+Bo"},
        {"select 'it''s' + 'a+b'", "it'sa+b"},
        {"select (select CustomerName from tblCustomers where CustomerId = 0) + ''", "<null>"},
        {"select 1 + 2", "3"},
        {"select \"CustomerName\" + 1 from tblCustomers", "1"},
    };
    for (const Case& c : cases) {
        auto rs = dao().SqlQuery(c.sql);
        ASSERT_NE(rs, nullptr) << c.sql;
        const DbValue& v = rs->Field(0);
        EXPECT_EQ(v.isNull() ? QString("<null>") : v.toString(), c.expected) << c.sql;
    }
}

// The second statement names a missing table, so the first insert is undone with it.
TEST_F(ClsDAOStatements, SeveralWritesAreAllOrNothing) {
    open();
    EXPECT_FALSE(dao().SqlActions({kInsertBooking, "insert into tblNowhere values (1)"}));
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 0);
    EXPECT_TRUE(dao().SqlActions({kInsertBooking, kInsertBooking}));
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 2);
}

// Another program holds the database: the first statement of a command waits for it and
// fails; the next ones fail at once, until one succeeds or the user starts another command.
TEST_F(ClsDAOStatements, AfterOneFailedWaitTheNextStatementsFailAtOnceUntilOneSucceeds) {
    // Three ways another process can hold the database, each paired with a statement it blocks.
    open();
    const struct {
        HeldDatabase::Kind hold;
        std::function<bool()> statement;
    } cases[] = {
        {HeldDatabase::Exclusive,
         [&] { return dao().SqlQuery("select count(*) from tblBookings") != nullptr; }},
        {HeldDatabase::Writing, [&] { return dao().SqlAction(kInsertBooking); }},
        {HeldDatabase::Reading,  // a transaction's commit waits for the reader
         [&] {
             DbTransaction t(dao());
             return dao().SqlAction(kInsertBooking, {}) && t.Commit();
         }},
    };
    // A 500 ms busy wait keeps the test short; the default is put back at the end of the loop.
    dao().setBusyWaitMs(500);
    FakeHost host;  // the pointer shows a wait once, and only a wait
    SharedObjects::SetHost(&host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        HeldDatabase held(folder, dbPath(), c.hold);
        ASSERT_TRUE(held.held());
        // WaitAgain makes the next statement wait as if a new command had begun, so each case
        // starts its own spell.
        dao().WaitAgain();
        host.waits = 0;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(c.statement());
        // The 450 ms lower bound leaves a margin below the 500 ms wait for timer granularity.
        EXPECT_GE(clock.elapsed(), 450);
        EXPECT_TRUE(dao().Failing());
        EXPECT_FALSE(dao().FailureTold());  // a new spell, untold
        // Once the spell is marked as told, the next blocked statement fails in under 200 ms
        // without waiting.
        dao().NoteFailureTold();
        clock.restart();
        EXPECT_FALSE(c.statement());
        EXPECT_LT(clock.elapsed(), 200);
        held.release();
        // After the hold is released, the statement succeeds and ends the failing spell.
        EXPECT_TRUE(c.statement());
        EXPECT_FALSE(dao().Failing());
        EXPECT_EQ(host.waits, 1);  // neither the spell's nor a free statement waited
    }
    dao().setBusyWaitMs(ClsDAO::kBusyWaitMs);
}

TEST_F(ClsDAOStatements, AggressiveDebugLogsOnlyStatementsThatBeginWithLowerCaseDelete) {
    open();
    dao().setAggressiveDebug(true);
    // Only the first statement starts with exactly "delete". The update, the capital "Delete" and
    // the one with a leading space run but are not logged.
    for (const char* sql :
         {"delete from tblMenu where MenuId = 1",
          "update tblMenu set MenuType = 2 where MenuId = 3",
          "Delete from tblMenu where MenuId = 4", " delete from tblMenu where MenuId = 5"})
        EXPECT_TRUE(dao().SqlAction(sql));
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(" delete from tblMenu where MenuId = 1\n"));
    EXPECT_FALSE(log.contains("MenuId = 3"));
    EXPECT_FALSE(log.contains("MenuId = 4"));
    EXPECT_FALSE(log.contains("MenuId = 5"));
}

// Each case clears tblMenu, inserts row 7 through placeholders and reads it back, so values pass
// through binding both ways.
TEST_F(ClsDAOStatements, BoundValuesArriveAsGivenWithNullApartFromZeroAndEmpty) {
    open();
    // The text holds an apostrophe, % sequences, a comment marker, a "?", a semicolon and
    // non-ASCII characters. None of these may be taken as SQL or as a format.
    const QString awkward = "it's 100%1 -- ?; '' %9\n\u00e9\u4e2d";
    const struct {
        const char* what;
        SqlValue value;
        bool null;
        QString text;
    } cases[] = {
        {"awkward text", awkward, false, awkward},
        {"empty text", QString(""), false, ""},
        {"null QString", QString(), false, ""},
        {"zero", 0, false, "0"},
        {"Null", SqlValue(), true, ""},
        {"64-bit", int64_t{1} << 40, false, "1099511627776"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dao().SqlAction("delete from tblMenu"));
        ASSERT_TRUE(
            dao().SqlAction("insert into tblMenu (MenuId, MenuDesc, MenuType) "
                            "values (?, ?, '?')",
                            {7, c.value}))
            << c.what;
        auto rs = dao().SqlQuery("select MenuDesc, MenuType from tblMenu where MenuId = ?", {7});
        ASSERT_NE(rs, nullptr) << c.what;
        ASSERT_FALSE(rs->Eof()) << c.what;
        EXPECT_EQ(rs->Field(0).isNull(), c.null) << c.what;
        EXPECT_EQ(rs->Field(0).toString(), c.text) << c.what;
        EXPECT_EQ(rs->Field(1).toString(), "?") << c.what;  // a quoted "?" is no placeholder
    }
    // A count that does not match runs nothing and says why.
    EXPECT_FALSE(dao().SqlAction("delete from tblMenu where MenuId = ?", {}));
    EXPECT_FALSE(dao().SqlAction("delete from tblMenu where MenuId = ?", {7, 8}));
    EXPECT_EQ(dao().SqlQuery("select * from tblMenu where MenuId = ?", {}), nullptr);
    EXPECT_EQ(scalar("select count(*) from tblMenu"), 1);
    EXPECT_TRUE(folder.logText().contains("has 1 placeholder(s) but 2 value(s) were given"));
    EXPECT_TRUE(folder.logText().contains("SqlValues = 7, 8"));
}

// Each apostrophe is doubled and the result wrapped in apostrophes: "''" becomes four, plus the
// two around them, six in all. A double quote is left alone.
TEST(ClsDAOQuoted, DoublesApostrophesAndWrapsTheText) {
    EXPECT_EQ(ClsDAO::Quoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(ClsDAO::Quoted(""), "''");
    EXPECT_EQ(ClsDAO::Quoted("''"), "''''''");
    EXPECT_EQ(ClsDAO::Quoted("a\"b"), "'a\"b'");
}

using ClsDAOGuard = DbFixture;

// Statements switch the host timer off while they run and then restore its earlier state. It is
// back on after both a success and an error, and it stays off when it was off.
TEST_F(ClsDAOGuard, PutsTheTimerBackAsItWasAfterSuccessAndAfterAnError) {
    FakeHost host;
    SharedObjects::SetHost(&host);
    open();
    host.switchedOff = 0;
    ASSERT_NE(dao().SqlQuery("select * from tblGroups"), nullptr);
    EXPECT_TRUE(host.timer);
    EXPECT_GT(host.switchedOff, 0);
    EXPECT_EQ(dao().SqlQuery("select * from tblNowhere"), nullptr);
    EXPECT_TRUE(host.timer);
    host.timer = false;
    EXPECT_TRUE(dao().SqlAction(kInsertBooking));
    EXPECT_FALSE(host.timer);
}

// A statement whose lock another instance holds for the whole wait runs nothing, says so
// in the log and leaves the timer as it was. Each kind waits its 10 s in its own test.
class ClsDAOLockTimeout : public DbFixture, public ::testing::WithParamInterface<bool> {};

// The other ClsMutex takes the same named lock the DAO uses, so the statement waits its full 10 s.
// It then runs nothing, and the timer is still restored.
TEST_P(ClsDAOLockTimeout, MakesTheStatementDoNothingLogItAndRestoreTheTimer) {
    const bool action = GetParam();
    FakeHost host;
    SharedObjects::SetHost(&host);
    open();
    ClsMutex other;  // another instance of this program, busy with the database
    ASSERT_TRUE(other.GetMutex(folder.exeName() + "_SQL", true, 0));
    if (action)
        EXPECT_FALSE(dao().SqlAction(kInsertBooking));
    else
        EXPECT_EQ(dao().SqlQuery("select * from tblGroups"), nullptr);
    EXPECT_TRUE(host.timer);
    other.DeleteMutex();
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 0);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QString("Error 3260 at line 1 in ClsDAO.%1 (The lock %2_SQL was not "
                                     "had within 10000 ms)")
                                 .arg(action ? "SqlAction" : "SqlQuery", folder.exeName())));
    EXPECT_TRUE(log.contains(action ? QString("SqlStr = ") + kInsertBooking
                                    : "SqlStr = select * from tblGroups"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClsDAOLockTimeout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Action" : "Query"; });

using ClsDAOChanges = DbFixture;

// The open has already noted the current state, so the first poll reports nothing. Each change by
// the peer is reported on exactly one poll, and the DAO's own insert is not reported.
TEST_F(ClsDAOChanges, AnotherProgramsChangeIsReportedOnceAndOurOwnNever) {
    open();
    EXPECT_EQ(dao().DbUpdated(), false);  // the open took note already
    ChildProcess peer(folder, "dao_peer", {dbPath()});
    ASSERT_EQ(peer.readLine(), "open");
    peer.say("book");
    ASSERT_EQ(peer.readLine(), "done");
    EXPECT_EQ(dao().DbUpdated(), true);
    EXPECT_EQ(dao().DbUpdated(), false);
    ASSERT_TRUE(dao().SqlAction(kInsertBooking));
    EXPECT_EQ(dao().DbUpdated(), false);
    // Two changes within one second are still two changes.
    peer.say("book");
    ASSERT_EQ(peer.readLine(), "done");
    EXPECT_EQ(dao().DbUpdated(), true);
    peer.say("quit");
    EXPECT_EQ(peer.finish(), 0);
}

// The peer's change and our own both happen before the poll. Our own change must not hide the
// peer's, which is still reported once.
TEST_F(ClsDAOChanges, OurOwnChangeDoesNotSwallowAnotherProgramsUnseenChange) {
    open();
    ChildProcess peer(folder, "dao_peer", {dbPath()});
    ASSERT_EQ(peer.readLine(), "open");
    peer.say("book");
    ASSERT_EQ(peer.readLine(), "done");
    ASSERT_TRUE(dao().SqlAction(kInsertBooking));  // before our next poll
    EXPECT_EQ(dao().DbUpdated(), true);
    EXPECT_EQ(dao().DbUpdated(), false);
}

// Only booking changes count; an insert into tblGroups is not reported.
TEST_F(ClsDAOChanges, ChangesToOtherTablesAreNotBookingChanges) {
    open();
    ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('A')"));
    EXPECT_EQ(dao().DbUpdated(), false);
}
