/*
 * Tests ClsDAO's name-value properties, its count of programs holding the database, and database
 * compaction, with a second program started from this test binary to hold the same file. Each test
 * opens the database through DbFixture and checks the outcome through OpenCount, the files left in
 * the program folder and the log, where "in ClsDAO.CompactDb (" marks a failed or refused
 * compaction. The compaction tests check several things: the file before the compaction is kept as
 * OldDb.mdb and the work file TempDb.mdb does not remain. They also check that ids keep counting,
 * that the database path never loses its file, that a program opening during the compaction waits
 * for it, and that a database on another disk is compacted in place.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <thread>

#include "DbFixture.h"
#include "UserSlots.h"

// A second program that opens the database, reports, and waits to be told or killed.
ROSTIMA_CHILD(dao_holder) {
    // Uses the shared DAO. A failed open ends the child with 1 before it says anything, so a
    // parent waiting on readLine gets no "open" line.
    ClsDAO& dao = SharedObjects::DAO();
    if (dao.DbOpen(args[0]) != 0) return 1;
    // Reports the Owner property as this separate process reads it from the file, so the parent
    // can check what it stored.
    ChildSay("open " + dao.PropertyGet("Owner", "nobody"));
    // Each "count" or "rows" command gets exactly one reply line. An empty line or "quit" ends the
    // loop, and other commands get no reply.
    for (QString cmd = ChildHear(); !cmd.isEmpty() && cmd != "quit"; cmd = ChildHear()) {
        if (cmd == "count") ChildSay(QString::number(dao.GetUserCount()));
        if (cmd == "rows")
            ChildSay(QString::number(dao.SqlQuery("select * from tblGroups")->RecordCount()));
    }
    // Closing only after "quit" keeps this program counted as a user until the parent tells it to
    // stop.
    dao.DbClose();
    return 0;
}

using ClsDAOProperties = DbFixture;

// Property names compare without case: "OWNER" overwrites the value set as "Owner" and "owner"
// reads it back. The apostrophe in "O'Neill" must be stored without breaking the statement.
TEST_F(ClsDAOProperties, SetGetAndDeleteByNameWithoutCaseAndSeenByASecondProgram) {
    open();
    EXPECT_EQ(dao().PropertyGet("Owner", "nobody"), "nobody");
    dao().PropertySet("Owner", "O'Neill");
    dao().PropertySet("OWNER", "Head office");
    EXPECT_EQ(dao().PropertyGet("owner", "nobody"), "Head office");
    // The second program reads the newer value, so PropertySet writes it into the database file
    // itself and not only into this process.
    ChildProcess other(folder, "dao_holder", {dbPath()});
    EXPECT_EQ(other.readLine(), "open Head office");
    dao().PropertyDelete("Owner");
    // Deleting a name that was never set must not log an error either; the log check at the end
    // covers both deletes.
    dao().PropertyDelete("Never there");
    EXPECT_EQ(dao().PropertyGet("Owner", "gone"), "gone");
    EXPECT_FALSE(folder.logText().contains("ClsDAO.Property"));
}

using ClsDAOUsers = DbFixture;

// Starts at 1 for this test's own open and rises to 3 with two children. The count falls again as
// each child goes, killed or closed, and reaches 0 once this program closes too.
TEST_F(ClsDAOUsers, CountsEveryProgramThatHasTheDatabaseOpenAndForgetsAKilledOne) {
    open();
    EXPECT_EQ(dao().GetUserCount(), 1);
    ChildProcess a(folder, "dao_holder", {dbPath()});
    ChildProcess b(folder, "dao_holder", {dbPath()});
    ASSERT_TRUE(a.readLine().startsWith("open"));
    ASSERT_TRUE(b.readLine().startsWith("open"));
    EXPECT_EQ(dao().GetUserCount(), 3);
    a.say("count");
    EXPECT_EQ(a.readLine(), "3");
    // kill gives b no chance to call DbClose, so the drop to 2 shows the count ignores a slot
    // whose program has died.
    b.kill();
    EXPECT_EQ(dao().GetUserCount(), 2);
    a.say("quit");
    ASSERT_EQ(a.finish(), 0);
    EXPECT_EQ(dao().GetUserCount(), 1);
    dao().DbClose();
    EXPECT_EQ(dao().GetUserCount(), 0);
}

// A path inside a missing folder: DbOpen returns 2, and GetUserCount logs the error and returns 0
// instead of failing.
TEST_F(ClsDAOUsers, ASlotFileThatCannotBeMadeIsLoggedAndCountsZero) {
    ClsDAO d;
    EXPECT_EQ(d.DbOpen(folder.file("no/such/folder/x.mdb")), 2);
    EXPECT_EQ(d.GetUserCount(), 0);
    EXPECT_TRUE(folder.logText().contains("ClsDAO.GetUserCount: Error "));
}

using ClsDAOCompact = DbFixture;

// The 50 inserts take ids 1 to 50, and the delete leaves only id 1, so the compaction has rows to
// drop. A leftover TempDb.mdb is written first to check that a work file from an interrupted
// compaction does not block a new one.
TEST_F(ClsDAOCompact, CompactsKeepsTheOldFileAndOpensTheDatabaseAgain) {
    open();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('G')"));
    ASSERT_TRUE(dao().SqlAction("delete from tblGroups where GroupId > 1"));
    WriteTestFile(folder.file("TempDb.mdb"), "left by a compaction killed at work");
    dao().CompactDb();
    EXPECT_EQ(dao().OpenCount(), 1);
    EXPECT_TRUE(QFile::exists(folder.file("OldDb.mdb")));
    EXPECT_FALSE(QFile::exists(folder.file("TempDb.mdb")));
    EXPECT_EQ(scalar("select count(*) from tblGroups"), 1);
    // Counters keep counting after a compaction: ids are never reused.
    ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('H')"));
    // After the compaction only id 1 remains, yet the next row gets 51, not 2, so the compacted
    // copy keeps the counter.
    EXPECT_EQ(dao().LastInsertId(), 51);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains("Compacting database"));
    // One open line comes from the fixture's open and the second from reopening the compacted
    // file.
    EXPECT_EQ(log.count("Open database [1]   " + dbPath()), 2);
    EXPECT_FALSE(log.contains("ClsDAO.CompactDb"));
}

// With a second program holding the file, CompactDb logs a refusal and changes nothing: no
// OldDb.mdb, one open. The parent's two rows are then seen by the child, so both still use one
// file.
TEST_F(ClsDAOCompact, IsRefusedWhileAnotherProgramHasTheDatabaseOpen) {
    open();
    ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('G')"));
    ChildProcess other(folder, "dao_holder", {dbPath()});
    ASSERT_TRUE(other.readLine().startsWith("open"));
    dao().CompactDb();
    EXPECT_EQ(dao().OpenCount(), 1);
    EXPECT_FALSE(QFile::exists(folder.file("OldDb.mdb")));
    EXPECT_TRUE(folder.logText().contains("in ClsDAO.CompactDb ("));
    // Both programs still work on the one file.
    ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('H')"));
    other.say("rows");
    EXPECT_EQ(other.readLine(), "2");
}

TEST_F(ClsDAOCompact, AFailedCompactionLeavesTheOriginalOpen) {
    open();
    ASSERT_TRUE(dao().SqlAction("insert into tblGroups (GroupName) values ('G')"));
    // A folder in place of the work file makes the compaction fail. The database must stay open
    // with its row.
    ASSERT_TRUE(QDir().mkdir(folder.file("TempDb.mdb")));  // the work file cannot be made
    dao().CompactDb();
    EXPECT_EQ(dao().OpenCount(), 1);
    EXPECT_EQ(scalar("select count(*) from tblGroups"), 1);
    EXPECT_TRUE(folder.logText().contains("in ClsDAO.CompactDb ("));
}

// Held twice by this program, CompactDb leaves OpenCount at 2 and no OldDb.mdb appears.
TEST_F(ClsDAOCompact, WhileHeldTwiceByThisProgramItLeavesTheCountAsItWas) {
    open();
    open();
    dao().CompactDb();
    EXPECT_EQ(dao().OpenCount(), 2);
    EXPECT_FALSE(QFile::exists(folder.file("OldDb.mdb")));
}

// Another program that opens the database the moment a compaction has begun, saves a
// row and closes again, once a round.
ROSTIMA_CHILD(compaction_peer) {
    // Each round says "ready" and waits for "go". It then polls UserSlots::GateClosed every 200 µs
    // until the parent's compaction has closed the gate, so its DbOpen lands while the compaction
    // runs. It inserts "peer N", closes, and replies "status saved", which the parent expects to
    // be "0 1".
    ClsDAO& dao = SharedObjects::DAO();
    for (int round = 0;; ++round) {
        ChildSay("ready");
        // Any line but "go", including an empty one, ends the child with 0.
        if (ChildHear() != "go") return 0;
        QElapsedTimer waited;
        waited.start();
        // Gives up waiting after 5 s and opens anyway, so a round always gets a reply.
        while (!plat::UserSlots::GateClosed(args[0]) && waited.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const int status = dao.DbOpen(args[0]);
        const bool saved = dao.SqlAction("insert into tblGroups (GroupName) values (?)",
                                         {"peer " + QString::number(round)});
        dao.DbClose();
        ChildSay(QString("%1 %2").arg(status).arg(saved));
    }
}

// Rows enough that a compaction takes a moment.
void fillBookings(ClsDAO& dao) {
    // Inserts 20000 bookings through a recursive CTE, dated 46001 to 66000. Each one's comment is
    // SQLite's printf with precision 200 on %c, which repeats 'x' 200 times, so the file is large
    // enough for a compaction to take a while.
    ASSERT_TRUE(dao.SqlAction(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
        "insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, CustomerId, "
        "ResourceId, Comments) select 1, 46000 + i, 540, 600, 0, 1, printf('%.200c', 'x') "
        "from n"));
}

// Five rounds of a peer opening during the compaction. Each round the peer must report a good open
// and a saved row, and its row must be in the compacted file. That shows the peer waited and then
// worked on the new file, not the old one.
TEST_F(ClsDAOCompact, AProgramOpeningWhileItRunsWaitsForItAndThenWorksOnTheNewFile) {
    open();
    fillBookings(dao());
    ChildProcess peer(folder, "compaction_peer", {dbPath()});
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Removing OldDb.mdb first means finding it afterwards proves this round's compaction ran
        // and was not refused.
        QFile::remove(folder.file("OldDb.mdb"));
        ASSERT_EQ(peer.readLine(), "ready");
        peer.say("go");
        dao().CompactDb();
        EXPECT_EQ(peer.readLine(), "0 1");                     // opened and saved
        EXPECT_TRUE(QFile::exists(folder.file("OldDb.mdb")));  // the compaction ran
        EXPECT_EQ(
            scalar(
                QString("select count(*) from tblGroups where GroupName = 'peer %1'").arg(round)),
            1);
    }
    EXPECT_FALSE(folder.logText().contains("in ClsDAO.CompactDb ("));
}

// Watches the folder for every name renamed away or deleted during CompactDb. The work file must
// appear among them, but the database's own file name must not, so the database is never absent
// from its path. The kept OldDb.mdb must still open with all 20000 bookings.
TEST_F(ClsDAOCompact, NeverTakesTheDatabaseFromItsPathEvenForAMoment) {
    open();
    fillBookings(dao());
    // Non-blocking, so the read loop ends when no events are left instead of waiting for more.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                                IN_MOVED_FROM | IN_DELETE),
              0);
    dao().CompactDb();
    // Every name that left the folder, by rename or removal.
    QStringList gone;
    // Aligned for inotify_event. Each event is a fixed header followed by len bytes of name, and
    // the loop advances by both.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // An event with len 0 concerns the watched folder itself and names no entry, so it is
            // skipped.
            if (e->len) gone << QString::fromUtf8(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(watch);
    EXPECT_TRUE(gone.contains("TempDb.mdb"));
    EXPECT_FALSE(gone.contains("Rostima.mdb")) << gone.join(", ").toStdString();
    EXPECT_EQ(scalar("select count(*) from tblBookings"), 20000);
    ClsDAO old;  // the file before the compaction is kept whole
    ASSERT_EQ(old.DbOpen(folder.file("OldDb.mdb")), 0);
    auto rs = old.SqlQuery("select count(*) from tblBookings");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Field(0).toLong(), 20000);
    EXPECT_FALSE(folder.logText().contains("in ClsDAO.CompactDb ("));
}

// A folder on another disk than the program folder's: a disk mounted for the test where
// the system allows it, else /dev/shm where that is another disk; "" when neither is.
class OtherDisk {
public:
    // First tries a 64 MB tmpfs mounted on a new "disk" folder, which only works where the process
    // may mount. Otherwise it uses a temporary folder under /dev/shm, but only if its device
    // differs from the program folder's. If neither works, path stays empty.
    explicit OtherDisk(const TempProgramFolder& folder) {
        const QString at = folder.file("disk");
        if (QDir().mkdir(at) && mount("tmpfs", qPrintable(at), "tmpfs", 0, "size=64m") == 0) {
            m_mounted = m_path = at;
            return;
        }
        // Kept as a member so the /dev/shm folder lasts as long as this object and is removed with
        // it.
        m_shm = std::make_unique<QTemporaryDir>("/dev/shm/rostima-XXXXXX");
        if (m_shm->isValid() && device(m_shm->path()) != device(folder.path()))
            m_path = m_shm->path();
    }
    ~OtherDisk() {
        // MNT_DETACH unmounts even while something on the tmpfs is still open.
        if (!m_mounted.isEmpty()) umount2(qPrintable(m_mounted), MNT_DETACH);
    }
    // Copying is deleted so that no two objects unmount the same mount point or share one
    // temporary folder.
    OtherDisk(const OtherDisk&) = delete;
    OtherDisk& operator=(const OtherDisk&) = delete;
    QString path() const { return m_path; }

private:
    // st_dev names the filesystem a path lies on; a failed stat gives 0.
    static dev_t device(const QString& path) {
        struct stat s {};
        return stat(qPrintable(path), &s) == 0 ? s.st_dev : 0;
    }
    QString m_path;
    QString m_mounted;
    std::unique_ptr<QTemporaryDir> m_shm;
};

// The database on another disk than the program, named by its path or by a link in the
// program folder: compacted there (the link stays a link), the file before kept in the
// program folder, no work file left on either disk.
TEST_F(ClsDAOCompact, CompactsADatabaseOnAnotherDiskThanTheProgram) {
    // Runs twice, once naming the database by its path and once through a symbolic link in the
    // program folder. Each pass has its own OtherDisk and its own fresh database there.
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "by its path");
        const OtherDisk disk(folder);
        // GTEST_SKIP ends the test here as skipped when no second disk can be had.
        if (disk.path().isEmpty()) GTEST_SKIP() << "no disk other than the program folder's";
        const QString file = disk.path() + "/Rostima.mdb";
        ASSERT_TRUE(ClsDAO::CreateDatabase(file));
        const QString named = throughALink ? folder.file("Linked.mdb") : file;
        if (throughALink) {
            ASSERT_TRUE(QFile::link(file, named));
        }
        ASSERT_EQ(dao().DbOpen(named), 0);
        fillBookings(dao());
        // Keeps 10 of 20000 bookings so the compaction has nearly all the file's space to give
        // back.
        ASSERT_TRUE(dao().SqlAction("delete from tblBookings where BookingId > 10"));
        // The size is taken from the real file, not the link, and serves as the exact size
        // OldDb.mdb must keep.
        const qint64 before = QFileInfo(file).size();
        QFile::remove(folder.file("OldDb.mdb"));
        dao().CompactDb();
        EXPECT_FALSE(folder.logText().contains("in ClsDAO.CompactDb ("));
        EXPECT_EQ(dao().OpenCount(), 1);
        EXPECT_EQ(scalar("select count(*) from tblBookings"), 10);
        // With 10 bookings left of 20000, each over 200 bytes, the compacted file is expected to
        // be under a tenth of its old size.
        EXPECT_LT(QFileInfo(file).size(), before / 10);
        EXPECT_EQ(QFileInfo(named).isSymLink(), throughALink);
        // The file before the compaction ends up in the program folder even though the database
        // lies on the other disk, and unchanged in size.
        EXPECT_EQ(QFileInfo(folder.file("OldDb.mdb")).size(), before);
        EXPECT_FALSE(QFile::exists(disk.path() + "/TempDb.mdb"));
        EXPECT_FALSE(QFile::exists(folder.file("TempDb.mdb")));
        dao().DbClose();
    }
}
