#include "ClsLogging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <cstring>

#include "AppInfo.h"
#include "ClsMutex.h"

namespace {
constexpr int32_t kLogWaitMs = 5000;

QString fileFor(const QDate& day) {
    return plat::AppPath() + "/Error" + day.toString("yyyyMMdd") + ".txt";
}

// Appends the line in one write; 0 when it is in the file whole, else the system's error.
// A piece written short (the disk full in the middle of it) is cut off again, so the file
// never holds a torn line for the next one to be glued to; only when another program has
// appended behind it meanwhile does it stay, not to cut that program's line.
int append(const QByteArray& path, const QByteArray& bytes) {
    const int fd = open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    const ssize_t n = write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    int error = n < 0 ? errno : 0;
    if (n >= 0 && n < bytes.size()) {
        error = ENOSPC;  // the write stopped where there was no more room
        const off_t end = lseek(fd, 0, SEEK_CUR);
        struct stat st {};
        if (n > 0 && end >= n && fstat(fd, &st) == 0 && st.st_size == end) {
            const int cut = ftruncate(fd, end - n);
            static_cast<void>(cut);  // shrinking a file needs no room
        }
    }
    close(fd);
    return error;
}
}  // namespace

QString ClsLogging::TodaysFile() { return fileFor(QDate::currentDate()); }

void ClsLogging::LogMsg(const QString& Msg) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString file = fileFor(now.date());
    int error = 0;
    {
        ClsMutex lock;
        if (!lock.GetMutex(plat::AppExeName() + "_Log.LogMsg", true, kLogWaitMs)) return;
        const QString line =
            now.toString("HHmmss") + " " +
            QString("%1").arg(static_cast<uint32_t>(m_hwnd), 8, 16, QChar('0')).toUpper() + " " +
            Msg + "\n";
        error = append(file.toLocal8Bit(), line.toUtf8());
        lock.DeleteMutex();
    }
    if (error != 0 && m_onFailure)
        m_onFailure(Failed(file, plat::WholeFile::FaultOf(error, file),
                           QString::fromLocal8Bit(strerror(error))));
}
