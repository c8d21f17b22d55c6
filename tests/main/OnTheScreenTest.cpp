#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <cstring>
#include <random>

#include "Application.h"
#include "BookingCommands.h"
#include "ClsDAO.h"
#include "ClsIni.h"
#include "ComboBox.h"
#include "DlgAppt.h"
#include "DlgMain.h"
#include "KeyedToolbar.h"
#include "ModMain.h"
#include "MsgBox.h"
#include "Plexaro.h"
#include "QueuedInput.h"
#include "TestSupport.h"

// Programs on an X11 display of the test's own, as workstations on one screen: each is
// RostimaShr as it starts (its main window, booking editor and dialogs) in a program folder
// of its own, all on one database, and each takes its user's input from lines the test sends
// it. Drags are the window system's own, from one program's window to the other's, and the
// close box is the window manager's message.
namespace {
QString pointText(const QPoint& p) { return QString("%1 %2").arg(p.x()).arg(p.y()); }

// The input of the program's user, from the test's lines, read as they come so that the
// program goes on answering the window system meanwhile (a drag's messages too).
class Driver : public QObject {
public:
    explicit Driver(DlgMain& window)
        : m_window(window), m_lines(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&m_lines, &QSocketNotifier::activated, this, [this] { readLines(); });
        // Each message is noted (in one line) and answered OK, as the user would.
        plat::SetMsgBoxHook([this](const QString& text, int, const QString& title) {
            m_told << title + ": " + QString(text).replace("\r\n", " | ");
            return int(plat::vbOK);
        });
    }

private:
    void readLines() {
        char bytes[512];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            m_lines.setEnabled(false);
            return;
        }
        m_pending += QByteArray(bytes, n);
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
            const QStringList words = QString::fromUtf8(m_pending.left(end)).split(' ');
            m_pending.remove(0, end + 1);
            // From a timer, as the user's input comes: never inside work under way (a
            // single shot of 0 ms would be a queued call, which work lets run).
            auto* timer = new QTimer(this);
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, timer, words] {
                timer->deleteLater();
                run(words);
            });
            timer->start(0);
        }
    }

    // The booking editor once it is up and has taken up its slot (its first activation).
    static DlgAppt* editor() {
        return DlgAppt::Exists() && DlgAppt::Instance().isVisible() && DlgAppt::Instance().Activated
                   ? &DlgAppt::Instance()
                   : nullptr;
    }

    void run(const QStringList& w) {
        const QString& what = w.value(0);
        if (what == "legend") {  // the middle of a legend entry's caption
            QLabel* label = m_window.LblLegend.at(w.value(1).toUInt());
            ChildSay(pointText(label->mapToGlobal(label->rect().center())));
        } else if (what == "row") {  // a point in the time area of a resource's row
            const plat::PlexaroView& v = m_window.Sched->view();
            const int row = w.value(1).toInt();
            const QPoint p(v.timeLeft() + 40, v.rows.rowTop(row) + v.rows.height() / 2);
            ChildSay(pointText(m_window.Sched->viewport()->mapToGlobal(p)));
        } else if (what == "editor") {  // where the booking editor is, and the type chosen
            DlgAppt* e = editor();
            ChildSay(e ? "open " + pointText(e->mapToGlobal(e->rect().center())) + " " +
                             e->CbTask->currentText()
                       : QString("none"));
        } else if (what == "drag") {
            drag(QPoint(w.value(1).toInt(), w.value(2).toInt()),
                 QPoint(w.value(3).toInt(), w.value(4).toInt()));
        } else if (what == "exit") {  // the editor's Exit button, then the pointer moves on
            DlgAppt* e = editor();
            if (!e) return ChildSay("no editor");
            QWidget* button = nullptr;
            for (QAction* action : e->Toolbar1->actions())
                if (action->text() == "Exit") button = e->Toolbar1->widgetForAction(action);
            click(*button);
            for (int i = 1; i <= 3; ++i) move(*m_window.Sched, QPoint(10 * i, 10 * i));
            ChildSay("clicked");
        } else if (what == "window") {  // the main window's X11 id
            ChildSay(QString::number(m_window.winId()));
        } else if (what == "backup") {  // the Backup command, as the user gives it
            plat::Application::RunAsInputLater(m_window,
                                               [this] { m_window.mnuTransferBackup_Click(); });
            ChildSay("asked");
        } else if (what == "told") {  // the messages shown since the last asking
            ChildSay(m_told.join(" || "));
            m_told.clear();
        } else if (what == "quit") {
            m_window.Closing = true;
            m_window.Timer1_Timer();  // unloads through the program's own close path
            QCoreApplication::exit(0);
        }
    }

    static void mouse(QWindow* window, const QPoint& global, Qt::MouseButtons held,
                      QEvent::Type type) {
        QueuedInput::MouseAt(*window, global, type, held);
    }
    static void click(QWidget& target) {
        const QPoint at = target.mapToGlobal(target.rect().center());
        QWindow* window = target.window()->windowHandle();
        mouse(window, at, Qt::LeftButton, QEvent::MouseButtonPress);
        mouse(window, at, Qt::NoButton, QEvent::MouseButtonRelease);
    }
    static void move(QWidget& over, const QPoint& local) {
        mouse(over.window()->windowHandle(), over.mapToGlobal(local), Qt::NoButton,
              QEvent::MouseMove);
    }

    // Presses at from, moves the pointer to `to` in steps, as a hand would, and lets go there;
    // says what the pointer showed just before ("forbidden": no drop there).
    void drag(const QPoint& from, const QPoint& to) {
        QWindow* window = QGuiApplication::topLevelAt(from);
        if (!window) return ChildSay("nothing at " + pointText(from));
        mouse(window, from, Qt::LeftButton, QEvent::MouseButtonPress);
        auto* steps = new QTimer(this);
        connect(steps, &QTimer::timeout, steps, [=, step = 0]() mutable {
            constexpr int kSteps = 12;
            if (++step <= kSteps) {
                mouse(window, from + (to - from) * step / kSteps, Qt::LeftButton,
                      QEvent::MouseMove);
                return;
            }
            const QCursor* cursor = QGuiApplication::overrideCursor();
            const QString shown = !cursor                                  ? "no drag"
                                  : cursor->shape() == Qt::ForbiddenCursor ? "forbidden"
                                                                           : "droppable";
            mouse(window, to, Qt::NoButton, QEvent::MouseButtonRelease);
            steps->deleteLater();
            ChildSay("released " + shown);
        });
        steps->start(40);
    }

    DlgMain& m_window;
    QSocketNotifier m_lines;
    QByteArray m_pending;
    QStringList m_told;
};
}  // namespace

// RostimaShr as it starts, in this program folder, driven by the test's lines.
ROSTIMA_CHILD(workstation_window) {
    auto* window = new DlgMain;
    if (!window->Form_Load()) return 2;
    DlgAppt::Install();
    BookingCommands::InstallEditorDialogs();
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return 3;
    Driver driver(*window);
    ChildSay("ready");
    return QCoreApplication::exec();
}

namespace {
// An X11 display of the test's own, on which the programs it starts show their windows.
class TestDisplay {
public:
    TestDisplay() {
        m_server.start("Xvfb",
                       {"-displayfd", "1", "-screen", "0", "1700x700x24", "-nolisten", "tcp"});
        if (m_server.waitForStarted(5000) && m_server.waitForReadyRead(10000))
            m_number = m_server.readLine().trimmed();
    }
    ~TestDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    bool Up() const { return !m_number.isEmpty(); }
    QByteArray Name() const { return ":" + m_number; }
    // Starts a program on this display.
    std::unique_ptr<ChildProcess> Start(const TempProgramFolder& folder, const char* name) const {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", ":" + m_number);
        auto child = std::make_unique<ChildProcess>(folder, name);
        qputenv("QT_QPA_PLATFORM", platform);
        qputenv("DISPLAY", display);
        return child;
    }

private:
    QProcess m_server;
    QByteArray m_number;
};

// The window manager's close box: WM_DELETE_WINDOW sent to a window, as a window manager
// sends it. The server has taken the message when this returns (a client that sends and
// lets go of its connection at once loses about 3 of 100 such messages on Xvfb).
void PressCloseBox(const QByteArray& display, uint32_t window) {
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(r);
        return a;
    };
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = atom("WM_PROTOCOLS");
    m.data.data32[0] = atom("WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

class OnTheScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Up()) GTEST_SKIP() << "no Xvfb to run an X11 display";
        ASSERT_TRUE(ClsDAO::CreateDatabase(db));
        ClsDAO dao;
        ASSERT_EQ(dao.DbOpen(db), 0);
        ASSERT_TRUE(dao.SqlActions(
            {"insert into tblGroups (GroupName, DayStart, DayEnd, Interval) "
             "values ('Clinic', 480, 1080, 30)",
             "insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) "
             "values (1, 'Dr Adams', 30, 120, 30), (1, 'Dr Brown', 30, 120, 30)",
             "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) "
             "values (1, 'Check-up', 16711680, 30, 120, 30), (1, 'Meeting', 255, 30, 120, 30), "
             "(1, 'Repair', 65280, 30, 120, 60)"}));
        dao.DbClose();
    }
    // A workstation's program, its window at x pixels from the left of the screen.
    std::unique_ptr<ChildProcess> workstation(const TempProgramFolder& folder, int x) {
        ClsIni ini;
        ini.setIniFile(folder.file(folder.exeName() + ".ini"));
        const QList<std::pair<QString, QString>> settings = {
            {"Config/DbName", db},
            {"Config/FirstStart", "1"},
            {"Config/VersionNo", ModMain::VersionNumber()},
            {"Startup/HasAgreedTerms", "1"},
            {"Group/CbGroup", "1"},
            {"DlgMain/Left", QString::number(x * 15)},
            {"DlgMain/Top", "0"},
            {"DlgMain/Width", "12000"},
            {"DlgMain/Height", "9000"}};
        for (const auto& [key, value] : settings)
            EXPECT_FALSE(
                ini.WriteValue(key.section('/', 0, 0), key.section('/', 1), value).Failed());
        auto child = display.Start(folder, "workstation_window");
        EXPECT_EQ(child->readLine(), "ready");
        return child;
    }
    static QString ask(ChildProcess& program, const QString& line) {
        program.say(line);
        return program.readLine(10000);
    }
    // Asks until the answer begins so (the program takes its time to open a window); the
    // last answer.
    static QString askUntil(ChildProcess& program, const QString& line, const QString& begins) {
        QString answer;
        QElapsedTimer waited;
        for (waited.start(); waited.elapsed() < 5000; QTest::qSleep(100))
            if ((answer = ask(program, line)).startsWith(begins)) break;
        return answer;
    }
    // The program ends through its own close path, as it does for the user.
    static void quit(ChildProcess& program) {
        program.say("quit");
        EXPECT_EQ(program.finish(), 0);
    }
    int bookings() {
        ClsDAO dao;
        EXPECT_EQ(dao.DbOpen(db), 0);
        auto rs = dao.SqlQuery("select count(*) from tblBookings");
        const int n = rs ? rs->Field(0).toInt() : -1;
        dao.DbClose();
        return n;
    }

    TestDisplay display;
    TempProgramFolder first, second;
    const QString db = first.file("Shared.mdb");
};
}  // namespace

// A type dropped on the chart opens the booking editor once the drag is over: another
// program's drag over that editor meets no drag of this one's, and the editor closes with the
// program still running (it used to open inside the drop's handling, and the second drag
// left the window system's drag of the first broken: the program crashed when the editor
// closed).
TEST_F(OnTheScreen, AnEditorOpenedByADropClosesAfterAnotherProgramsDragWithTheProgramRunning) {
    auto a = workstation(first, 0);
    auto b = workstation(second, 840);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(ask(*a, "drag " + ask(*a, "legend 1") + " " + ask(*a, "row 2")),
                  "released droppable");
        const QString editor = askUntil(*a, "editor", "open");
        ASSERT_TRUE(editor.startsWith("open")) << editor.toStdString();
        EXPECT_TRUE(editor.endsWith(" Meeting")) << editor.toStdString();
        const QString over = editor.section(' ', 1, 2);
        EXPECT_EQ(ask(*b, "drag " + ask(*b, "legend 2") + " " + over), "released forbidden");
        QTest::qSleep(300);
        ASSERT_EQ(ask(*a, "exit"), "clicked");
        EXPECT_EQ(askUntil(*a, "editor", "none"), "none");
    }
    EXPECT_EQ(ask(*a, "editor"), "none") << "the program ended";
    quit(*a);
    quit(*b);
    EXPECT_EQ(bookings(), 0);
}

// Another program's type dropped on the chart is refused: the pointer shows that it cannot be
// dropped there, nothing opens and nothing is stored, also after a drag of this program's own
// of another type (whose type the chart would have taken for it).
TEST_F(OnTheScreen, ATypeDroppedFromAnotherProgramIsRefusedAndOpensNothing) {
    auto a = workstation(first, 0);
    auto b = workstation(second, 840);
    const QString slot = ask(*a, "row 1");
    EXPECT_EQ(ask(*b, "drag " + ask(*b, "legend 2") + " " + slot), "released forbidden");
    QTest::qSleep(500);
    EXPECT_EQ(ask(*a, "editor"), "none");
    ASSERT_EQ(ask(*a, "drag " + ask(*a, "legend 1") + " " + slot), "released droppable");
    const QString editor = askUntil(*a, "editor", "open");
    ASSERT_TRUE(editor.endsWith(" Meeting")) << editor.toStdString();
    ASSERT_EQ(ask(*a, "exit"), "clicked");
    ASSERT_EQ(askUntil(*a, "editor", "none"), "none");
    EXPECT_EQ(ask(*b, "drag " + ask(*b, "legend 2") + " " + slot), "released forbidden");
    QTest::qSleep(500);
    EXPECT_EQ(ask(*a, "editor"), "none");
    quit(*a);
    quit(*b);
    EXPECT_EQ(bookings(), 0);
}

// The close box pressed while a backup waits for a database another program holds is not
// carried out, and the message that tells of the backup says so; the backup is written
// whole. Many times, at moments spread over the wait.
TEST_F(OnTheScreen, TheCloseBoxDuringABackupsWaitIsToldAndTheBackupIsWhole) {
    auto a = workstation(first, 0);
    const auto window = ask(*a, "window").toUInt();
    std::mt19937 draw(20261213);
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        HeldDatabase held(first, db);
        ASSERT_TRUE(held.held());
        ASSERT_EQ(ask(*a, "backup"), "asked");
        QTest::qSleep(std::uniform_int_distribution<int>(50, 400)(draw));
        PressCloseBox(display.Name(), window);
        QTest::qSleep(150);
        held.release();
        const QString told = askUntil(*a, "told", "Backup: ");
        EXPECT_TRUE(told.startsWith("Backup: Database backed up to "))
            << told.toStdString() << first.logText().toStdString();
        EXPECT_TRUE(told.endsWith(ModMain::kNotCarriedOut)) << told.toStdString();
        const QDir backups(first.file("Backup"));
        const QStringList files = backups.entryList({"*.txt"}, QDir::Files, QDir::Time);
        ASSERT_FALSE(files.isEmpty());
        const QByteArray backup = ReadTestFile(backups.filePath(files.first()));
        EXPECT_TRUE(backup.contains("\nE~G~")) << files.first().toStdString();
    }
    EXPECT_FALSE(first.logText().contains("Closing down"));
    quit(*a);
}
