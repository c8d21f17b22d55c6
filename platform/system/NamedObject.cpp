#include "NamedObject.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "Application.h"

namespace plat {
namespace {

// A component library loaded at run time carries its own copy of this layer. The test's
// folder is kept on the application object as well, which the host and its components
// share, so both lock in one folder.
const char* kFolderProperty = "rostimaLockFolderForTest";

QString& folderFallback() {
    static QString s;
    return s;
}

QString folderOverride() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QVariant v = app->property(kFolderProperty);
        if (v.isValid()) return v.toString();
    }
    return folderFallback();
}

// Names become file names: anything but letters, digits, "_", "-" and "." is escaped,
// so a name cannot reach outside the lock folder. A name whose escaped form would pass
// the file system's limit on a file name (255 bytes) keeps a readable head and ends in a
// hash of the whole name; "~" never stands in an escaped name, so the two kinds of file
// name never meet.
QString fileNameFor(const QString& name) {
    constexpr qsizetype kMaxEscaped = 200;
    QString out;
    const QByteArray utf8 = name.toUtf8();
    for (unsigned char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || (c == '.' && !out.isEmpty()))
            out += QChar(c);
        else
            out += QString("%%1").arg(c, 2, 16, QChar('0'));
    }
    if (out.size() > kMaxEscaped) {
        const QByteArray hash = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
        out = out.left(100) + "~" + QString::fromLatin1(hash.toHex());
    }
    return out + ".lock";
}

// Makes sure the folder exists, is ours and is not open to others.
bool ensureFolder(const QString& folder, int& err, QString& why) {
    const QByteArray path = folder.toLocal8Bit();
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        err = errno;
        why = QString("cannot create lock folder %1: %2").arg(folder, strerror(errno));
        return false;
    }
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) {
        err = errno;
        why = QString("cannot read lock folder %1: %2").arg(folder, strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        err = EPERM;
        why = QString("lock folder %1 is not a folder of this user").arg(folder);
        return false;
    }
    return true;
}

// Opens (and makes) the file of the name with the given ending in the lock folder.
int openLockFile(const QString& name, const char* ending, NamedObjectResult& r) {
    const QString folder = LockFolder();
    if (!ensureFolder(folder, r.error, r.description)) return -1;
    const QString file = LockFile(folder, name, ending);
    int fd = open(file.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        r.error = errno;
        r.description = QString("cannot open lock file for %1: %2").arg(name, strerror(errno));
    }
    return fd;
}

// The signal that ends a flock() wait at its time limit. Its handler does nothing; it is
// installed without SA_RESTART, so the interrupted flock() returns EINTR.
int wakeSignal() {
    static const int signo = [] {
        const int s = SIGRTMIN + 4;
        struct sigaction sa {};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sigaction(s, &sa, nullptr);
        return s;
    }();
    return signo;
}

// One wait step lasts this long at most: between two steps a wait looks up and lets the
// windows repaint (Application::RunWindowEventsWhenDue).
constexpr qint64 kStepMs = 20;

// While it lives, the calling thread can be woken by the wake signal: arm(ms) sends it after
// ms and then every kRepeatMs, so that a signal that came just before a call began blocking
// is followed by another.
class WakeTimer {
public:
    static constexpr int kRepeatMs = 10;
    WakeTimer() {
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_UNBLOCK, &wake, &m_mask);
        sigevent ev{};
        ev.sigev_notify = SIGEV_THREAD_ID;
        ev.sigev_signo = wakeSignal();
        ev._sigev_un._tid = gettid();
        m_made = timer_create(CLOCK_MONOTONIC, &ev, &m_timer) == 0;
    }
    ~WakeTimer() {
        // The first timer of a process has the id 0: whether there is one is m_made.
        if (m_made) timer_delete(m_timer);
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;
    // False without a timer (none left to the process).
    bool arm(qint64 ms) {
        itimerspec when{};
        when.it_value = {static_cast<time_t>(ms / 1000), (ms % 1000) * 1000000};
        when.it_interval = {0, kRepeatMs * 1000000L};
        return m_made && timer_settime(m_timer, 0, &when, nullptr) == 0;
    }
    // No signal until armed again: the steps between (a repaint) run undisturbed.
    void disarm() {
        const itimerspec none{};
        if (m_made) timer_settime(m_timer, 0, &none, nullptr);
    }

private:
    timer_t m_timer{};
    sigset_t m_mask;  // the thread's signal mask before
    bool m_made = false;
};

// Takes the flock on fd by the deadline: 0 when held, EWOULDBLOCK when not had by then,
// another errno when it cannot be taken at all. The wait blocks in the kernel, which wakes
// it as soon as the holder lets go, rather than looking again now and then: a look would
// mostly come while some other program holds the lock, and lose again and again.
int lockBy(int fd, const QDeadlineTimer& deadline) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK) return errno;
    WakeTimer wake;
    while (!deadline.hasExpired()) {
        // One wait step.
        const bool armed = wake.arm(std::clamp<qint64>(deadline.remainingTime(), 1, kStepMs));
        if (armed ? flock(fd, LOCK_EX) == 0 : flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR && errno != EWOULDBLOCK) return errno;
        // Without a timer: short looks until the deadline.
        if (!armed) usleep(1000);
        wake.disarm();
        Application::RunWindowEventsWhenDue();
    }
    return EWOULDBLOCK;
}

// A waiter in turn is woken as soon as the name is let go and takes it at once; one that
// leaves a free name alone this long does not run (stopped by a debugger or a signal).
constexpr qint64 kGraceMs = 20;

// Takes the queue by the deadline, as lockBy. While a waiter in turn holds it, the name is
// looked at now and then: free at two looks kGraceMs apart, it is taken past that waiter
// (nameHeld), also after the deadline, so that a stopped waiter never keeps a free name.
int takeQueue(int queue, int fd, const QDeadlineTimer& deadline, bool& nameHeld) {
    bool seenFree = false;
    while (true) {
        const qint64 lookMs = seenFree ? kGraceMs : std::min(deadline.remainingTime(), kGraceMs);
        const int e = lockBy(queue, QDeadlineTimer(std::max<qint64>(lookMs, 0)));
        if (e != EWOULDBLOCK) return e;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            nameHeld = seenFree;
            if (nameHeld) return 0;
            flock(fd, LOCK_UN);  // the waiter in turn's, when it runs
            seenFree = true;
            continue;
        }
        if (errno != EWOULDBLOCK) return errno;
        seenFree = false;
        if (deadline.hasExpired()) return EWOULDBLOCK;
    }
}

}  // namespace

QString LockFolder() {
    const QString folder = folderOverride();
    return folder.isEmpty() ? UserLockFolder() : folder;
}

QString UserLockFolder() { return QString("/tmp/rostima-locks-%1").arg(getuid()); }

QString LockFile(const QString& folder, const QString& name, const QString& ending) {
    QString file = fileNameFor(name);
    file.chop(5);  // ".lock"
    return folder + "/" + file + ending;
}

void SetLockFolderForTest(const QString& folder) {
    folderFallback() = folder;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kFolderProperty, folder);
}

NamedObjectResult CreateNamedObject(const QString& name, int waitMs) {
    // A waiter that has not had the name within this long waits in turn from then on.
    constexpr int kPatienceMs = 50;
    NamedObjectResult r;
    const QDeadlineTimer deadline(std::max(waitMs, 0));
    const QDeadlineTimer patience(std::min(std::max(waitMs, 0), kPatienceMs));
    const int queue = openLockFile(name, ".queue", r);
    const int fd = queue < 0 ? -1 : openLockFile(name, ".lock", r);
    int e = fd < 0 ? -1 : 0;
    while (e == 0) {
        // The queue before the name: a waiter whose patience is over holds it while it
        // waits, so that nobody else comes first, also not a holder that has just let the
        // name go and asks again. Everyone else only passes it, and so comes after such
        // a one. Until then the name goes to whoever asks first once it is let go, which
        // spares the programs a hand-over for each statement.
        bool passedStopped = false;
        e = takeQueue(queue, fd, deadline, passedStopped);
        if (e != 0 || passedStopped) break;
        const bool inTurn = patience.hasExpired();
        if (!inTurn) flock(queue, LOCK_UN);
        e = lockBy(fd, inTurn ? deadline : patience);
        if (inTurn || e != EWOULDBLOCK || deadline.hasExpired()) break;
        e = 0;  // patience over: in turn now
    }
    if (queue >= 0) close(queue);
    if (e == 0) {
        r.outcome = NamedObjectOutcome::Created;
        r.handle = fd + 1;  // 0 stays free to mean "no handle", also for fd 0
        return r;
    }
    if (fd >= 0) close(fd);
    if (e == EWOULDBLOCK) {
        r.outcome = NamedObjectOutcome::AlreadyExists;
    } else if (e > 0) {
        r.error = e;
        r.description = QString("cannot lock %1: %2").arg(name, strerror(e));
    }
    return r;
}

void CloseNamedObject(int handle) {
    if (handle > 0) close(handle - 1);  // closing the description drops its flock
}

}  // namespace plat
