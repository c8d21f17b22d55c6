#include "WholeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

using Fault = WholeFile::Fault;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

WholeFile::SystemCalls& calls() {
    static WholeFile::SystemCalls system{::write, ::fsync, ::fstat};
    return system;
}

// The name of a copy of the file: hidden, beside it, so the rename is one step on one file
// system and no listing of "*.ini" takes it for a file of its own. tag: 8 hex digits.
QString copyName(const QString& name, const QString& tag) {
    return "." + name + "." + tag + ".new";
}

// Whether the entry is named as a copy of some file (copyName): each backup and export has
// a name of its own, so one left behind would never be seen by a write of its own name.
bool isCopy(const QString& entry) {
    constexpr qsizetype kTail = 13;  // ".<8 hex digits>.new"
    if (entry.size() < 2 + kTail || !entry.startsWith('.') || !entry.endsWith(".new") ||
        entry.at(entry.size() - kTail) != '.')
        return false;
    const QString tag = entry.mid(entry.size() - kTail + 1, 8);
    return std::all_of(tag.begin(), tag.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// The entry at path is still the file open as fd (no other writer took its name away).
bool stillNamed(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

Fault WholeFile::FaultOf(int error, const QString& file) {
    struct stat there {};
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // a file-size limit leaves no room, as a full disk does
            return Fault::DiskFull;
        case EACCES:
        case EPERM:
            // A file that can be looked at was reached through its folders: its own
            // permission refused.
            if (!file.isEmpty() && ::stat(native(file).constData(), &there) == 0 &&
                S_ISREG(there.st_mode))
                return Fault::FileReadOnly;
            return Fault::FolderNotWritable;
        case EROFS:
            return Fault::FolderNotWritable;
        case ENOENT:
        case ENOTDIR:
            return Fault::NoFolder;
        case EISDIR:
            return Fault::NotAFile;
        default:
            return Fault::Failed;
    }
}

WholeFile::Result::Result(QString file, Fault fault, QString detail, QString folder)
    : m_file(std::move(file)),
      m_fault(fault),
      m_detail(std::move(detail)),
      m_folder(std::move(folder)) {}

QString WholeFile::Result::Reason() const {
    switch (m_fault) {
        case Fault::None:
            return QString();
        case Fault::DiskFull:
            return "the disk is full";
        case Fault::FolderNotWritable:
            return m_folder.isEmpty() ? QString("the folder cannot be written")
                                      : "the folder " + m_folder + " cannot be written";
        case Fault::FileReadOnly:
            return "the file is read-only";
        case Fault::NotAFile:
            return "a folder of that name is in its place";
        case Fault::NoFolder:
            return m_folder.isEmpty() ? QString("its folder does not exist")
                                      : "the folder " + m_folder + " does not exist";
        case Fault::Unreadable:
            return "the file cannot be read";
        case Fault::Failed:
            break;
    }
    return m_detail.isEmpty() ? QString("the system refused the write")
                              : "the system refused the write (" + m_detail + ")";
}

QString WholeFile::Result::Text() const {
    return Failed() ? m_file + " cannot be written: " + Reason() : QString();
}

QString WholeFile::Result::LogText() const {
    const bool own = m_detail.isEmpty() || m_fault == Fault::Failed;  // the reason names it
    return Text() + (own ? QString() : " (" + m_detail + ")");
}

WholeFile::WholeFile(const QString& path) : m_path(path), m_target(path) {}

WholeFile::~WholeFile() { discard(); }

void WholeFile::fail(Fault fault, int error) {
    if (m_result.Failed()) return;  // the first failure is the one to tell
    // A file written through a link is written in the folder of the link's target: a reason
    // about the folder names that one. Both are compared as real paths (Target).
    const QString folder = QFileInfo(m_target).absolutePath();
    const QString own = Target(QFileInfo(m_path).absolutePath());
    m_result =
        Result(m_path, fault, error ? QString::fromLocal8Bit(std::strerror(error)) : QString(),
               folder == own ? QString() : folder);
    discard();
}

void WholeFile::discard() {
    // Removed while still locked, so no other writer takes it for one left behind meanwhile.
    if (!m_copy.isEmpty()) ::unlink(native(m_copy).constData());
    m_copy.clear();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

QString WholeFile::Target(const QString& path) {
    QString file = QFileInfo(path).absoluteFilePath();
    // A chain of links, each relative to its own folder; a loop is left to the open to tell.
    for (int hop = 0; hop < 40; ++hop) {
        char to[4096];
        const ssize_t n = ::readlink(native(file).constData(), to, sizeof to);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof to)) break;
        file = QFileInfo(file).dir().absoluteFilePath(QFile::decodeName(QByteArray(to, n)));
    }
    const QFileInfo info(file);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file) : QDir(folder).filePath(info.fileName());
}

WholeFile::SystemCalls WholeFile::UseSystemCalls(const SystemCalls& replacement) {
    const SystemCalls before = calls();
    calls() = replacement;
    return before;
}

// A copy is locked from its making to its rename: a copy nobody locks is one whose writer
// is gone. The lock is taken after the name is had, so the name is checked again after.
bool WholeFile::makeCopy(const QString& folder, const QString& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString tag =
            QString("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        const QString copy = QDir(folder).filePath(copyName(name, tag));
        const QByteArray path = native(copy);
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            fail(FaultOf(errno), errno);
            return false;
        }
        if (::flock(fd, LOCK_EX) == 0 && stillNamed(fd, path)) {
            m_fd = fd;
            m_copy = copy;
            return true;
        }
        ::close(fd);  // another writer took it for a copy left behind, between open and lock
    }
    fail(Fault::Failed, EEXIST);
    return false;
}

// Removes the copies in the folder, of any file, that no writer holds: those of writers
// killed while writing. A copy that cannot be opened (another user's) is left.
void WholeFile::removeOrphans(const QString& folder) const {
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        const QString copy = dir.filePath(entry);
        if (!isCopy(entry) || copy == m_copy) continue;
        const QByteArray path = native(copy);
        int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) ::unlink(path.constData());
        ::close(fd);
    }
}

WholeFile::Result WholeFile::Open() {
    if (m_opened) return m_result;
    m_opened = true;
    // A link is followed, so that the file it points to changes (or is made), not the link.
    m_target = Target(m_path);
    const QByteArray target = native(m_target);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode)) {  // links that lead round in a ring
        fail(Fault::Failed, ELOOP);
        return m_result;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        fail(Fault::NotAFile, 0);
        return m_result;
    }
    // Renaming over a read-only file would succeed where the folder may be written: the
    // file's own permission is asked first, as writing it in place would.
    if (exists && ::access(target.constData(), W_OK) != 0) {
        fail(FaultOf(errno, m_target), errno);
        return m_result;
    }
    const QString folder = QFileInfo(m_target).absolutePath();
    const QString name = QFileInfo(m_target).fileName();
    if (!makeCopy(folder, name)) return m_result;
    removeOrphans(folder);
    if (!exists) return m_result;
    // Root writing another user's file leaves it theirs; a writer not allowed to give the
    // owner may still give the group (one it is in). The permissions go after: a change of
    // owner clears the set-id bits.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0)
            static_cast<void>(::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid));
    }
    if (::fchmod(m_fd, old.st_mode & 07777) != 0) fail(Fault::Failed, errno);
    return m_result;
}

void WholeFile::Append(QByteArrayView bytes) {
    if (!m_opened) static_cast<void>(Open());
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    // Unbuffered, each piece checked: a short write is followed by another for the rest,
    // which then tells why the first stopped short.
    while (left > 0 && m_fd >= 0) {
        const ssize_t n = calls().write(m_fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            fail(FaultOf(error), error);
            return;
        }
        data += n;
        left -= n;
        m_written += n;
    }
}

WholeFile::Result WholeFile::Commit() {
    if (!m_opened) static_cast<void>(Open());
    if (m_fd < 0) return m_result;
    if (calls().fsync(m_fd) != 0) {
        fail(FaultOf(errno), errno);
        return m_result;
    }
    // What the disk holds is what was handed over, or the file is not put in place.
    struct stat copy {};
    if (calls().fstat(m_fd, &copy) != 0 || copy.st_size != m_written) {
        fail(Fault::Failed, EIO);
        return m_result;
    }
    if (::rename(native(m_copy).constData(), native(m_target).constData()) != 0) {
        fail(FaultOf(errno), errno);
        return m_result;
    }
    m_copy.clear();
    // Closed after the rename, so that its lock says the copy is ours until then; its bytes
    // are on the disk already, so the close has nothing left to fail on.
    ::close(m_fd);
    m_fd = -1;
    // The rename itself reaches the disk with the folder; a folder that cannot be synced
    // (some file systems refuse) still holds the whole file.
    const int dir = ::open(native(QFileInfo(m_target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        static_cast<void>(calls().fsync(dir));
        ::close(dir);
    }
    return m_result;
}

WholeFile::Result WholeFile::Write(const QString& path, QByteArrayView bytes) {
    WholeFile file(path);
    if (Result opened = file.Open(); opened.Failed()) return opened;
    file.Append(bytes);
    return file.Commit();
}

WholeFile::Result WholeFile::Read(const QString& path, QByteArray& bytes) {
    bytes.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path)) return Result();
        return Result(path, QFileInfo(path).isDir() ? Fault::NotAFile : Fault::Unreadable,
                      f.errorString());
    }
    bytes = f.readAll();
    // The open can succeed and the read still fail (a disk error, a file of the system).
    if (f.error() == QFileDevice::NoError) return Result();
    bytes.clear();
    return Result(path, Fault::Unreadable, f.errorString());
}

// Each turn of the loop but the last follows another writer's change (a file made,
// replaced or removed), so it ends once the others leave the file alone a moment.
WholeFile::Turn::Turn(const QString& path) : m_path(native(Target(path))) {
    while (m_fd < 0) {
        bool made = false;
        const int fd = open(made);
        if (fd < 0 && errno == EEXIST) continue;  // made by another between two opens
        // Nothing to lock: no folder, a folder that takes no file, a file nobody may open.
        // No change of it can be written either, and the writer says why.
        if (fd < 0) return;
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0 && stillNamed(fd, m_path)) {
            m_fd = fd;
            m_made = made;
        } else {
            ::close(fd);
        }
    }
}

WholeFile::Turn::~Turn() {
    if (m_fd < 0) return;
    // Still the one made for this turn: nothing was written in its place.
    if (m_made && stillNamed(m_fd, m_path)) ::unlink(m_path.constData());
    ::close(m_fd);
}

// A flock needs a descriptor of any kind: the file is opened as its permissions allow.
int WholeFile::Turn::open(bool& made) const {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = -1;
    for (const int access : {O_RDWR, O_RDONLY, O_WRONLY}) {
        fd = ::open(m_path.constData(), access | kFlags);
        if (fd >= 0 || errno != EACCES) break;
    }
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    made = fd >= 0;
    return fd;
}

WholeFile::Result WholeFile::Change(const QString& path, const Edit& edit) {
    const Turn turn(path);
    QByteArray bytes;
    if (Result read = Read(path, bytes); read.Failed()) return read;
    if (!edit(bytes)) return Result();
    return Write(path, bytes);
}

}  // namespace plat
