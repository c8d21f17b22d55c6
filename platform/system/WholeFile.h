#pragma once
#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

struct stat;

namespace plat {

// Writes a file whole or not at all, the one way every program here writes a file: the
// bytes go to a new file beside it, every write's count is checked, the copy is flushed to
// the disk, its size checked, and only then renamed over the file. Any failure removes the
// copy and leaves the old file byte for byte. QSaveFile is not used: Qt 6.4's commit()
// reports success when the last buffered piece was written short (a full disk), over an
// empty or cut file.
//
// A file that is a symbolic link is written where the link points, also when nothing is
// there yet. The new file keeps the old one's permissions, and its owner and group where
// the writer may give them (a new one gets the process's default). A copy is locked while
// its writer lives; one left by a writer that is gone (killed), whatever file it was for, is
// removed by the next write in its folder.
class WholeFile {
public:
    // What kept the file from being written.
    enum class Fault : uint8_t {
        None,
        DiskFull,           // no room: the disk, the user's quota or a file-size limit
        FolderNotWritable,  // no new file can be made in the file's folder
        FileReadOnly,       // the file is there and may not be written
        NotAFile,           // a folder (or another kind of entry) has the file's name
        NoFolder,           // the file's folder is not there
        Unreadable,         // a change of the file could not read it first
        Failed,             // the system refused for another reason (Detail names it)
    };

    // What a write came to. No truth value: a caller names what it acts on (Failed()).
    class Result {
    public:
        Result() = default;  // written
        // folder: the folder written when it is not the file's own (where its link points),
        // which a reason about the folder then names.
        Result(QString file, Fault fault, QString detail = QString(), QString folder = QString());
        bool Failed() const { return m_fault != Fault::None; }
        Fault Why() const { return m_fault; }
        const QString& File() const { return m_file; }
        // The reason in words, for the user: "the disk is full".
        QString Reason() const;
        // "<file> cannot be written: <reason>", for the user and the log ("" when written).
        QString Text() const;
        // The system's own words for the failure ("" when it has none).
        const QString& Detail() const { return m_detail; }
        // Text() with the system's words, for a log line.
        QString LogText() const;

    private:
        QString m_file;
        Fault m_fault = Fault::None;
        QString m_detail;
        QString m_folder;  // "" = the file's own
    };

    explicit WholeFile(const QString& path);
    // A file not committed is not there: its copy goes, the old file stays.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Makes the copy beside the file; Commit tells the same failure again.
    [[nodiscard]] Result Open();
    // Adds bytes to the copy. After a failure nothing more is written: Commit tells it.
    void Append(QByteArrayView bytes);
    // Flushes the copy to the disk and puts it in the file's place, or removes it.
    [[nodiscard]] Result Commit();

    // The whole file in one call: open, append, commit.
    [[nodiscard]] static Result Write(const QString& path, QByteArrayView bytes);

    // The file's bytes for a change of it ("" for a missing file). One that is there but
    // cannot be read fails (Unreadable, or NotAFile for a folder in its place), so that no
    // change writes it as if it were empty.
    [[nodiscard]] static Result Read(const QString& path, QByteArray& bytes);

    // A turn at changing a file, after every other program's turn at it, whoever runs them:
    // a flock on the file itself, where its links point, so that whoever may write the file
    // may take it, and writers through a link and by the file's own name meet. A missing
    // file is made (empty, as a new file is made) to be locked. A change replaces the file,
    // so a turn had on one replaced meanwhile is waited for again on the new one. Not
    // re-entrant: a second turn at the same file waits for the first.
    class Turn {
    public:
        explicit Turn(const QString& path);
        // A file made for the turn that is still there (nothing took its place) goes again.
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        int open(bool& made) const;
        QByteArray m_path;  // the file locked
        int m_fd = -1;
        bool m_made = false;  // the file was made to be locked
    };

    // Turns the file's bytes into the new ones; false when there is nothing to write.
    using Edit = std::function<bool(QByteArray& bytes)>;
    // One change of the file (settings, the registry) in its turn: read, edited and
    // written whole.
    [[nodiscard]] static Result Change(const QString& path, const Edit& edit);

    // What an errno of making, writing or renaming a file means for the user. With the file
    // named, a refusal where that file is there is the file's own: it is read-only. The daily
    // log, which appends instead of replacing, tells its failures in the same words.
    static Fault FaultOf(int error, const QString& file = QString());

    // The file a write of path changes: where its links point (a link to nothing yet too),
    // in its folder's real path, so that one file has one name (a lock named after it).
    static QString Target(const QString& path);

    // The calls that put the bytes on the disk. Only tests replace them, to make them fail
    // as a disk does; returns those in use before.
    struct SystemCalls {
        ssize_t (*write)(int fd, const void* data, size_t size);
        int (*fsync)(int fd);
        int (*fstat)(int fd, struct stat* status);
    };
    static SystemCalls UseSystemCalls(const SystemCalls& calls);

private:
    void fail(Fault fault, int error);
    void discard();
    bool makeCopy(const QString& folder, const QString& name);
    void removeOrphans(const QString& folder) const;

    QString m_path;    // as the caller named it
    QString m_target;  // the file written: the path, or where its link points
    QString m_copy;    // the new file beside it while it is written ("" when none)
    int m_fd = -1;
    int64_t m_written = 0;  // bytes the copy holds
    Result m_result;        // the first failure
    bool m_opened = false;
};

}  // namespace plat
