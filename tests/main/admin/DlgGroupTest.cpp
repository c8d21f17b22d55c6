/*
 * Drives the group editor against the fixture's database and the shared group record, then checks
 * the stored rows, the shared record and the messages told. The spin steps are table-driven: each
 * row seeds the record before a fresh editor's Form_Load, so the editor starts from those values.
 * The other tests either set up the editor through when<DlgGroup> before the toolbar choice that
 * opens it, or build it directly and click its buttons. The one shared ClsGroup record is reused
 * by every case, so each case clears or loads it first.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "AdminFixture.h"
#include "ClsGroup.h"
#include "ComboBox.h"
#include "DlgGroup.h"
#include "DlgMain.h"
#include "KeyedToolbar.h"
#include "Nudgel.h"
#include "Plexaro.h"
#include "TestSupport.h"

namespace {

using DlgGroupTest = AdminFixture;

// One spin press on a freshly loaded editor: the record's day start, day end and slot length in
// minutes from midnight, the spin pressed and its direction, and what the record must hold after.
struct Step {
    const char* name;
    int16_t start, end, interval;  // the record as prepared
    void (DlgGroup::*spin)(int16_t);
    int16_t d;  // 0 raises
    int16_t wantStart, wantEnd, wantInterval;
};

}  // namespace

// Each row traces one bound. With start 1375 and end 1440, raising the start by its 5-minute slot
// gives 1380, exactly 60 before the end, and a second raise stays there. A start of 3 lowered by 5
// stops at 0, and an end of 1438 raised stops at 1440. An end of 61, off the 5-minute grid, falls
// once to 56 and then stays. An interval of 7 rises to 12, but lowered it stops at 5.
TEST_F(DlgGroupTest, TheSpinsKeepTheDayAtLeastAnHourLongAndTheSlotWithinADay) {
    // Member pointers to the three spin handlers, so each row names the spin it presses; the rows
    // use 0 to raise and 1 to lower.
    const auto S = &DlgGroup::SpinStart_Click, E = &DlgGroup::SpinEnd_Click,
               I = &DlgGroup::SpinInterval_Click;
    const Step steps[] = {
        {"start rises to an hour before the end", 1375, 1440, 5, S, 0, 1380, 1440, 5},
        {"start stops an hour before the end", 1380, 1440, 5, S, 0, 1380, 1440, 5},
        {"end falls to an hour after the start", 0, 65, 5, E, 1, 0, 60, 5},
        {"end stops an hour after the start", 0, 60, 5, E, 1, 0, 60, 5},
        {"an hour's day widens at the start", 600, 660, 5, S, 1, 595, 660, 5},
        {"an hour's day widens at the end", 600, 660, 5, E, 0, 600, 665, 5},
        {"an end off the grid falls once", 0, 61, 5, E, 1, 0, 56, 5},
        {"after which it stays", 0, 56, 5, E, 1, 0, 56, 5},
        {"start stops at midnight", 3, 1440, 5, S, 1, 0, 1440, 5},
        {"end stops at the close of the day", 0, 1438, 5, E, 0, 0, 1440, 5},
        {"interval stops at 5", 0, 1440, 5, I, 1, 0, 1440, 5},
        {"interval stops at a day", 0, 1440, 1440, I, 0, 0, 1440, 1440},
        {"an odd interval rises by 5", 0, 1440, 7, I, 0, 0, 1440, 12},
        {"an odd interval falls to 5", 0, 1440, 7, I, 1, 0, 1440, 5},
    };
    // The editor works on this shared record, so each row clears it with InitBfr and sets all
    // three values before a new editor reads them.
    ClsGroup& group = SharedObjects::Group();
    for (const Step& s : steps) {
        group.InitBfr();
        group.setDayStart(s.start);
        group.setDayEnd(s.end);
        group.setInterval(s.interval);
        // A fresh editor for each row, created after the record is set so that Form_Load takes the
        // prepared values.
        DlgGroup dialog(dlg);
        dialog.Form_Load();
        (dialog.*s.spin)(s.d);
        // The result is read back from the shared record, which the spin has already changed.
        EXPECT_EQ(group.DayStart(), s.wantStart) << s.name;
        EXPECT_EQ(group.DayEnd(), s.wantEnd) << s.name;
        EXPECT_EQ(group.Interval(), s.wantInterval) << s.name;
    }
}

// A new group through the toolbar: the editor opens on a blank record showing a day of 00:00 am to
// 12:00 am and a 5-minute slot, and the group is saved as the fixture's second group.
TEST_F(DlgGroupTest, ANewGroupIsSavedUnderItsTrimmedNameAndShown) {
    when<DlgGroup>([](DlgGroup& d) {
        EXPECT_EQ(d.windowTitle(), "Group Definition");
        EXPECT_EQ(d.LblStart->text(), "00:00 am");
        EXPECT_EQ(d.LblEnd->text(), "12:00 am");
        EXPECT_EQ(d.LblInterval->text(), "00:05");
        d.TxtGroupName->setText("  Lab  ");
        // Each forward press adds 5 minutes, so three take the slot 5, 10, 15, 20, the Interval
        // stored below.
        for (int i = 0; i < 3; ++i) d.SpinInterval->press(plat::Nudgel::Arrow::Forward);
        // BtnGroup[0] saves and BtnGroup[1] cancels, as every test here uses them.
        d.BtnGroup[0]->click();
    });
    // The toolbar choice opens the editor, and the lambda given to when acts on it before the
    // checks below run.
    dlg->Toolbar1->choose("Group", "AddGroup");
    EXPECT_EQ(text("select GroupName || ' ' || Interval from tblGroups where GroupId = 2"),
              "Lab 20");
    // After the save, the main window's group list shows the new group and the shared record holds
    // its id.
    EXPECT_EQ(dlg->CbGroup->currentText(), "Lab");
    EXPECT_EQ(SharedObjects::Group().GroupId(), 2);
}

// Cancel after changing the start, the slot and the name: the stored Clinic row keeps 480, 15 and
// its name, and the shared record holds the Clinic again, id 1, not the edited values.
TEST_F(DlgGroupTest, CancelLeavesTheDatabaseAndGivesTheSharedRecordBackToTheChartsGroup) {
    when<DlgGroup>([](DlgGroup& d) {
        // The editor opens on the Clinic, whose day starts at 480 minutes, 08:00.
        EXPECT_EQ(d.LblStart->text(), "08:00 am");
        d.SpinStart->press(plat::Nudgel::Arrow::Forward);
        d.SpinInterval->press(plat::Nudgel::Arrow::Forward);
        d.TxtGroupName->setText("Renamed");
        d.BtnGroup[1]->click();
    });
    dlg->Toolbar1->choose("Group", "EditGroup");
    EXPECT_EQ(text("select GroupName || ' ' || DayStart || ' ' || Interval from tblGroups"),
              "Clinic 480 15");
    // Drops and the booking editor take the slot grid from the shared record.
    const ClsGroup& group = SharedObjects::Group();
    EXPECT_EQ(group.GroupId(), 1);
    EXPECT_EQ(group.Interval(), 15);
    EXPECT_EQ(group.DayStart(), 480);
}

// A refresh, or anything else that selects a group in the main window, loads that group
// into the shared record the editor works on; a new group must still be a new one.
TEST_F(DlgGroupTest, AGroupLoadedUnderTheOpenEditorIsNeverSavedOver) {
    // The open editor holds a new group named Lab while a tick and a change of the main window's
    // group list load the Clinic into the shared record; the save must still add a row rather than
    // rewrite the Clinic.
    when<DlgGroup>([this](DlgGroup& d) {
        d.TxtGroupName->setText("Lab");
        // A new booking gives the tick below something to refresh.
        sql(
            {"insert into tblBookings (TaskId, BookingDate, BookingStart, BookingEnd, "
             "CustomerId, ResourceId, RepeatId) values (1, 46000, 600, 615, 0, 1, 0)"});
        dlg->Timer1_Timer();
        // The end falls one slot, from the blank record's 1440 to 1435, the value the saved Lab
        // row shows.
        d.SpinEnd->press(plat::Nudgel::Arrow::Back);
        dlg->CbGroup->SetListIndex(0);  // Clinic, into the shared record
        d.BtnGroup[0]->click();
    });
    dlg->Toolbar1->choose("Group", "AddGroup");
    // Both rows in id order: the Clinic keeps 480-1020 and 15, while Lab is saved with the
    // editor's own 0-1435 and 5.
    EXPECT_EQ(column("select GroupName || ' ' || DayStart || '-' || DayEnd || ' ' || Interval "
                     "from tblGroups order by GroupId"),
              (QStringList{"Clinic 480-1020 15", "Lab 0-1435 5"}));
}

// The edited group's row is deleted under the open editor, so the save has nothing to write: the
// warning is told, the editor is still visible after the click, and cancel then closes it.
TEST_F(DlgGroupTest, AGroupThatCannotBeSavedIsSaidSoAndTheEditorStaysOpen) {
    bool stayed = false;
    when<DlgGroup>([&](DlgGroup& d) {
        sql({"delete from tblGroups where GroupId = 1"});
        d.BtnGroup[0]->click();
        stayed = d.isVisible();
        d.BtnGroup[1]->click();
    });
    dlg->Toolbar1->choose("Group", "EditGroup");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, QStringList{"Warning!: Unable to save the group!"});
}

// Clinic's day is 08:00 to 17:00; a booking ends where the next may begin.
TEST_F(DlgGroupTest, ADayThatWouldHideBookingsSaysHowManyAndNoKeepsTheGroup) {
    // One change of the Clinic's day, with the bookings of group 1 on one date and the answer
    // given should a question be asked.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> bookings;
        int16_t start, end;
        int answer;
        int asked;  // bookings named in the question; 0 = none asked
    };
    // Only bookings that would lie wholly outside the new day are counted. One ending at 540 when
    // the day now starts at 540 counts, and so does one beginning at 960 when the day now ends at
    // 960. One from 510 to 570 still shows its last half hour and does not count, nor does one
    // from 420 to 450, outside the old day already.
    const Case cases[] = {
        {"inside", {{600, 660}}, 540, 960, plat::vbNo, 0},
        {"at both new edges", {{540, 600}, {900, 960}}, 540, 960, plat::vbNo, 0},
        {"ends at the new start", {{480, 540}}, 540, 1020, plat::vbNo, 1},
        {"begins at the new end", {{960, 1020}}, 480, 960, plat::vbNo, 1},
        {"across the new start, still partly shown", {{510, 570}}, 540, 1020, plat::vbNo, 0},
        {"both ends of the day", {{480, 540}, {960, 1020}}, 540, 960, plat::vbNo, 2},
        {"answered Yes", {{480, 540}}, 540, 1020, plat::vbYes, 1},
        {"hidden already", {{420, 450}}, 540, 1020, plat::vbNo, 0},
    };
    ClsGroup& group = SharedObjects::Group();
    for (const Case& c : cases) {
        // Each case starts again from the Clinic's 480-1020 day with no bookings.
        sql({"delete from tblBookings", "update tblGroups set DayStart = 480, DayEnd = 1020"});
        for (const auto& [from, to] : c.bookings)
            sql({QString("insert into tblBookings (TaskId, BookingDate, BookingStart, "
                         "BookingEnd, CustomerId, ResourceId, RepeatId) values "
                         "(1, 46000, %1, %2, 0, 1, 0)")
                     .arg(from)
                     .arg(to)});
        messages.clear();
        // The answer the question gets, if one is asked.
        answer = c.answer;
        // The shared record is loaded from row 1 and its day changed before the editor loads, as
        // the spins would leave it.
        ASSERT_EQ(group.Load(1), Loaded::Row);
        group.setDayStart(c.start);
        group.setDayEnd(c.end);
        DlgGroup dialog(dlg);
        dialog.Form_Load();
        // BtnGroup_Click(0) is the save handler, called directly rather than through a click.
        dialog.BtnGroup_Click(0);
        const QStringList asked{QString("Confirm: %1 booking(s) of this group would lie outside "
                                        "the new working day and no longer show on the chart. "
                                        "The bookings themselves are not changed. Save the "
                                        "group?")
                                    .arg(c.asked)};
        EXPECT_EQ(messages, c.asked ? asked : QStringList{}) << c.name;
        // The group is kept only when a question was asked and answered No. Then the dialog is not
        // accepted and the row keeps 480-1020; otherwise the new day is stored.
        const bool kept = c.asked && c.answer == plat::vbNo;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !kept) << c.name;
        EXPECT_EQ(text("select DayStart || '-' || DayEnd from tblGroups"),
                  kept ? "480-1020" : QString("%1-%2").arg(c.start).arg(c.end))
            << c.name;
        // Whatever the answer, the bookings themselves stay: the count matches those inserted.
        EXPECT_EQ(scalar("select count(*) from tblBookings"), c.bookings.size()) << c.name;
    }
}

// One comparison of names everywhere: the editor refuses a name that is empty, or another
// group's but for the case of A to Z or blanks at either end (the database could not tell
// the two apart, nor could the template file, which would give both one template), and
// stays open with what was typed. Another case of a letter beyond A to Z is another name;
// a group's own name as stored is no new name, also one stored alike another before.
TEST_F(DlgGroupTest, TheEditorRefusesANameThatIsEmptyOrAnotherGroupsButForCaseOrBlanks) {
    // Four groups join the fixture's Clinic as ids 2 to 5: Annex, one whose first letter lies
    // beyond A to Z, one stored with leading blanks, and a lower-case ward, alike id 4 once that
    // one is trimmed.
    sql(
        {"insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values "
         "('Annex', 480, 1020, 15), ('\u00E4rzte', 480, 1020, 15), ('  Ward', 480, 1020, 15), "
         "('ward', 480, 1020, 15)"});
    // The warning for a name alike a stored one, quoting that stored name.
    auto alike = [](const char* other) {
        return QString(
                   "Warning!: A group named %1 already exists. Names must differ in more "
                   "than the case of the letters A to Z: the database ignores that case "
                   "when it compares names, so it could not tell the two apart where one "
                   "is found by name, nor could the group templates.")
            .arg(other);
    };
    // Each case loads a group by id, or clears the record for 0, types a name and saves. Group 4,
    // stored as '  Ward', is trimmed to Ward on saving and so clashes with group 5's ward. Group 5
    // keeping its own name is no clash, though group 4 is stored alike it.
    const struct {
        const char* what;
        int32_t id;  // 0: a new group
        const char* typed;
        QString told;  // empty: saved
    } cases[] = {
        {"a new group of blanks alone", 0, "   ",
         "Warning!: Unable to save the group!\r\n\r\nA group needs a name."},
        {"a new group, A to Z in another case", 0, "clinic", alike("Clinic")},
        {"a new group, blanks around", 0, " CLINIC ", alike("Clinic")},
        {"a group renamed as another", 2, "CLINIC", alike("Clinic")},
        {"a group stored with blanks, saved without them", 4, "  Ward", alike("ward")},
        {"a group stored alike another, its name kept", 5, "ward", {}},
        {"a new group, a letter beyond A to Z in another case", 0, "\u00C4rzte", {}},
        {"a group renamed in its own case only", 1, "CLINIC", {}},
    };
    ClsGroup& group = SharedObjects::Group();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The names before the save, to show that a refused save leaves every row as it was.
        const QStringList before = column("select GroupName from tblGroups order by GroupId");
        if (c.id)
            ASSERT_EQ(group.Load(c.id), Loaded::Row);
        else
            group.InitBfr();
        DlgGroup dialog(dlg);
        dialog.Form_Load();
        dialog.show();
        dialog.TxtGroupName->setText(c.typed);
        dialog.BtnGroup[0]->click();
        // A save that goes through tells nothing, accepts the dialog and stores the typed name
        // trimmed under the record's id; for a new group that is the id the save has just given
        // it.
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(text(QString("select GroupName from tblGroups where GroupId = %1")
                               .arg(group.GroupId())),
                      QString(c.typed).trimmed());
            continue;
        }
        // A refused save tells one warning, keeps the editor open with the text exactly as typed,
        // blanks included, and changes no row.
        EXPECT_EQ(messages, QStringList{c.told});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.TxtGroupName->text(), c.typed);
        EXPECT_EQ(column("select GroupName from tblGroups order by GroupId"), before);
        // Cancel closes the editor before the next case reuses the shared record.
        dialog.BtnGroup[1]->click();
    }
    // Names that cannot be compared (another program holds the database) are not saved.
    group.InitBfr();
    messages.clear();
    DlgGroup dialog(dlg);
    dialog.Form_Load();
    dialog.show();
    dialog.TxtGroupName->setText("Lab");
    // A 300 ms busy wait keeps the held database from stalling the test for long, and WaitAgain
    // gives the save click a wait of its own.
    SharedObjects::DAO().setBusyWaitMs(300);
    // Another program holds the database while the names are compared, so the comparison cannot be
    // made.
    auto held = std::make_unique<HeldDatabase>(folder, folder.file("Rostima.mdb"));
    SharedObjects::DAO().WaitAgain();
    dialog.BtnGroup[0]->click();
    // The hold is released and the usual wait restored before the checks, so the tests that follow
    // find neither.
    held.reset();
    SharedObjects::DAO().setBusyWaitMs(ClsDAO::kBusyWaitMs);
    EXPECT_EQ(messages, QStringList{"Warning!: Unable to save the group!\r\n\r\nThe database "
                                    "is busy or cannot be read; nothing was saved."});
    EXPECT_TRUE(dialog.isVisible());
    // No Lab row was written.
    EXPECT_EQ(scalar("select count(*) from tblGroups where GroupName = 'Lab'"), 0);
}
