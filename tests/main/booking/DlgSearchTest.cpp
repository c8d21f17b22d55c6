/*
 * Tests the booking search dialog DlgSearch against a fixed present of 10 March 2026, 10:30, and
 * the bookings seeded in SetUp. Each test loads the form, then picks a kind with BtnSearchBy, an
 * entry in CbSearch and the "from now on" filter ChkSelection, and reads the rows of LbResults.
 * The kind and the filter are kept in the Search/SearchBy and Search/Selection settings. The goto
 * tests run the dialog modally from the main window's Binocular button through ModalHook and check
 * where the chart lands. The lock tests hold the database file, check that one message is shown
 * and the view stays as it was, then release the file and run the deferred reread ListsRead.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "BookingWindowFixture.h"
#include "CalendarState.h"
#include "ComboBox.h"
#include "DlgSearch.h"
#include "KeyedToolbar.h"
#include "Plexaro.h"
#include "ReadAgain.h"
#include "Tabrix.h"

namespace {

// The present is Tuesday 10 March 2026, 10:30. Smith's bookings: Anna on 9 March, Ben
// on 10 March from 10:29, Anna on 10 March from 10:30 and on 11 March (an X-ray), Carl
// of the other group on 12 March. Ben has one more on 1 April without a customer.
class DlgSearchTest : public BookingWindowFixture {
protected:
    // Bookings are added out of date order, so the date order in the results comes from the search
    // itself. Start and end are minutes since midnight: 480 to 510 shows as 08:00 am to 08:30 am,
    // and 630 shows as 10:30 am.
    void SetUp() override {
        BookingWindowFixture::SetUp();
        // A fixed clock gives the future filter a known present minute to compare against.
        DlgSearch::setClockForTest([] { return QDateTime(QDate(2026, 3, 10), QTime(10, 30)); });
        booking(1, day(2026, 3, 11), 480, 510, 2);
        booking(1, day(2026, 3, 10), 630, 660);
        booking(2, day(2026, 3, 10), 629, 645);
        booking(1, day(2026, 3, 9), 540, 600);
        booking(2, day(2026, 4, 1), 780, 840, 1, 0);
        booking(3, day(2026, 3, 12), 540, 600);
        // Kind 0 and no filter, so every test starts on the first kind's list with all dates
        // shown.
        setting("Search", "SearchBy", "0");
        setting("Search", "Selection", "0");
    }
    void TearDown() override {
        // The clock is static, so it is reset here to keep it out of later tests.
        DlgSearch::setClockForTest(nullptr);
        BookingWindowFixture::TearDown();
    }
    void load() {
        // Form_Load fills the lists before the window is shown, which is the same order the dialog
        // itself uses.
        form.Form_Load();
        form.show();
    }
    QStringList choices() {
        QStringList names;
        for (int i = 0; i < form.CbSearch->count(); ++i) names << form.CbSearch->itemText(i);
        return names;
    }
    void choose(const QString& name) { form.CbSearch->SetListIndex(choices().indexOf(name)); }
    // Each result as "<date> <from> <resource>".
    std::string results() {
        QStringList rows;
        for (int r = 0; r < form.LbResults->rowCount(); ++r)
            rows << form.LbResults->cellText(r, 1) + " " + form.LbResults->cellText(r, 3) + " " +
                        form.LbResults->cellText(r, 7);
        return rows.join(" | ").toStdString();
    }
    std::string row(int r) {
        QStringList cells;
        // Columns 1 to 7 are the date, weekday, start, end, type, customer and resource.
        for (int c = 1; c <= 7; ++c) cells << form.LbResults->cellText(r, c);
        return cells.join(";").toStdString();
    }

    DlgSearch form;
};

}  // namespace

TEST_F(DlgSearchTest, ResultsComeInDateOrderAndTheFutureFilterStartsAtThePresentMinute) {
    load();
    EXPECT_EQ(choices(), (QStringList{"Jones", "Smith"}));
    EXPECT_EQ(form.LbResults->columnCount(), 7);
    EXPECT_EQ(results(), "");  // Jones, the first entry, has no bookings
    choose("Smith");
    // Ben's 10:29 booking is sorted before Anna's 10:30 booking on the same day.
    EXPECT_EQ(results(),
              "09 Mar 26 09:00 am Anna | 10 Mar 26 10:29 am Ben | 10 Mar 26 10:30 am Anna | "
              "11 Mar 26 08:00 am Anna | 12 Mar 26 09:00 am Carl");
    EXPECT_EQ(row(2), "10 Mar 26;Tue;10:30 am;11:00 am;Visit;Smith;Anna");
    EXPECT_EQ(row(3), "11 Mar 26;Wed;08:00 am;08:30 am;X-ray;Smith;Anna");
    // The filter keeps bookings from 10:30 on: Anna's 10:30 is kept, while Ben's 10:29 and
    // everything on 9 March are dropped.
    form.ChkSelection->click();
    EXPECT_EQ(setting("Search", "Selection").toStdString(), "1");
    EXPECT_EQ(results(),
              "10 Mar 26 10:30 am Anna | 11 Mar 26 08:00 am Anna | 12 Mar 26 09:00 am Carl");
}

TEST_F(DlgSearchTest, EachKindListsItsChoicesAndTheSearchFollowsTheButtonChosen) {
    load();
    // Kind 2 lists resources and opens on the first one, Anna.
    form.BtnSearchBy[2]->click();
    EXPECT_EQ(setting("Search", "SearchBy").toStdString(), "2");
    EXPECT_EQ(choices(), (QStringList{"Anna", "Ben"}));  // the chart's group only
    EXPECT_EQ(results(),
              "09 Mar 26 09:00 am Anna | 10 Mar 26 10:30 am Anna | "
              "11 Mar 26 08:00 am Anna");
    choose("Ben");
    // A booking with no customer leaves column 6 empty.
    EXPECT_EQ(row(1), "01 Apr 26;Wed;01:00 pm;02:00 pm;Visit;;Ben");

    form.BtnSearchBy[1]->click();
    // Kind 1 lists the types, and its search runs on the first entry, Visit.
    EXPECT_EQ(choices(), (QStringList{"Visit", "X-ray"}));
    // Another copy of the program on this workstation writes the shared settings file.
    setting("Search", "SearchBy", "0");
    setting("Options", "UseMilitaryTime", "1");
    // The search still uses kind 1 from the checked button, not the 0 now in the file, while the
    // time format is read again: times come out in 24-hour form. Results run from 10:30 on, so the
    // X-ray on 11 March is dropped.
    form.ChkSelection->click();
    EXPECT_EQ(results(), "10 Mar 26 10:30 Anna | 12 Mar 26 09:00 Carl | 01 Apr 26 13:00 Ben");
}

TEST_F(DlgSearchTest, AnEmptyChoiceListClearsTheResultsOfTheKindBefore) {
    setting("Search", "SearchBy", "2");
    load();
    ASSERT_EQ(form.LbResults->rowCount(), 3);
    // With no customer rows left in any group, kind 0 has nothing to list.
    sql({"delete from tblCustomerGroups"});
    form.BtnSearchBy[0]->click();
    EXPECT_EQ(form.CbSearch->count(), 0);
    // Switching to an empty list must also clear the three rows left over from kind 2, while the
    // column layout stays.
    EXPECT_EQ(form.LbResults->rowCount(), 0);
    EXPECT_EQ(form.LbResults->columnCount(), 7);
}

TEST_F(DlgSearchTest, GotoMovesTheChartToTheChosenBookingOnceOneIsSelected) {
    setting("Search", "SearchBy", "2");
    plat::ModalHook::SetAnswererForTest([&](QDialog& d) {
        auto& search = dynamic_cast<DlgSearch&>(d);
        // The Binocular button stays disabled while the dialog is open, so the dialog cannot be
        // opened a second time.
        EXPECT_FALSE(dlg->Toolbar1->isButtonEnabled("Binocular"));
        // Goto with no row selected only warns and leaves the dialog open.
        search.BtnSearch[0]->click();
        EXPECT_EQ(messages, QStringList{"Warning!: Please select appointment first!"});
        search.LbResults->doubleClick(2, 1);  // 11 March, 8:00, Anna
        return search.result();
    });
    dlg->Toolbar1->press("Binocular");
    EXPECT_EQ(CalendarState::CalDate(), day(2026, 3, 11));
    // The selected chart row carries resource 1, the one booked on 11 March.
    EXPECT_EQ(dlg->Sched->rowData(dlg->Sched->selectedRow()), 1);
    EXPECT_TRUE(dlg->Toolbar1->isButtonEnabled("Binocular"));
}

// A booking another workstation deleted since the list was read is not gone to: the user
// is told, the list is read again, and the chart stays where it was.
TEST_F(DlgSearchTest, GotoABookingDeletedMeanwhileSaysSoAndListsTheResultsAsStored) {
    setting("Search", "SearchBy", "2");
    const int32_t before = CalendarState::CalDate();
    plat::ModalHook::SetAnswererForTest([&](QDialog& d) {
        auto& search = dynamic_cast<DlgSearch&>(d);
        // Removes the 11 March booking behind the dialog's back, after the list was read.
        sql({QString("delete from tblBookings where BookingDate = %1").arg(day(2026, 3, 11))});
        search.LbResults->doubleClick(2, 1);  // 11 March, 8:00, Anna: gone
        EXPECT_EQ(messages,
                  QStringList{"Warning!: Unable to go to the appointment!\r\n\r\nAnother "
                              "workstation has deleted this appointment since the list was "
                              "read. The list is shown as it is stored now."});
        // The reread list no longer holds the deleted booking, so three rows drop to two.
        EXPECT_EQ(search.LbResults->rowCount(), 2);
        EXPECT_NE(search.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    dlg->Toolbar1->press("Binocular");
    EXPECT_EQ(CalendarState::CalDate(), before);
}

TEST_F(DlgSearchTest, GotoABookingOfAnotherGroupShowsThatGroupFirst) {
    plat::ModalHook::SetAnswererForTest([&](QDialog& d) {
        auto& search = dynamic_cast<DlgSearch&>(d);
        // The dialog opens on kind 0 from SetUp, so index 1 of the customer list is Smith.
        search.CbSearch->SetListIndex(1);     // Smith
        search.LbResults->doubleClick(4, 1);  // 12 March, 9:00, Carl of the Lab
        return search.result();
    });
    dlg->Toolbar1->press("Binocular");
    EXPECT_EQ(dlg->CbGroup->currentText(), "Lab");
    EXPECT_EQ(dlg->Sched->title(), "Lab");
    EXPECT_EQ(CalendarState::CalDate(), day(2026, 3, 12));
    // Checks that a row is selected at all before its data is read.
    ASSERT_GT(dlg->Sched->selectedRow(), 0);
    EXPECT_EQ(dlg->Sched->rowData(dlg->Sched->selectedRow()), 3);
}

TEST_F(DlgSearchTest, AChoiceMadeWhileTheListFillsIsListedAloneOnceTheFillEnds) {
    // Makes the fill give way to the event loop while it runs, so the timer below fires in the
    // middle of it.
    const RepaintAtEveryStep steps;
    // More of Anna's bookings than the list fills between two yields.
    sql({QString("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                 "insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
                 "CustomerId, ResourceId, RepeatId, Ref01, Ref02, Ref03, Comments) "
                 "select 1, %2 + i, 540, 600, 1, 1, 0, '', '', '', '' from n")
             .arg(DlgSearch::kRowsPerYield * 3)
             .arg(day(2026, 6, 1))});
    // These bookings are all on resource 1, from 2 June onwards, one a day, three times the batch
    // filled between yields.
    setting("Search", "SearchBy", "2");
    load();
    ASSERT_EQ(form.LbResults->rowCount(), DlgSearch::kRowsPerYield * 3 + 3);
    // Fires during the DoSearch below, while the list is part filled.
    QTimer::singleShot(0, &form, [&] {
        choose("Ben");
        form.close();  // waits for the fill
        EXPECT_TRUE(form.isVisible());
    });
    form.DoSearch();
    // Only Ben's search is shown, and the close asked for during the fill takes effect once the
    // fill ends.
    EXPECT_EQ(results(), "10 Mar 26 10:29 am Ben | 01 Apr 26 01:00 pm Ben");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DlgSearchTest, ALongCustomerNameKeepsTheWindowAndItsButtonsOnTheScreen) {
    // The name grows to 406 characters, longer than most screens are wide.
    const QString name = QString("Smith ") + QString(400, QChar('x'));
    sql({QString("update tblCustomers set CustomerName = '%1' where CustomerName = 'Smith'")
             .arg(name)});
    load();
    choose(name);
    // Lets the pending layout and resize events run before the geometry is measured.
    QCoreApplication::processEvents();
    ASSERT_EQ(form.LbResults->rowCount(), 5);
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_LE(form.frameGeometry().width(), screen.width());
    // Each button's bottom-right corner must lie within the screen's free area.
    for (QPushButton* b : form.BtnSearch)
        EXPECT_TRUE(screen.contains(b->mapToGlobal(b->rect().bottomRight())))
            << b->text().toStdString();
}

// Another program holds the database: a command is told once; the lists, the kind, the
// entry and the box stay as shown, also while the user is told; and once it lets go the
// user's last request is read (with a result Anna booked meanwhile).
TEST_F(DlgSearchTest, ALockedDatabaseKeepsTheListsAsShownUntilTheLastRequestIsRead) {
    // Renders the state as "<kind> <entry> <filter> <choices>: <results>"; the scan assumes that
    // one kind button is checked.
    auto shown = [&] {
        int kind = 0;
        while (!form.BtnSearchBy[static_cast<size_t>(kind)]->isChecked()) ++kind;
        return QString("%1 %2 %3 ")
                   .arg(kind)
                   .arg(form.CbSearch->currentText())
                   .arg(form.ChkSelection->isChecked()) +
               choices().join(",") + ": " + QString::fromStdString(results());
    };
    // The state after load on kind 2 with no filter, which every case must still show while the
    // database is held.
    const QString anna =
        "2 Anna 0 Anna,Ben: 09 Mar 26 09:00 am Anna | 10 Mar 26 10:30 am Anna | 11 Mar 26 "
        "08:00 am Anna";
    const QString ben = "2 Ben 0 Anna,Ben: 10 Mar 26 10:29 am Ben | 01 Apr 26 01:00 pm Ben";
    const struct {
        const char* what;
        std::function<void()> locked;
        QString after;
        // Most cases expect the usual not-read message; goto expects its own.
        QString told = ModMain::kNotRead;
    } cases[] = {
        {"contacts", [&] { form.BtnSearchBy[0]->click(); }, "0 Jones 0 Jones,Smith: "},
        {"Ben", [&] { choose("Ben"); }, ben},
        {"from now on", [&] { form.ChkSelection->click(); },
         "2 Anna 1 Anna,Ben: 10 Mar 26 10:30 am Anna | 11 Mar 26 08:00 am Anna | 12 Mar 26 "
         "08:00 am Anna"},
        {"goto", [&] { form.LbResults->doubleClick(2, 1); }, anna + " | 12 Mar 26 08:00 am Anna",
         "Unable to go to the appointment!\r\n\r\nThe database is busy or cannot be read; "
         "nothing was changed."},
        // The last request wins: an entry of the kind shown replaces the kind asked before.
        {"contacts, then Ben",
         [&] {
             form.BtnSearchBy[0]->click();
             choose("Ben");
         },
         ben},
        {"Ben, then from now on",
         [&] {
             choose("Ben");
             form.ChkSelection->click();
         },
         "2 Ben 1 Anna,Ben: 01 Apr 26 01:00 pm Ben"},
    };
    QStringList whileTold;
    RecordWhileTold(messages, whileTold, shown);
    // A short wait lets the held database fail fast instead of blocking for the default time.
    SharedObjects::DAO().setBusyWaitMs(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the 12 March booking that the previous case added, so each case starts from the
        // same three rows for Anna.
        sql({"delete from tblBookings where BookingDate = " + QString::number(day(2026, 3, 12)) +
             " and ResourceId = 1"});
        setting("Search", "SearchBy", "2");
        setting("Search", "Selection", "0");
        load();
        messages.clear();
        whileTold.clear();
        HeldDatabase held(folder, folder.file("Rostima.mdb"));
        SharedObjects::DAO().WaitAgain();
        c.locked();
        EXPECT_EQ(messages, QStringList{c.told});
        // RecordWhileTold fills whileTold with shown() as each message appears, so this proves the
        // view was unchanged while the user was told.
        EXPECT_EQ(whileTold, QStringList{anna});
        EXPECT_EQ(shown(), anna);
        EXPECT_TRUE(form.isVisible() && form.ListsRead->Due());
        // A request that failed writes nothing to the settings.
        EXPECT_EQ(setting("Search", "SearchBy"), "2");
        EXPECT_EQ(setting("Search", "Selection"), "0");
        held.release();
        // This booking shows only in cases whose request is read after the release, as in "from
        // now on", where 8:00 on 12 March passes the 10:30 filter.
        booking(1, day(2026, 3, 12), 480, 510);  // another workstation, meanwhile
        form.ListsRead->RunDue();
        EXPECT_EQ(shown(), c.after);
        EXPECT_FALSE(form.ListsRead->Due());
        EXPECT_EQ(dlg->CurrentDate(), day(2026, 3, 10));  // the chart did not move
    }
    // Restores the default wait so later tests are not affected.
    SharedObjects::DAO().setBusyWaitMs(ClsDAO::kBusyWaitMs);
}
