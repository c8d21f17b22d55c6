/*
 * Shared helpers for the test programs: each test gets its own temporary program folder and
 * executable name, and real second processes run code registered by name. A child is this same
 * executable started again with a flag, the child's name, the folder, the exe name and the lock
 * folder; RunChildIfAsked reads these back and calls the registered function. Parent and child
 * exchange single lines on stdin and stdout. HeldDatabase and WriteByAnotherProgram use the
 * database_holder child to hold or write an SQLite file from another process. The rest are scoped
 * overrides (file size limit, repaint rate, message box hook) and file and list helpers.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "AppInfo.h"
#include "Application.h"
#include "ClsBooking.h"
#include "MsgBox.h"
#include "NamedObject.h"
#include "SharedObjects.h"

namespace {
// A function-local static, so registrations made by static initializers in any file find the map
// constructed, whatever order those files initialize in.
std::map<std::string, ChildMain>& registry() {
    static std::map<std::string, ChildMain> r;
    return r;
}
int g_counter = 0;
const char* kChildFlag = "--rostima-child";
}  // namespace

TempProgramFolder::TempProgramFolder() {
    // The pid keeps names apart across processes and the counter keeps them apart within one: the
    // second folder in process 4321 is "RosT4321_2".
    m_exeName = QString("RosT%1_%2").arg(getpid()).arg(++g_counter);
    plat::SetAppPathForTest(m_dir.path());
    plat::SetAppExeNameForTest(m_exeName);
}

TempProgramFolder::~TempProgramFolder() {
    SharedObjects::Release();
    plat::SetAppPathForTest(QString());
    plat::SetAppExeNameForTest(QString());
}

QString TempProgramFolder::logText() const {
    // The log is named "Error" followed by today's date as yyyyMMdd, with ".txt" appended.
    QFile f(file("Error" + QDate::currentDate().toString("yyyyMMdd") + ".txt"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// A second registration under the same name replaces the first. It returns true so the macro can
// use it to initialize a static bool.
bool RegisterChild(const char* name, ChildMain fn) {
    registry()[name] = std::move(fn);
    return true;
}

bool ObeyFilePermissions() {
    // A process not running as root already obeys the permission bits, so nothing changes.
    if (geteuid() != 0) return true;
    // Root's way past the permission bits are three capabilities; without them it is the
    // owner of its files like any other. (Another user instead might not even reach the
    // test's folder: a root folder of mode 0700, as in a fresh chroot.)
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 splits 64 capability bits over two entries, so a capability's bit is cap % 32 in
    // entry cap / 32; all three of these are below 32 and fall in entry 0.
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    // From the permitted set too: access() asks that one for root. And from the bounding
    // set, so that a program it starts (root's again) does not get them back.
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // A failure here returns at once, so the capabilities dropped before it stay dropped.
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// std::endl flushes, so a parent reading the pipe sees the line at once rather than when the
// buffer fills.
void ChildSay(const QString& line) { std::cout << line.toStdString() << std::endl; }

QString ChildHear() {
    std::string line;
    if (!std::getline(std::cin, line)) return QString();
    return QString::fromStdString(line);
}

ChildProcess::ChildProcess(const TempProgramFolder& folder, const char* name,
                           const QStringList& args) {
    // The child's stderr goes straight to the test's own stderr, so only stdout carries the line
    // protocol.
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The argument order here must match what RunChildIfAsked reads: argv[1] flag, [2] name, [3]
    // folder, [4] exe name, [5] lock folder, then the child's own arguments.
    m_proc.start(
        "/proc/self/exe",
        QStringList{kChildFlag, name, folder.path(), folder.exeName(), plat::LockFolder()} + args);
    m_proc.waitForStarted(10000);
}

ChildProcess::~ChildProcess() {
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
}

QString ChildProcess::readLine(int timeoutMs) {
    // Waits until a whole line is buffered. When the child has ended or a wait times out, one last
    // check still returns a line that came in with the end.
    while (!m_proc.canReadLine()) {
        if (m_proc.state() == QProcess::NotRunning || !m_proc.waitForReadyRead(timeoutMs)) {
            if (m_proc.canReadLine()) break;
            return QString();
        }
    }
    return QString::fromUtf8(m_proc.readLine()).trimmed();
}

void ChildProcess::say(const QString& line) {
    m_proc.write((line + "\n").toUtf8());
    m_proc.waitForBytesWritten(5000);
}

int ChildProcess::finish(int timeoutMs) {
    // Closing stdin gives a child blocked in ChildHear its end of input, so it can return and
    // exit.
    m_proc.closeWriteChannel();
    if (!m_proc.waitForFinished(timeoutMs)) return -1;
    return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
}

void ChildProcess::kill() {
    m_proc.kill();
    m_proc.waitForFinished(5000);
}

bool RunChildIfAsked(int argc, char** argv, int& exitCode) {
    if (argc < 6 || std::string(argv[1]) != kChildFlag) return false;
    plat::SetAppPathForTest(QString::fromLocal8Bit(argv[3]));
    plat::SetAppExeNameForTest(QString::fromLocal8Bit(argv[4]));
    plat::SetLockFolderForTest(QString::fromLocal8Bit(argv[5]));  // the test's own
    QStringList args;
    for (int i = 6; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    auto it = registry().find(argv[2]);
    // An unregistered name exits with 99.
    exitCode = it == registry().end() ? 99 : it->second(args);
    SharedObjects::Release();
    return true;
}

namespace {
int32_t g_serNo = 0;
}
void SetTestSerNo(int32_t key) { g_serNo = key; }
int32_t GetSerNo(const QString&) { return g_serNo; }

// The ASSERT macros return only from this helper on failure; the calling test goes on unless it
// checks for a fatal failure.
void WriteTestFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadTestFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ClickListEntry(QListWidget& list, int row, bool onTickBox) {
    const QListWidgetItem* entry = list.item(row);
    ASSERT_NE(entry, nullptr) << row;
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualItemRect(entry);
    // Declaring both a check indicator and text makes the style lay out both parts, so the
    // rectangle asked for below is where that part is drawn.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = entry->text();
    const QRect part = list.style()->subElementRect(
        onTickBox ? QStyle::SE_ItemViewItemCheckIndicator : QStyle::SE_ItemViewItemText, &option,
        &list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, part.center());
}

// Lives here, in a file every test program links, so one copy serves them all.
ROSTIMA_CHILD(database_holder) {
    sqlite3* db = nullptr;
    // Opens read-write without creating, so a missing file, like failing SQL, exits with 1 before
    // "held" and the parent sees held() false.
    if (sqlite3_open_v2(args[0].toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, args.value(1).toUtf8().constData(), nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        return 1;
    // The SQL has run and its transaction is open; it stays so until any line or end of input
    // arrives, and closing the connection ends it.
    ChildSay("held");
    ChildHear();
    sqlite3_close(db);
    return 0;
}

HeldDatabase::HeldDatabase(const TempProgramFolder& folder, const QString& dbPath, Kind kind)
    : m_child(folder, "database_holder",
              {dbPath, kind == Writing   ? "BEGIN IMMEDIATE"
                       : kind == Reading ? "BEGIN; SELECT count(*) FROM tblBookings"
                                         : "BEGIN EXCLUSIVE"}),
      m_held(m_child.readLine() == "held") {}

void HeldDatabase::release() {
    // Running again does nothing, so an explicit release() followed by the destructor's call is
    // harmless.
    if (!m_held) return;
    m_held = false;
    m_child.say("release");
    m_child.finish();
}

void WriteByAnotherProgram(const TempProgramFolder& folder, const QString& dbPath,
                           const QString& sql) {
    ChildProcess writer(folder, "database_holder", {dbPath, sql});
    if (writer.readLine() != "held")
        ADD_FAILURE() << "the other program did not write " << sql.toStdString();
    writer.say("release");
    writer.finish();
}

void RecordWhileTold(QStringList& told, QStringList& whileTold,
                     const std::function<QString()>& shown) {
    // The lambda keeps references to both lists, so they must outlive the hook.
    plat::SetMsgBoxHook([&told, &whileTold, shown](const QString& text, int, const QString&) {
        told << text;
        whileTold << shown();
        return int(plat::vbOK);
    });
}

FileSizeLimit::FileSizeLimit(long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_was = limit.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process. Only the soft limit is changed.
    signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_was);
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The constructor sets the test interval to 0 and the destructor sets it to -1.
RepaintAtEveryStep::RepaintAtEveryStep() { plat::Application::SetRepaintEveryMsForTest(0); }
RepaintAtEveryStep::~RepaintAtEveryStep() { plat::Application::SetRepaintEveryMsForTest(-1); }
