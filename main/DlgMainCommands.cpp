// DlgMain: the toolbar's commands and the menu bar's own entries.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include "AppInfo.h"
#include "BookingCommands.h"
#include "CalendarState.h"
#include "ClsDAO.h"
#include "ClsDate.h"
#include "ClsForms.h"
#include "ClsGroup.h"
#include "ClsIni.h"
#include "ClsLogging.h"
#include "ClsResource.h"
#include "ComboBox.h"
#include "ContextIDs.h"
#include "DlgMain.h"
#include "DlgRestore.h"
#include "FormsTimer.h"
#include "KeyedToolbar.h"
#include "ModMain.h"
#include "ModalHook.h"
#include "MsgBox.h"
#include "Plexaro.h"
#include "SharedObjects.h"
#include "WholeFile.h"

namespace {
// Each accessor looks up the program-wide object anew through SharedObjects at every call rather
// than holding it.
ClsIni& ini() { return SharedObjects::Ini(); }
ClsForms& forms() { return SharedObjects::Forms(); }
// "yyyymmdd-hhnnss": the leading number is the date, which the restore dialog lists by.
QString stampNow() { return QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"); }
}  // namespace

// The day is the stored day number, turned into a date by ClsDate; the English locale keeps
// weekday and month names in English whatever the system language, as weekday name, day without a
// leading zero, full month name and four-digit year.
QString DlgMain::PrintTitle(int32_t day) {
    const QDate date = SharedObjects::Date().LongToDate(day);
    return "Rostima - " + QLocale(QLocale::English).toString(date, "dddd d MMMM yyyy");
}

QString DlgMain::PrintFooter() {
    return "Rostima! " + ModMain::VersionNumber() + " - " + WebAddress();
}

// Turns the toolbar's buttons off or on together; the commands below switch them off around their
// dialogs and work, and back on after.
void DlgMain::buttonsOn(bool on) { forms().EnableButtons(*Toolbar1, on); }

// After a button command the refresh period is [Config] UpdateCheck seconds, by default
// the period that ran before in whole seconds.
void DlgMain::rearmTimer() {
    // Example: a 30000 ms period with no UpdateCheck entry reads back as 30 seconds and sets 30000
    // again; 1500 ms defaults to 1 second, so the sub-second part is lost. A negative value or one
    // above kMaxInterval leaves the period as it was, but the timer is enabled in every case.
    const int period = Timer1->interval();
    const int64_t seconds = ini().GetNumber("Config", "UpdateCheck", period / 1000);
    if (seconds * 1000 <= plat::FormsTimer::kMaxInterval && seconds >= 0)
        Timer1->setInterval(static_cast<int>(seconds * 1000));
    Timer1->setEnabled(true);
}

// Commands are chosen by the button's tag, not its key; every branch but Exit ends in rearmTimer,
// so the refresh timer is off only while the command runs.
void DlgMain::Toolbar1_ButtonClick(const QString& key) {
    Timer1->setEnabled(false);
    const QString tag = Toolbar1->tag(key);
    if (tag == "Exit") {
        // When a modal dialog is open, exitProgram re-enables the timer itself at 100 ms;
        // returning here keeps rearmTimer from replacing that interval with the refresh period.
        exitProgram();
        return;  // the timer stays off
    }
    if (tag == "Config") {
        showConfig();
    } else if (tag == "Group") {
        // The Group, Resource and Screen buttons run the same code as the AddGroup, AddRes and
        // Hours menu entries.
        Toolbar1_ButtonMenuClick("AddGroup");
    } else if (tag == "Resource") {
        Toolbar1_ButtonMenuClick("AddRes");
    } else if (tag == "Screen") {
        Toolbar1_ButtonMenuClick("Hours");
    } else if (tag == "Help") {
        buttonsOn(false);
        ContextIDs::ShowHelp(ContextIDs::IDH_MAIN);
        buttonsOn(true);
    } else if (tag == "Write") {
        // Row 0 is the ruler: without resource rows there is nobody to book.
        if (Sched->rowCount() <= 1) {
            ModMain::Warning("No resources configured!");
        } else {
            buttonsOn(false);
            // The selected row when a resource row is selected, otherwise the first resource row
            // below the ruler.
            Sched_ListDblClick(Sched->selectedRow() > 0 ? Sched->selectedRow() : 1);
            buttonsOn(true);
        }
    } else if (tag == "Calendar") {
        BookingCommands::Calendar(*this);
    } else if (tag == "Binocular") {
        BookingCommands::Search(*this);
    } else if (tag == "Print") {
        buttonsOn(false);
        // ColourPrint defaults to 0; any nonzero value turns on both the colour bars and the
        // colour backgrounds.
        const bool colour = ini().GetNumber("Options", "ColourPrint", 0) != 0;
        // The title names the calendar's current day, not today.
        Sched->setPrintTitle(PrintTitle(CalendarState::CalDate()));
        Sched->setPrintColourBars(colour);
        Sched->setPrintFooter(PrintFooter());
        Sched->setPrintColourBackgrounds(colour);
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        // A cancelled print dialog prints nothing and warns of nothing; the warning comes only
        // when an accepted print returns false.
        if (plat::ModalHook::Exec(dialog) == QDialog::Accepted && !Sched->print(printer))
            ModMain::Warning("Unable to print the schedule!");
        buttonsOn(true);
    }
    rearmTimer();
}

void DlgMain::exitProgram() {
    buttonsOn(false);
    // Stored before the check for an open dialog, so the width is written also when unloading has
    // to wait.
    ini().WriteValue("Sched", "ListWidth", static_cast<int16_t>(Sched->listWidth()));
    // A dialog still open would use the shared objects after their release: then the next
    // tick unloads, once it is closed.
    if (QApplication::activeModalWidget()) {
        // Marks the exit as pending for the timer's tick.
        Closing = true;
        Timer1->setInterval(100);
        Timer1->setEnabled(true);
        return;
    }
    unloadFromProgram();
}

void DlgMain::Toolbar1_ButtonMenuClick(const QString& entryKey) {
    // Group and selected row are read once, before any dialog an entry opens can change them.
    const int32_t group = forms().GetComboData(*CbGroup);
    const int row = Sched->selectedRow();
    if (entryKey == "AddGroup") {
        addGroup();
    } else if (entryKey == "EditGroup") {
        editGroup(group);
    } else if (entryKey == "AddRes") {
        addResource(group);
    } else if (entryKey == "EditRes") {
        editResource(row);
    } else if (entryKey == "DeleteGroup") {
        // A negative list index means no group is selected in the combo box.
        if (CbGroup->ListIndex() < 0) {
            ModMain::Warning("No group selected!");
            return;
        }
        if (!ModMain::Confirm("Confirm delete selected group?")) return;
        buttonsOn(false);
        // On success the groups are reloaded, selecting the id the group object reports after the
        // delete. NotWritten tells the failure even when the database's failure was told before in
        // the spell.
        if (SharedObjects::Group().Delete(group))
            ShowGroups(SharedObjects::Group().GroupId());
        else
            ModMain::NotWritten("Unable to delete the group!", "deleted");
        buttonsOn(true);
    } else if (entryKey == "DeleteRes") {
        // Row 0 is the ruler and a negative row means none is selected; both are refused.
        if (row <= 0) {
            ModMain::Warning("No resource selected!");
            return;
        }
        if (!ModMain::Confirm("Confirm delete selected resource?")) return;
        buttonsOn(false);
        // The row's data is the resource id passed to the delete.
        if (SharedObjects::Resource().Delete(Sched->rowData(row)))
            ShowResources(SharedObjects::Resource().ResourceId());
        else
            ModMain::NotWritten("Unable to delete the resource!", "deleted");
        buttonsOn(true);
    } else if (entryKey == "Hours" || entryKey == "Days" || entryKey == "Weeks") {
        buttonsOn(false);
        ChartView view = currentView();
        // Hours maps to scale 0, Days to 1 and Weeks to 2.
        view.scale = entryKey == "Hours" ? 0 : entryKey == "Days" ? 1 : 2;
        // A range that cannot be read is not shown as empty: the chart keeps its scale,
        // and the scale is stored once it is shown.
        loadChart({.view = view, .newScale = true});  // told when it fails
        tickScaleShown();
        buttonsOn(true);
    }
}

void DlgMain::mnuResourceSaveTemplate_Click() {
    const int32_t group = forms().GetComboData(*CbGroup);
    // A negative combo value means no group is chosen.
    if (group < 0) {
        ModMain::Warning("No group selected!");
        return;
    }
    // Said when it was not: the user must not believe it saved.
    const QString heading = "Unable to save the group template!";
    const ClsGroup::TemplateSave save = SharedObjects::Group().SaveTemplate(group);
    switch (save.outcome) {
        case ClsGroup::TemplateSave::Written:
            break;  // "Group saved!" was said
        case ClsGroup::TemplateSave::Gone:
            // The list shows it still; the next refresh tick shows the groups as they are.
            ModMain::Warning(heading +
                             "\r\n\r\nAnother workstation has deleted this group since it "
                             "was listed. Nothing was saved.");
            break;
        case ClsGroup::TemplateSave::Refused:
            ModMain::Warning(heading + "\r\n\r\n" + save.why + "\r\n\r\nNothing was saved.");
            break;
        case ClsGroup::TemplateSave::Failed:
            // NotDone tells a file that could not be written and a database that could not be
            // read; any other value of save.failed shows nothing.
            ModMain::NotDone(heading, save.failed, "saved");
            break;
    }
}

void DlgMain::mnuTransferBackup_Click() {
    const QString folder = ClsDAO::BackupFolder();
    // mkpath also succeeds when the folder exists already.
    QDir().mkpath(folder);
    const QString file = folder + "/" + stampNow() + ".txt";
    const Saved saved = SharedObjects::DAO().Backup(file);
    // Only Done is told here; NotDone tells the other outcomes.
    if (saved == Saved::Done)
        plat::MsgBox("Database backed up to " + file, plat::vbOKOnly | plat::vbInformation,
                     "Backup");
    else
        ModMain::NotDone("Unable to back up the database!", saved, "backed up");
}

void DlgMain::mnuTransferRestore_Click() {
    DlgRestore dialog(this);
    plat::ModalHook::Exec(dialog);
    // The dialog leaves its choice in BackupFile; an empty name means nothing was chosen and
    // nothing is restored.
    const QString file = DlgRestore::BackupFile();
    if (file.isEmpty()) return;
    ClsDAO& dao = SharedObjects::DAO();
    // Its counts are read only after Restore has run.
    const ClsDAO::RestoreReport& report = dao.LastRestore();
    if (dao.Restore(file)) {
        QString text = "Database restored from " + file;
        // Adds a paragraph only for a nonzero count, with the count put in place of %1.
        auto note = [&text](int count, const char* what) {
            if (count > 0) text += "\n\n" + QString(what).arg(count);
        };
        note(report.groupsLeftOut,
             "%1 group(s) left out with their resources, types, customers and bookings: a "
             "day that ends before it starts.");
        // Example: with noResource 2 and clashes 1, the heading is followed by "2: no such
        // resource in the group" and "1: a clash with another booking"; reasons with a count of 0
        // add no line.
        if (report.LostBookings() > 0) {
            text += QString("\n\n%1 booking(s) could not be restored:").arg(report.LostBookings());
            const std::pair<int, const char*> reasons[] = {
                {report.noResource, "no such resource in the group"},
                {report.noType, "no such appointment type in the group"},
                {report.noCustomer, "no such customer in the group"},
                {report.clashes, "a clash with another booking"},
                {report.alikeClashes,
                 "a clash on the first of several resources of one name: this older backup "
                 "does not tell them apart"},
                {report.badTimes, "an end not after its start, or a time outside the day"},
                {report.inGroupLeftOut, "their group was left out"}};
            for (const auto& [count, why] : reasons)
                if (count > 0) text += QString("\n%1: %2").arg(count).arg(why);
        }
        note(report.alike,
             "%1 booking(s) restored on the first of several resources, types or customers of "
             "one name (with no customer named, on none): this older backup does not tell them "
             "apart.");
        // The exclamation icon shows when anything was left out, lost or put on a namesake;
        // otherwise the information icon.
        const bool noted = report.groupsLeftOut + report.LostBookings() + report.alike > 0;
        plat::MsgBox(text, plat::vbOKOnly | (noted ? plat::vbExclamation : plat::vbInformation),
                     "Restore");
    } else if (!report.declined) {
        // The reason is the restore's own: the file cut short, added to, not a backup, the
        // database busy (told here: the reload below does not repeat it), ...
        dao.NoteFailureTold();
        ModMain::Warning("Unable to restore the database: it is unchanged." +
                         (report.refusal.isEmpty() ? QString() : "\n" + report.refusal));
    }
    // Every outcome that gets here reloads the groups, selecting the one stored under [Group]
    // CbGroup, 0 when there is none.
    ShowGroups(static_cast<int32_t>(ini().GetNumber("Group", "CbGroup", 0)));
}

// The bookings of the group shown, one line each, to "Export/<stamp>.csv" in the
// program folder.
void DlgMain::mnuTransferExport_Click() {
    // The group id is not checked here: with none selected the query still runs, with that value
    // as the id.
    const int32_t group = forms().GetComboData(*CbGroup);
    auto rs = SharedObjects::DAO().SqlQuery(
        QString("select r.ResourceName, b.BookingDate, b.BookingStart, b.BookingEnd, t.TaskName, "
                "c.CustomerName, b.Ref01, b.Ref02, b.Ref03, b.Comments from tblBookings b "
                "join tblResources r on r.ResourceId = b.ResourceId "
                "left join tblTasks t on t.TaskId = b.TaskId "
                "left join tblCustomers c on c.CustomerId = b.CustomerId "
                "where r.GroupId = %1 order by b.BookingDate, r.ResourceName, b.BookingStart")
            .arg(group));
    if (!rs) {
        ModMain::NotRead("Unable to export the bookings!", "exported");
        return;
    }
    // Doubles each quote and encloses the text in quotes, so a comma or quote inside a name stays
    // in one column: He said "hi" becomes "He said ""hi""".
    auto field = [](QString text) { return "\"" + text.replace("\"", "\"\"") + "\""; };
    QByteArray text = "Resource,Date,Start,End,Type,Customer,Ref01,Ref02,Ref03,Comments\n";
    ClsDate& date = SharedObjects::Date();
    for (; !rs->Eof(); rs->MoveNext()) {
        // Date and times are written unquoted: the date as yyyy-MM-dd, start and end through
        // MilitaryTime.
        QStringList line{field(rs->Field(0).toString()),
                         date.LongToDate(rs->Field(1).toInt()).toString("yyyy-MM-dd"),
                         date.MilitaryTime(static_cast<int16_t>(rs->Field(2).toInt())),
                         date.MilitaryTime(static_cast<int16_t>(rs->Field(3).toInt()))};
        // Columns 4 to 9 are type, customer, the three references and the comments, all quoted.
        for (int c = 4; c < 10; ++c) line << field(rs->Field(c).toString());
        // The file is UTF-8 with a bare line feed after each line.
        text += line.join(',').toUtf8() + '\n';
    }
    const QString folder = plat::AppPath() + "/Export";
    QDir().mkpath(folder);
    // The file appears only whole: a write that fails (a full disk) leaves none.
    const QString file = folder + "/" + stampNow() + ".csv";
    // A failed write is logged with its own text and told through NotStored, which stays silent
    // while an Unattended scope is open.
    if (const plat::WholeFile::Result written = plat::WholeFile::Write(file, text);
        written.Failed()) {
        SharedObjects::Log().LogMsg("Error in DlgMain.mnuTransferExport_Click (" +
                                    written.LogText() + ")");
        ModMain::NotStored("Unable to export the bookings!", written, "exported");
        return;
    }
    plat::MsgBox("Bookings exported to " + file, plat::vbOKOnly | plat::vbInformation, "Export");
}
