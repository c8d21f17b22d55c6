/*
 * Drives the resource editor, and in one test the appointment type editor, against the fixture's
 * database and the shared resource and task records. The duration spins are table-driven on a
 * fresh editor loaded after the record is set. The other tests open the editor from the toolbar
 * through when<DlgResource>, or build it directly, then check stored rows, the shared record, the
 * labels and the messages told. A new resource saved with more than one copy becomes numbered rows
 * such as Room #01 to Room #03. Several cases hold the database, add a trigger or rename a table
 * to show how a failed save or step is told and what it leaves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "AdminFixture.h"
#include "ClsDate.h"
#include "ClsResource.h"
#include "ClsTask.h"
#include "DlgApptType.h"
#include "DlgMain.h"
#include "DlgResource.h"
#include "KeyedToolbar.h"
#include "Nudgel.h"
#include "Plexaro.h"

namespace {

using DlgResourceTest = AdminFixture;

// One duration spin press: the minimum, maximum and initial durations in minutes before it, the
// spin and its direction, and the three values after. Group 1's 15-minute slot is the step of each
// press.
struct Step {
    const char* name;
    int16_t min, max, init;  // the record as prepared, in the group of 15-minute slots
    void (DlgResource::*spin)(int16_t);
    int16_t d;  // 0 raises
    int16_t wantMin, wantMax, wantInit;
};

}  // namespace

// With minimum and maximum both 120 and initial 60, raising the minimum gives 135, above the
// maximum, so the maximum follows to 135 and the initial rises to the new minimum. Lowering a
// maximum of 120 to 105 pulls minimum and initial down with it. The last row loads a minimum of
// 200 above a maximum of 100, and a raised initial ends at the minimum, 200.
TEST_F(DlgResourceTest, TheDurationsStepBySlotsAndKeepMinimumInitialMaximumInOrder) {
    // Member pointers to the three spin handlers; the rows use 0 to raise and 1 to lower.
    const auto Mn = &DlgResource::SpinMin_Click, Mx = &DlgResource::SpinMax_Click,
               In = &DlgResource::SpinInit_Click;
    const Step steps[] = {
        {"the minimum stays at one slot", 15, 540, 15, Mn, 1, 15, 540, 15},
        {"the maximum stops at a day", 15, 1435, 15, Mx, 0, 15, 1440, 15},
        {"a minimum above the maximum pushes both up", 120, 120, 60, Mn, 0, 135, 135, 135},
        {"a maximum below the minimum pulls both down", 120, 120, 120, Mx, 1, 105, 105, 105},
        {"the maximum stays at one slot", 15, 15, 15, Mx, 1, 15, 15, 15},
        {"the initial stays at the maximum", 15, 60, 60, In, 0, 15, 60, 60},
        {"the initial stays at the minimum", 30, 60, 30, In, 1, 30, 60, 30},
        {"a loaded minimum above the maximum wins", 200, 100, 150, In, 0, 200, 100, 200},
    };
    // Each row clears the shared resource and puts it in group 1, whose slot sets the step, before
    // the durations are set.
    ClsResource& r = SharedObjects::Resource();
    for (const Step& s : steps) {
        r.InitBfr();
        EXPECT_EQ(r.setGroupId(1), Loaded::Row);
        r.setMinTime(s.min);
        r.setMaxTime(s.max);
        r.setInitTime(s.init);
        DlgResource dialog(dlg);
        dialog.Form_Load();
        (dialog.*s.spin)(s.d);
        EXPECT_EQ(r.MinTime(), s.wantMin) << s.name;
        EXPECT_EQ(r.MaxTime(), s.wantMax) << s.name;
        EXPECT_EQ(r.InitTime(), s.wantInit) << s.name;
        // The initial label shows the new initial as a clock time, through the shared date
        // object's MilitaryTime.
        EXPECT_EQ(dialog.LblInit->text(), SharedObjects::Date().MilitaryTime(s.wantInit)) << s.name;
    }
}

// A new resource through the toolbar. The minimum and initial labels start at one slot and the
// maximum at the group's nine-hour day, 540 minutes. Two forward presses take the copies from 1 to
// 3, and the save writes three rows, ids 2 to 4, each named by the trimmed name and a two-digit
// number.
TEST_F(DlgResourceTest, ANewResourceSavedAsThreeCopiesMakesThreeNumberedRows) {
    when<DlgResource>([](DlgResource& d) {
        EXPECT_EQ(d.windowTitle(), "Resource Definition");
        // The group's slot, its day of 08:00 to 17:00, one slot.
        EXPECT_EQ(d.LblMin->text() + " " + d.LblMax->text() + " " + d.LblInit->text(),
                  "00:15 09:00 00:15");
        EXPECT_EQ(d.LblCopies->text(), "1");
        d.TxtResourceName->setText(" Room ");
        d.SpinCopies->press(plat::Nudgel::Arrow::Forward);
        d.SpinCopies->press(plat::Nudgel::Arrow::Forward);
        EXPECT_EQ(d.LblCopies->text(), "3");
        d.BtnGroup[0]->click();
    });
    dlg->Toolbar1->choose("Resource", "AddRes");
    EXPECT_EQ(column("select ResourceName || ' ' || ResourceId || ' ' || GroupId || ' ' || "
                     "MaxTime from tblResources where ResourceId > 1 order by ResourceId"),
              (QStringList{"Room #01 2 1 540", "Room #02 3 1 540", "Room #03 4 1 540"}));
    // The shared record ends on the last copy written, and the chart selects its row.
    EXPECT_EQ(SharedObjects::Resource().ResourceId(), 4);
    EXPECT_EQ(dlg->Sched->rowText(dlg->Sched->selectedRow()), "Room #03");
}

// As the user does it: a click into the name, the name typed, a click into the copies,
// the count typed. The count takes the keys, never the name; the spin steps on from it,
// and a field left empty stands for one plain save.
TEST_F(DlgResourceTest, TheCopiesFieldTakesTheFocusAndTheCountTyped) {
    when<DlgResource>([](DlgResource& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.TxtResourceName, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "Room");
        // The copies count is the widget named LblCopies, which takes the focus and the keys.
        QWidget* copies = d.findChild<QWidget*>("LblCopies");
        QTest::mouseClick(copies, Qt::LeftButton);
        // Pending events are run so the click's focus, and the selection of the whole count, are
        // in place before the focus is checked.
        QCoreApplication::processEvents();  // the whole count is selected
        EXPECT_EQ(QApplication::focusWidget(), copies);
        // Typing 2 replaces the selected count.
        QTest::keyClicks(QApplication::focusWidget(), "2");
        EXPECT_EQ(d.Copies(), 2);
        // The spin steps on from the typed count, 2 to 3.
        d.SpinCopies->press(plat::Nudgel::Arrow::Forward);
        EXPECT_EQ(d.Copies(), 3);
        // Backspace empties the field, and Copies then reads 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(d.Copies(), 1);
        // The 3 goes into the empty field, and the name field has taken none of these keys, so the
        // save makes Room #01 to Room #03.
        QTest::keyClicks(QApplication::focusWidget(), "3");
        EXPECT_EQ(d.TxtResourceName->text(), "Room");
        d.BtnGroup[0]->click();
    });
    dlg->Toolbar1->choose("Resource", "AddRes");
    EXPECT_EQ(column("select ResourceName from tblResources where ResourceId > 1"),
              (QStringList{"Room #01", "Room #02", "Room #03"}));
}

// Lowering from 1 stays at 1, and 120 raises from there stop at 99, which the label shows too.
TEST_F(DlgResourceTest, TheCopiesStopAt99AndAt1) {
    DlgResource dialog(dlg);
    dialog.Form_Load();
    dialog.SpinCopies_Click(1);
    EXPECT_EQ(dialog.Copies(), 1);
    for (int i = 0; i < 120; ++i) dialog.SpinCopies_Click(0);
    EXPECT_EQ(dialog.Copies(), 99);
    EXPECT_EQ(dialog.LblCopies->text(), "99");
}

// Chart row 1, Anna, is edited. An existing resource shows no copies count and its copies spin is
// disabled. One backward press takes the maximum from 540 to 525, and the trimmed name is saved in
// the same row, with no new row.
TEST_F(DlgResourceTest, AnExistingResourceIsUpdatedWithoutCopiesUnderItsTrimmedName) {
    dlg->Sched->setSelectedRow(1);
    when<DlgResource>([](DlgResource& d) {
        EXPECT_EQ(d.LblCopies->text(), "");
        EXPECT_FALSE(d.SpinCopies->isEnabled());
        d.TxtResourceName->setText("  Anna B ");
        d.SpinMax->press(plat::Nudgel::Arrow::Back);
        d.BtnGroup[0]->click();
    });
    dlg->Toolbar1->choose("Resource", "EditRes");
    EXPECT_EQ(column("select ResourceName || ' ' || MaxTime from tblResources"),
              QStringList{"Anna B 525"});
}

// A name of blanks alone is no name: neither a resource nor its copies are saved without
// one, and the editor stays open for it.
TEST_F(DlgResourceTest, AResourceWithoutANameIsNotSavedAndTheEditorStaysOpen) {
    // A plain save and a save of three copies: each time the editor must still be visible after
    // the click, and cancel is clicked only then, so a closed editor is not clicked again.
    for (const int copies : {1, 3}) {
        messages.clear();
        bool stayed = false;
        when<DlgResource>([&](DlgResource& d) {
            d.TxtResourceName->setText("   ");
            // copies - 1 raises take the count from 1 to copies.
            for (int i = 1; i < copies; ++i) d.SpinCopies_Click(0);
            d.BtnGroup[0]->click();
            stayed = d.isVisible();
            if (stayed) d.BtnGroup[1]->click();
        });
        dlg->Toolbar1->choose("Resource", "AddRes");
        EXPECT_TRUE(stayed) << copies;
        EXPECT_EQ(messages, QStringList{"Warning!: Unable to save the resource!\r\n\r\n"
                                        "A resource needs a name."})
            << copies;
    }
    // Only the fixture's Anna remains.
    EXPECT_EQ(column("select ResourceName from tblResources"), QStringList{"Anna"});
}

// The record's own slot length is that of the group last written to it, which need not
// be the loaded resource's group.
TEST_F(DlgResourceTest, AnEditedResourceStepsByTheSlotOfItsOwnGroup) {
    // Annex, with a 10-minute slot, is written into the shared record before Anna, of the Clinic,
    // is opened. The editor still steps by 15, so one press takes her minimum from 15 to 30.
    sql(
        {"insert into tblGroups (GroupName, DayStart, DayEnd, Interval) values ('Annex', 0, 1440, "
         "10)"});
    ASSERT_EQ(SharedObjects::Resource().setGroupId(2), Loaded::Row);
    dlg->Sched->setSelectedRow(1);
    when<DlgResource>([](DlgResource& d) {
        EXPECT_EQ(d.Step(), 15);
        d.SpinMin->press(plat::Nudgel::Arrow::Forward);
        d.BtnGroup[0]->click();
    });
    dlg->Toolbar1->choose("Resource", "EditRes");
    EXPECT_EQ(scalar("select MinTime from tblResources where ResourceId = 1"), 30);
    // A step that cannot be read: each press says that its duration was not changed, and
    // none is.
    sql({"alter table tblGroups rename to tblAway"});
    DlgResource unread(dlg);
    unread.Form_Load();
    for (plat::Nudgel* spin : {unread.SpinMin, unread.SpinMax, unread.SpinInit}) {
        messages.clear();
        SharedObjects::DAO().WaitAgain();  // each press is a command of its own
        spin->press(plat::Nudgel::Arrow::Forward);
        EXPECT_EQ(messages, QStringList{"Warning!: Unable to change the duration!\r\n\r\nThe "
                                        "database is busy or cannot be read; nothing was "
                                        "changed."})
            << spin->objectName().toStdString();
    }
    // The labels keep what the first editor saved: minimum 30, maximum 540 as 09:00, and initial
    // 30, which the raised minimum pushed up.
    EXPECT_EQ(unread.LblMin->text() + " " + unread.LblMax->text() + " " + unread.LblInit->text(),
              "00:30 09:00 00:30");
    sql({"alter table tblAway rename to tblGroups"});
}

// Cancel after two steps leaves the stored durations at 15 and 540, and the shared record at id 0.
TEST_F(DlgResourceTest, CancelAfterStepsChangesNothing) {
    dlg->Sched->setSelectedRow(1);
    when<DlgResource>([](DlgResource& d) {
        d.SpinMin->press(plat::Nudgel::Arrow::Forward);
        d.SpinMax->press(plat::Nudgel::Arrow::Back);
        d.BtnGroup[1]->click();
    });
    dlg->Toolbar1->choose("Resource", "EditRes");
    EXPECT_EQ(text("select MinTime || ' ' || MaxTime from tblResources"), "15 540");
    EXPECT_EQ(SharedObjects::Resource().ResourceId(), 0);
}

// A save the database does not take is told and the editor stays open with the name as
// typed; once some copies are written it closes, as saving again would write them twice.
TEST_F(DlgResourceTest, AResourceThatCannotBeSavedIsSaidSoAndTheEditorStaysOpen) {
    // Three failures: the database held by another program, so nothing is written; a trigger that
    // refuses the row named Room #02, so Room #01 is written and no later copy; and Anna's row
    // deleted under the editor, told with no reason.
    const QString busy = "\r\n\r\nThe database is busy or cannot be written; nothing was saved";
    // Held only in the first case, and released inside the editor right after the save click, so
    // cancel and the later cases run without it.
    std::optional<HeldDatabase> held;
    const struct {
        bool copies;  // a new resource as three copies, else Anna edited
        std::function<void()> before;
        QString told;
    } cases[] = {
        {false, [&] { held.emplace(folder, folder.file("Rostima.mdb")); },
         "Warning!: Unable to save the resource!" + busy + "."},
        {true,
         [&] {
             // The trigger aborts any insert of the row named Room #02, leaving Room #01, written
             // before it.
             sql(
                 {"create trigger no2 before insert on tblResources when "
                  "new.ResourceName = 'Room #02' begin select raise(abort, ''); end"});
         },
         "Warning!: Unable to save every copy of the resource!" + busy + " from Room #02 on."},
        {false, [&] { sql({"delete from tblResources where ResourceId = 1"}); },
         "Warning!: Unable to save the resource!"},
    };
    // A 300 ms busy wait keeps the held case short; the usual wait is restored at the end.
    SharedObjects::DAO().setBusyWaitMs(300);
    for (const auto& c : cases) {
        messages.clear();
        dlg->Sched->setSelectedRow(1);
        bool stayed = false;
        when<DlgResource>([&](DlgResource& d) {
            if (c.copies) d.TxtResourceName->setText("Room");
            // Two raises make three copies in the copies case.
            for (int i = 0; c.copies && i < 2; ++i) d.SpinCopies_Click(0);
            c.before();
            SharedObjects::DAO().WaitAgain();
            d.BtnGroup[0]->click();
            stayed = d.isVisible();
            EXPECT_EQ(d.TxtResourceName->text(), c.copies ? "Room" : "Anna");
            held.reset();
            if (stayed) d.BtnGroup[1]->click();
        });
        dlg->Toolbar1->choose("Resource", c.copies ? "AddRes" : "EditRes");
        // The editor stays open for both single saves and closes once some copies were written.
        EXPECT_EQ(stayed, !c.copies);
        EXPECT_EQ(messages, QStringList{c.told});
    }
    // Of all the cases only Room #01 is left: the held save changed nothing, the trigger stopped
    // the later copies, and Anna was deleted in the last case.
    EXPECT_EQ(column("select ResourceName from tblResources"), QStringList{"Room #01"});
    SharedObjects::DAO().setBusyWaitMs(ClsDAO::kBusyWaitMs);
}

// The database compares names without the case of A to Z: neither editor takes a new name,
// a rename or a copy's name that another of the group has but for that case. Another case
// of a letter beyond A to Z is another name, to the editors as to the database.
TEST_F(DlgResourceTest, NeitherEditorTakesANameAnotherOfTheGroupHasButForTheCaseOfAToZ) {
    // Group 1 gains the resources Room #02, Bert, Carl and one whose first letter lies beyond A to
    // Z, and the tasks Talk, Carl and one of that same name; the Anna and Visit the warnings quote
    // are not inserted here.
    sql(
        {"insert into tblResources (GroupId, ResourceName, MinTime, MaxTime, InitTime) "
         "values (1, 'Room #02', 15, 540, 15), (1, 'Bert', 15, 540, 15), "
         "(1, 'Carl', 15, 540, 15), (1, '\u00C4rzt', 15, 540, 15)",
         "insert into tblTasks (GroupId, TaskName, Colour, MinTime, MaxTime, InitTime) "
         "values (1, 'Talk', 255, 15, 540, 15), (1, 'Carl', 255, 15, 540, 15), "
         "(1, '\u00C4rzt', 255, 15, 540, 15)"});
    // type picks the appointment type editor over the resource editor, and taken is the stored
    // name the warning must quote. Two copies of ROOM would be ROOM #01 and ROOM #02, and the
    // second is alike the stored Room #02, so that save is refused and no name changes.
    const struct {
        const char* what;
        bool type;
        int32_t id;  // 0: a new one
        const char* name;
        int copies;
        const char* taken;  // nullptr: saved
    } cases[] = {
        {"a new resource", false, 0, "anna", 1, "Anna"},
        {"copies of a new resource", false, 0, "ROOM", 2, "Room #02"},
        {"a resource renamed", false, 3, " ANNA ", 1, "Anna"},
        {"a resource renamed in its own case only", false, 1, "ANNA", 1, nullptr},
        {"a new type", true, 0, "VISIT", 1, "Visit"},
        {"a type renamed", true, 2, "visit", 1, "Visit"},
        {"a new resource, A to Z in another case", false, 0, "CARL", 1, "Carl"},
        {"a new resource, a letter beyond A to Z in another case", false, 0, "\u00E4rzt", 1,
         nullptr},
        {"a new type, A to Z in another case", true, 0, "CARL", 1, "Carl"},
        {"a new type, a letter beyond A to Z in another case", true, 0, "\u00E4rzt", 1, nullptr},
    };
    // All resource names then all task names, to show that a refused save changes neither table.
    auto names = [this] {
        return column("select ResourceName from tblResources order by ResourceId") +
               column("select TaskName from tblTasks order by TaskId");
    };
    // The shared record as the opener leaves it: loaded, or new in the Clinic.
    auto prepare = [](auto& record, int32_t id) {
        // An id loads its row, and a false return stops the case at its ASSERT; a new record is
        // cleared and put in group 1.
        if (id) return record.Load(id) == Loaded::Row;
        record.InitBfr();
        EXPECT_EQ(record.setGroupId(1), Loaded::Row);
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QStringList before = names();
        // The editor is owned here, so each case deletes its own. save and cancel point at its
        // buttons: BtnTask for a type, BtnGroup for a resource.
        std::unique_ptr<QDialog> editor;
        QPushButton *save = nullptr, *cancel = nullptr;
        if (c.type) {
            ASSERT_TRUE(prepare(SharedObjects::Task(), c.id));
            auto* d = new DlgApptType(dlg);
            editor.reset(d);
            d->Form_Load();
            d->TxtType->setText(c.name);
            save = d->BtnTask[0], cancel = d->BtnTask[1];
        } else {
            ASSERT_TRUE(prepare(SharedObjects::Resource(), c.id));
            auto* d = new DlgResource(dlg);
            editor.reset(d);
            d->Form_Load();
            d->TxtResourceName->setText(c.name);
            for (int i = 1; i < c.copies; ++i) d->SpinCopies_Click(0);
            save = d->BtnGroup[0], cancel = d->BtnGroup[1];
        }
        editor->show();
        save->click();
        // A name that clashes with none tells nothing and changes the names, with the new or
        // renamed one among them.
        if (!c.taken) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_NE(names(), before);
            continue;
        }
        const QString kind = c.type ? "appointment type" : "resource";
        // The article is An before appointment type and A before resource.
        EXPECT_EQ(messages,
                  QStringList{QString("Warning!: A%1 %2 named %3 already exists in this group. "
                                      "Names must differ in more than the case of the letters A "
                                      "to Z: the database ignores that case when it compares "
                                      "names, so it could not tell the two apart where one is "
                                      "found by name.")
                                  .arg(c.type ? "n" : "", kind, c.taken)});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(names(), before);
        cancel->click();
    }
}
