#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

#include "ProfileFile.h"
#include "Registry.h"
#include "TestSupport.h"
#include "WholeFile.h"

namespace {

using Fault = plat::WholeFile::Fault;

const QByteArray kOld = "[Config]\nDbName=/srv/Rostima.mdb\n";

// The entries of a folder: a copy left beside the file would show here.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The disk's calls replaced while one lives.
class FakeDisk {
public:
    explicit FakeDisk(const plat::WholeFile::SystemCalls& calls)
        : m_was(plat::WholeFile::UseSystemCalls(calls)) {}
    ~FakeDisk() { plat::WholeFile::UseSystemCalls(m_was); }

private:
    plat::WholeFile::SystemCalls m_was;
};

bool isFolder(int fd) {
    struct stat s {};
    return ::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace

// As the file it replaces: its permissions, and where a link points.
TEST(WholeFile, ReplacesTheFileKeepingItsPermissionsAndWritesThroughALink) {
    TempProgramFolder folder;
    const QString file = folder.file("a.ini");
    WriteTestFile(file, kOld);
    ASSERT_EQ(chmod(qPrintable(file), 0640), 0);
    ASSERT_TRUE(QFile::link(file, folder.file("link.ini")));
    const QByteArray big(100000, 'x');  // more than any buffer holds
    ASSERT_FALSE(plat::WholeFile::Write(folder.file("link.ini"), big).Failed());
    EXPECT_EQ(ReadTestFile(file), big);
    EXPECT_TRUE(QFileInfo(folder.file("link.ini")).isSymLink());
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0FFF, 0x0640);  // user, group, others
    EXPECT_EQ(entries(folder.path()), (QStringList{"a.ini", "link.ini"}));
}

// Each link of a chain followed, relative to its own folder, to a file not there yet.
TEST(WholeFile, AWriteThroughALinkToNothingMakesTheFileWhereItPointsAndKeepsTheLink) {
    TempProgramFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.file("real")));
    ASSERT_TRUE(QFile::link("../made.ini", folder.file("real/inner.ini")));
    ASSERT_TRUE(QFile::link("real/inner.ini", folder.file("outer.ini")));
    ASSERT_FALSE(plat::WholeFile::Write(folder.file("outer.ini"), "new").Failed());
    EXPECT_EQ(ReadTestFile(folder.file("made.ini")), "new");
    EXPECT_TRUE(QFileInfo(folder.file("outer.ini")).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.file("real/inner.ini")).isSymLink());
    EXPECT_EQ(plat::WholeFile::Target(folder.file("outer.ini")),
              QFileInfo(folder.file("made.ini")).absoluteFilePath());
}

// Root writing a file of another user's: it stays theirs, with its permissions.
TEST(WholeFile, AFileOfAnotherUserKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempProgramFolder folder;
    const QString file = folder.file("a.ini");
    WriteTestFile(file, kOld);
    ASSERT_EQ(chown(qPrintable(file), 4321, 4322), 0);
    ASSERT_EQ(chmod(qPrintable(file), 0604), 0);
    ASSERT_FALSE(plat::WholeFile::Write(file, "new").Failed());
    struct stat s {};
    ASSERT_EQ(stat(qPrintable(file), &s), 0);
    EXPECT_EQ(s.st_uid, 4321u);
    EXPECT_EQ(s.st_gid, 4322u);
    EXPECT_EQ(s.st_mode & 07777, 0604u);
}

// Holds a write open, its copy half written, until told to commit (or killed).
ROSTIMA_CHILD(whole_file_writer) {
    plat::WholeFile file(args[0]);
    if (file.Open().Failed()) return 1;
    file.Append(QByteArray(100000, 'x'));
    ChildSay("writing");
    if (ChildHear() != "commit") return 2;
    return file.Commit().Failed() ? 3 : 0;
}

// A writer killed in the middle leaves its copy; the next write in that folder removes it,
// whatever file it was for (each backup and export has a name of its own), but never the
// copy of a writer still at work.
TEST(WholeFile, AWriteRemovesTheCopiesOfKilledWritersAndNotThoseOfLiveOnes) {
    TempProgramFolder folder;
    const QString file = folder.file("a.ini");
    WriteTestFile(file, kOld);
    auto copies = [&] {
        QStringList c = entries(folder.path());
        c.removeAll("a.ini");
        return c;
    };
    // Writers at work together (each one's start would remove the copies of those gone).
    auto writers = [&](std::initializer_list<const char*> names) {
        std::vector<std::unique_ptr<ChildProcess>> at;
        for (const char* name : names) {
            at.push_back(std::make_unique<ChildProcess>(folder, "whole_file_writer",
                                                        QStringList{folder.file(name)}));
            EXPECT_EQ(at.back()->readLine(), "writing");
        }
        return at;
    };
    for (auto& killed : writers({"a.ini", "20260301.txt"})) killed->kill();
    const QStringList left = copies();
    ASSERT_EQ(left.size(), 2);
    const auto live = writers({"a.ini", "export.csv"});
    QStringList writing = copies();
    for (const QString& gone : left) writing.removeAll(gone);
    ASSERT_EQ(writing.size(), 2);
    ASSERT_FALSE(plat::WholeFile::Write(file, "new").Failed());
    EXPECT_EQ(copies(), writing);  // the killed ones' copies gone, the live ones' there
    for (auto& writer : live) {
        writer->say("commit");
        EXPECT_EQ(writer->finish(), 0);
    }
    EXPECT_EQ(ReadTestFile(folder.file("export.csv")), QByteArray(100000, 'x'));
    EXPECT_EQ(entries(folder.path()), (QStringList{"a.ini", "export.csv"}));
}

// A change locks the file itself, so a missing one is made to be locked: a change that
// writes nothing, or fails, leaves it missing, and one that writes makes it whole.
TEST(WholeFile, AChangeOfAMissingFileLeavesNothingUnlessItIsWritten) {
    const struct {
        const char* name;
        bool edits;
        long limit;  // bytes a file may hold, 0 = no limit
        Fault fault;
    } cases[] = {
        {"nothing to write", false, 0, Fault::None},
        {"a write the disk has no room for", true, 1, Fault::DiskFull},
        {"a write", true, 0, Fault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        const QString file = folder.file("a.ini");
        QByteArray read = "not read";
        plat::WholeFile::Result r;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.limit > 0) limit = std::make_unique<FileSizeLimit>(c.limit);
            r = plat::WholeFile::Change(file, [&](QByteArray& bytes) {
                read = bytes;
                bytes = kOld;
                return c.edits;
            });
        }
        EXPECT_EQ(read, "");
        EXPECT_EQ(r.Why(), c.fault);
        const bool written = c.edits && c.fault == Fault::None;
        EXPECT_EQ(entries(folder.path()), written ? QStringList{"a.ini"} : QStringList{});
        EXPECT_EQ(ReadTestFile(file), written ? kOld : QByteArray());
    }
}

// A disk that takes the bytes in small pieces, runs out of room after a short piece, fails
// to flush, or holds another size than was handed over: only what the disk holds whole and
// flushed takes the file's place.
TEST(WholeFile, OnlyACopyWrittenWholeAndFlushedTakesTheFilesPlace) {
    using Calls = plat::WholeFile::SystemCalls;
    const struct {
        const char* name;
        Calls calls;
        Fault fault;
    } cases[] = {
        {"pieces of 100 bytes",
         {[](int fd, const void* data, size_t size) {
              return ::write(fd, data, std::min<size_t>(size, 100));
          },
          ::fsync, ::fstat},
         Fault::None},
        {"no room after a short piece",
         {[](int fd, const void* data, size_t size) -> ssize_t {
              if (size > 1000) return ::write(fd, data, 1000);
              errno = ENOSPC;
              return -1;
          },
          ::fsync, ::fstat},
         Fault::DiskFull},
        {"a flush that fails",
         {::write,
          [](int fd) {
              if (isFolder(fd)) return ::fsync(fd);
              errno = EIO;
              return -1;
          },
          ::fstat},
         Fault::Failed},
        {"another size on the disk",
         {::write, ::fsync,
          [](int fd, struct stat* s) {
              const int r = ::fstat(fd, s);
              --s->st_size;
              return r;
          }},
         Fault::Failed},
    };
    const QByteArray bytes(20000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        const QString file = folder.file("a.ini");
        WriteTestFile(file, kOld);
        plat::WholeFile::Result r;
        {
            const FakeDisk disk(c.calls);
            r = plat::WholeFile::Write(file, bytes);
        }
        EXPECT_EQ(r.Why(), c.fault);
        EXPECT_EQ(ReadTestFile(file), c.fault == Fault::None ? bytes : kOld);
        EXPECT_EQ(entries(folder.path()), QStringList{"a.ini"});
    }
}

QString g_flushed;      // the file whose flushes are watched
QStringList g_flushes;  // each flush, and what the file held then

// The copy reaches the disk before it takes the file's place, and the rename after it, with
// the folder: a crash in between leaves the old file or the whole new one.
TEST(WholeFile, TheCopyIsFlushedBeforeItsRenameAndTheFolderAfter) {
    TempProgramFolder folder;
    g_flushed = folder.file("a.ini");
    g_flushes.clear();
    WriteTestFile(g_flushed, kOld);
    {
        const FakeDisk disk({::write,
                             [](int fd) {
                                 g_flushes << QString(isFolder(fd) ? "folder" : "copy") + ", " +
                                                  (ReadTestFile(g_flushed) == kOld ? "old" : "new");
                                 return ::fsync(fd);
                             },
                             ::fstat});
        ASSERT_FALSE(plat::WholeFile::Write(g_flushed, "new").Failed());
    }
    EXPECT_EQ(g_flushes, (QStringList{"copy, old", "folder, new"}));
}

// Made as one who may not (root may write anything), by the writer itself or as a setting;
// says what it was told.
ROSTIMA_CHILD(whole_file_stranger) {
    if (!ObeyFilePermissions()) return 99;
    const plat::WholeFile::Result r =
        args.value(1) == "setting" ? plat::WritePrivateProfileString("S", "K", "new", args[0])
                                   : plat::WholeFile::Write(args[0], "new");
    ChildSay(r.Text());
    return static_cast<int>(r.Why());
}

// Each failure is told with its reason, and leaves the old file byte for byte and nothing
// beside it: a short last piece under a file-size limit (which Qt 6.4's QSaveFile reported
// as written), a folder in the file's place, a missing folder, a folder or a file that may
// not be written, and a setting whose link points into a folder that may not be written
// (that folder named, not the link's).
TEST(WholeFile, AFailureIsToldWithItsReasonAndLeavesTheOldFileAndNoCopy) {
    struct Told {
        QString file;  // as the writer was given it
        Fault fault;
        QString text;
    };
    auto told = [](const QString& file, const plat::WholeFile::Result& r) {
        return Told{file, r.Why(), r.Text()};
    };
    using Write = std::function<Told(const TempProgramFolder&, QString)>;
    // The file named (relative to the folder, "" = a.ini), as one who may not, through the
    // writer or as a setting.
    auto asStranger = [](mode_t folderMode, mode_t fileMode, const char* named = "",
                         const char* writer = "") -> Write {
        return [=](const TempProgramFolder& folder, const QString& file) {
            const QString target = *named ? folder.file(named) : file;
            chmod(qPrintable(folder.path()), folderMode);
            chmod(qPrintable(file), fileMode);
            ChildProcess child(folder, "whole_file_stranger", {target, writer});
            const QString text = child.readLine();
            const int code = child.finish();
            chmod(qPrintable(folder.path()), 0700);
            return Told{target, static_cast<Fault>(code), text};
        };
    };
    const struct {
        const char* name;
        Fault fault;
        const char* reason;  // "<sub>" stands for the real path of the folder "sub"
        Write write;
    } cases[] = {
        {"a short last piece", Fault::DiskFull, "the disk is full",
         [&](const TempProgramFolder&, const QString& file) {
             const FileSizeLimit limit(1000);
             return told(file, plat::WholeFile::Write(file, QByteArray(20000, 'x')));
         }},
        {"a folder in its place", Fault::NotAFile, "a folder of that name is in its place",
         [&](const TempProgramFolder& folder, const QString&) {
             return told(folder.file("sub"), plat::WholeFile::Write(folder.file("sub"), "new"));
         }},
        {"no folder", Fault::NoFolder, "its folder does not exist",
         [&](const TempProgramFolder& folder, const QString&) {
             const QString gone = folder.file("gone/a.ini");
             return told(gone, plat::WholeFile::Write(gone, "new"));
         }},
        {"a read-only folder", Fault::FolderNotWritable, "the folder cannot be written",
         asStranger(0555, 0666)},
        {"a read-only file", Fault::FileReadOnly, "the file is read-only", asStranger(0777, 0444)},
        {"a setting linked to nothing in a read-only folder", Fault::FolderNotWritable,
         "the folder <sub>/locked cannot be written",
         [&](const TempProgramFolder& folder, const QString& file) {
             EXPECT_TRUE(QDir().mkdir(folder.file("sub/locked")));
             EXPECT_TRUE(QFile::link("locked/RostimaShr.ini", folder.file("sub/RostimaShr.ini")));
             chmod(qPrintable(folder.file("sub/locked")), 0555);
             return asStranger(0700, 0666, "sub/RostimaShr.ini", "setting")(folder, file);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        const QString file = folder.file("a.ini");
        WriteTestFile(file, kOld);
        ASSERT_TRUE(QDir().mkdir(folder.file("sub")));
        const Told t = c.write(folder, file);
        EXPECT_EQ(t.fault, c.fault);
        const QString sub = QFileInfo(folder.file("sub")).canonicalFilePath();
        EXPECT_EQ(t.text,
                  t.file + " cannot be written: " + QString(c.reason).replace("<sub>", sub));
        EXPECT_EQ(ReadTestFile(file), kOld);
        EXPECT_EQ(entries(folder.path()), (QStringList{"a.ini", "sub"}));
    }
}

// A real full disk, where the system allows a small one to be mounted.
TEST(WholeFile, AFullDiskIsToldAndLeavesTheOldFile) {
    TempProgramFolder folder;
    const QString disk = folder.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    if (mount("tmpfs", qPrintable(disk), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small disk can be mounted here";
    struct Unmount {
        QString at;
        ~Unmount() { umount2(qPrintable(at), MNT_DETACH); }
    } unmount{disk};
    const QString file = disk + "/Groups.ini";
    WriteTestFile(file, kOld);
    const plat::WholeFile::Result r = plat::WholeFile::Write(file, QByteArray(200000, 'x'));
    EXPECT_EQ(r.Why(), Fault::DiskFull);
    EXPECT_EQ(ReadTestFile(file), kOld);
    EXPECT_EQ(entries(disk), QStringList{"Groups.ini"});
}

// The platform's writers of whole files, each over a file below the limit with a change
// that takes it past: the change fails, says so, and the file keeps every byte.
TEST(WholeFile, EveryPlatformWriterTellsAShortWriteAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        const char* file;
        std::function<bool()> changed;  // the writer said it wrote
    };
    const Case cases[] = {
        {"settings value", "Rostima.ini",
         [] {
             return !plat::WritePrivateProfileString("Options", "IsReadOnly", "1", "Rostima.ini")
                         .Failed();
         }},
        {"settings section", "Groups.ini",
         [] {
             return !plat::WritePrivateProfileSection("Clinic", {{"Resources", "0"}}, "Groups.ini")
                         .Failed();
         }},
        {"registry", "Registry.ini", [] { return plat::Registry().SetValue("K", "v", "1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        const QByteArray old = "[Old]\nv=" + QByteArray(3000, 'x') + "\n";
        WriteTestFile(folder.file(c.file), old);
        bool changed = true;
        {
            const FileSizeLimit limit(old.size());
            changed = c.changed();
        }
        EXPECT_FALSE(changed);
        EXPECT_EQ(ReadTestFile(folder.file(c.file)), old);
        EXPECT_EQ(entries(folder.path()).size(), 1);
    }
}
