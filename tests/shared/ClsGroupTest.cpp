/*
 * Tests the group, resource, appointment-type (ClsTask) and customer records against the database
 * that DbFixture sets up and open() opens for each test. The cases cover defaults, loads that find
 * nothing, deletes that sweep dependent rows, loads by name, and the writing and reading of group
 * templates in an ini file. Helpers build rows either through the record classes' Save or by
 * direct SQL. Results are checked with raw SQL counts and columns, with the bytes of the template
 * file and with the log text. A hook records every message box as "title: text" and answers OK, so
 * tests can assert what the user would have been told.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "ClsBooking.h"
#include "ClsCustomer.h"
#include "ClsGroup.h"
#include "ClsIni.h"
#include "ClsResource.h"
#include "ClsTask.h"
#include "DbFixture.h"
#include "MsgBox.h"

namespace {
// Short names for the success outcomes of LoadTemplate and SaveTemplate, which most template tests
// compare against.
constexpr auto Made = ClsGroup::TemplateLoad::Made;
constexpr auto Written = ClsGroup::TemplateSave::Written;

class ClsGroupTest : public DbFixture {
protected:
    // The base SetUp runs before open(), so whatever the base prepares exists before the database
    // is opened.
    void SetUp() override {
        DbFixture::SetUp();
        open();
        // The lambda captures this, which is why TearDown clears the hook before the base
        // teardown. Otherwise a message box shown later would append to a destroyed fixture.
        // Returning vbOK answers every confirmation as OK without showing a dialog, and the
        // buttons argument is ignored.
        plat::SetMsgBoxHook([this](const QString& text, int, const QString& title) {
            messages << title + ": " + text;
            return plat::vbOK;
        });
    }
    void TearDown() override {
        plat::SetMsgBoxHook(nullptr);
        DbFixture::TearDown();
    }
    // Saves a group whose day runs from start to end minutes with slots of interval minutes. The
    // default is 480 to 1080 by 15, a day length of 600. It returns Save's result, which the tests
    // treat as 0 when nothing was stored (see the zero-slot test).
    int32_t group(const QString& name, int16_t start = 480, int16_t end = 1080,
                  int16_t interval = 15) {
        ClsGroup g;
        g.setGroupName(name);
        g.setDayStart(start);
        g.setDayEnd(end);
        g.setInterval(interval);
        return g.Save();
    }
    int32_t resource(int32_t groupId, const QString& name) {
        ClsResource r;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void. setGroupId returns Row only when the group exists.
        EXPECT_EQ(r.setGroupId(groupId), Loaded::Row);
        r.setResourceName(name);
        return r.Save();
    }
    int32_t task(int32_t groupId, const QString& name) {
        ClsTask t;
        EXPECT_EQ(t.setGroupId(groupId), Loaded::Row);
        t.setTaskName(name);
        return t.Save();
    }
    // The customer is saved first so its id exists, then linked to each listed group by inserting
    // tblCustomerGroups rows directly. An empty list leaves it in no group.
    int32_t customer(const QString& name, std::initializer_list<int32_t> groups) {
        ClsCustomer c;
        c.setCustomerName(name);
        const int32_t id = c.Save();
        for (int32_t g : groups)
            dao().SqlAction(QString("insert into tblCustomerGroups (CustomerId, GroupId) "
                                    "values (%1, %2)")
                                .arg(id)
                                .arg(g));
        return id;
    }
    // Every booking falls on day 46000 and lasts 30 minutes from start. Several tests pass cust as
    // 0.
    int32_t book(int32_t res, int32_t task, int32_t cust, int16_t start) {
        ClsBooking b;
        b.setResourceId(res);
        b.setTaskId(task);
        b.setCustomerId(cust);
        b.setBookingDate(46000);
        b.setBookingStart(start);
        b.setBookingEnd(static_cast<int16_t>(start + 30));
        return b.Save();
    }
    // The text is appended after "from", so where holds a table name plus an optional clause, e.g.
    // "tblResources where GroupId = 3".
    int64_t count(const QString& where) { return scalar("select count(*) from " + where); }
    // Collects the first column of every row as text. If the query yields no result set, the loop
    // does not run and the list is empty.
    QStringList column(const QString& sql) {
        QStringList values;
        for (auto rs = dao().SqlQuery(sql); rs && !rs->Eof(); rs->MoveNext())
            values << rs->Field(0).toString();
        return values;
    }
    // One entry per message box shown since SetUp, in order, formatted by the hook as "title:
    // text".
    QStringList messages;
};
}  // namespace

// A fresh ClsGroup starts at 0 to 1440 with 5-minute slots. A Load of an id that has no row
// returns NoRow and leaves the buffer, including GroupId, as the previous load left it. The
// apostrophe in the name checks that quotes survive the SQL round trip.
TEST_F(ClsGroupTest, DefaultsAndALoadThatFindsNothingKeepsTheBuffer) {
    ClsGroup g;
    EXPECT_EQ(g.DayStart(), 0);
    EXPECT_EQ(g.DayEnd(), 1440);
    EXPECT_EQ(g.Interval(), 5);
    const int32_t id = group("Clinic O'Hara");
    ASSERT_EQ(g.Load(id), Loaded::Row);
    EXPECT_EQ(g.GroupName(), "Clinic O'Hara");
    EXPECT_EQ(g.Load(id + 50), Loaded::NoRow);
    EXPECT_EQ(g.GroupId(), id);
    EXPECT_GT(group("Clinic O'Hara"), id);  // names may repeat; the new row's id comes back
}

// A slot length of 0 or less makes Save return 0 and write no row. A row already holding 0,
// inserted past the class by SQL, is read back as the default 5.
TEST_F(ClsGroupTest, ASlotLengthOfZeroOrLessIsNeverStoredNorRead) {
    EXPECT_EQ(group("Zero", 480, 1080, 0), 0);
    EXPECT_EQ(group("Negative", 480, 1080, -5), 0);
    EXPECT_EQ(count("tblGroups"), 0);
    ASSERT_TRUE(
        dao().SqlAction("insert into tblGroups (GroupName, DayStart, DayEnd, Interval) "
                        "values ('Old', 0, 1440, 0)"));
    ClsGroup g;
    ASSERT_EQ(g.Load(static_cast<int32_t>(dao().LastInsertId())), Loaded::Row);
    EXPECT_EQ(g.Interval(), 5);
}

// Trace of Delete(g1): g1's resource and task go, and so does every booking on either. That covers
// r1/t1 at 540, r1/t2 at 600 and r2/t1 at 540. The r2/t2 booking of "Only" at 600 also goes,
// because its customer was in g1 alone and is removed. "None" is removed, being in no group.
// "Both" stays with its g2 link, and its r2/t2 booking at 700 is the one row left.
TEST_F(ClsGroupTest, DeleteRemovesTheGroupWithEverythingThatHangsOnIt) {
    const int32_t g1 = group("One"), g2 = group("Two");
    const int32_t r1 = resource(g1, "R1"), r2 = resource(g2, "R2");
    const int32_t t1 = task(g1, "T1"), t2 = task(g2, "T2");
    const int32_t both = customer("Both", {g1, g2});
    const int32_t only = customer("Only", {g1});
    customer("None", {});  // in no group: swept too
    book(r1, t1, both, 540);
    book(r1, t2, 0, 600);     // this group's resource, the other group's type
    book(r2, t1, 0, 540);     // the other group's resource, this group's type
    book(r2, t2, only, 600);  // the only-customer's booking elsewhere goes with it
    const int32_t keep = book(r2, t2, both, 700);
    ClsGroup g;
    ASSERT_EQ(g.Load(g1), Loaded::Row);
    g.Delete(g1);
    // Delete also clears the buffer's GroupId, although the group was loaded beforehand.
    EXPECT_EQ(g.GroupId(), 0);
    EXPECT_EQ(count("tblGroups"), 1);
    EXPECT_EQ(count("tblResources where GroupId = " + QString::number(g1)), 0);
    EXPECT_EQ(count("tblTasks where GroupId = " + QString::number(g1)), 0);
    EXPECT_EQ(count("tblBookings"), 1);
    EXPECT_EQ(scalar("select BookingId from tblBookings"), keep);
    EXPECT_EQ(count("tblCustomers"), 1);
    EXPECT_EQ(scalar("select CustomerId from tblCustomers"), both);
    EXPECT_EQ(count("tblCustomerGroups"), 1);
    // No booking is left pointing at a removed resource.
    EXPECT_EQ(count("tblBookings where ResourceId not in (select ResourceId from tblResources)"),
              0);
}

// A resource starts at 5 to 1440. setGroupId on an existing group replaces MinTime with the slot
// length (15, discarding the 99 set before) and MaxTime with the day length (1080 - 480 = 600).
// With a group id that has no row, the id is still stored but the durations stay. InitBfr clears
// GroupId yet keeps the Interval taken from the group.
TEST_F(ClsGroupTest, ResourcesTakeTheirDurationsFromTheGroupWrittenLast) {
    const int32_t g = group("Day", 480, 1080, 15);
    ClsResource r;
    EXPECT_EQ(r.MinTime(), 5);
    EXPECT_EQ(r.MaxTime(), 1440);
    r.setMinTime(99);
    ASSERT_EQ(r.setGroupId(g), Loaded::Row);
    EXPECT_EQ(r.MinTime(), 15);
    EXPECT_EQ(r.MaxTime(), 600);
    EXPECT_EQ(r.InitTime(), 15);
    ASSERT_EQ(r.setGroupId(g + 100), Loaded::NoRow);  // no such group: the old durations stay
    EXPECT_EQ(r.GroupId(), g + 100);
    EXPECT_EQ(r.MaxTime(), 600);
    r.InitBfr();
    EXPECT_EQ(r.GroupId(), 0);
    EXPECT_EQ(r.Interval(), 15);
}

// Unlike a resource, a task keeps a MinTime set before setGroupId (40) while still taking the slot
// length 15. Only InitBfr brings the durations to the group's values, 15 and 600. The default
// colour is 255 and survives a load that finds nothing.
TEST_F(ClsGroupTest, AppointmentTypesKeepTheirDurationsWhenTheGroupIsWritten) {
    const int32_t g = group("Day", 480, 1080, 15);
    ClsTask t;
    EXPECT_EQ(t.Colour(), 255);
    t.setMinTime(40);
    ASSERT_EQ(t.setGroupId(g), Loaded::Row);
    EXPECT_EQ(t.MinTime(), 40);
    EXPECT_EQ(t.Interval(), 15);
    t.InitBfr();
    EXPECT_EQ(t.MinTime(), 15);
    EXPECT_EQ(t.MaxTime(), 600);
    EXPECT_EQ(t.GroupId(), 0);
    EXPECT_EQ(t.Load(12345), Loaded::NoRow);
    EXPECT_EQ(t.Colour(), 255);
}

// LoadByName searches only the given group, and for a resource the match ignores case. A resource
// miss keeps the earlier buffer. A customer miss leaves CustomerId at 0, so callers of the two
// cannot rely on the same buffer behaviour.
TEST_F(ClsGroupTest, LoadByNameLooksOnlyWithinTheGroup) {
    const int32_t g1 = group("One"), g2 = group("Two");
    const int32_t r = resource(g1, "Room O'Neil");
    const int32_t t = task(g2, "Check-up");
    const int32_t c = customer("Smith", {g2});
    ClsResource res;
    EXPECT_EQ(res.LoadByName("room o'neil", g1), Loaded::Row);
    EXPECT_EQ(res.ResourceId(), r);
    EXPECT_EQ(res.LoadByName("Room O'Neil", g2), Loaded::NoRow);
    EXPECT_EQ(res.ResourceId(), r);  // kept
    ClsTask task;
    EXPECT_EQ(task.LoadByName("Check-up", g2), Loaded::Row);
    EXPECT_EQ(task.TaskId(), t);
    EXPECT_EQ(task.LoadByName("Check-up", g1), Loaded::NoRow);
    ClsCustomer cust;
    EXPECT_EQ(cust.LoadByName("Smith", g2), Loaded::Row);
    EXPECT_EQ(cust.CustomerId(), c);
    EXPECT_EQ(cust.LoadByName("Smith", g1), Loaded::NoRow);
    EXPECT_EQ(cust.CustomerId(), 0);
}

// Trace: deleting r1 removes its booking at 100, leaving 2. Deleting customer c removes the
// booking at 200 and c's group link, leaving 1. Deleting task t2 removes the one at 300, leaving
// 0.
TEST_F(ClsGroupTest, DeletingAResourceTypeOrCustomerTakesItsBookings) {
    const int32_t g = group("G");
    const int32_t r1 = resource(g, "A"), r2 = resource(g, "B");
    const int32_t t1 = task(g, "X"), t2 = task(g, "Y");
    const int32_t c = customer("C", {g});
    book(r1, t1, 0, 100);
    book(r2, t2, c, 200);
    book(r2, t2, 0, 300);
    ClsResource().Delete(r1);
    EXPECT_EQ(count("tblBookings"), 2);
    ClsCustomer().Delete(c);
    EXPECT_EQ(count("tblBookings"), 1);
    EXPECT_EQ(count("tblCustomerGroups"), 0);
    ClsTask().Delete(t2);
    EXPECT_EQ(count("tblBookings"), 0);
}

// A buffer whose row another object deleted gets 0 from Save for resources, customers and groups,
// rather than a new row.
TEST_F(ClsGroupTest, UpdatesOfRowsDeletedElsewhereReturnZero) {
    const int32_t g = group("G");
    ClsResource r;
    ASSERT_EQ(r.Load(resource(g, "A")), Loaded::Row);
    ClsResource().Delete(r.ResourceId());
    EXPECT_EQ(r.Save(), 0);
    ClsCustomer c;
    c.setCustomerName("A");
    c.Save();
    ClsCustomer().Delete(c.CustomerId());
    EXPECT_EQ(c.Save(), 0);
    ClsGroup grp;
    ASSERT_EQ(grp.Load(g), Loaded::Row);
    ClsGroup().Delete(g);
    EXPECT_EQ(grp.Save(), 0);
}

// SaveTemplate writes the group's section, shows "Group saved!" once and numbers the resource keys
// with three digits. ResMax012 is 600, the day length each resource took from the group. Every
// LoadTemplate makes a new group named "Clinic [id]" with its own new id and copies of all 12
// resources. An unknown template still yields Made, giving a group with defaults (DayEnd 1440) and
// no resources.
TEST_F(ClsGroupTest, TemplatesAreWrittenAndLoadedBackAsNewGroups) {
    const int32_t g = group("Clinic", 480, 1080, 15);
    for (int i = 1; i <= 12; ++i) resource(g, QString("Room %1").arg(i));
    ClsGroup grp;
    EXPECT_EQ(grp.SaveTemplate(g).outcome, Written);
    EXPECT_EQ(messages, QStringList{"Saved!: Group saved!"});
    ClsIni ini;
    ini.setIniFile(ClsGroup::TemplateFile());
    EXPECT_EQ(ini.GetValue("Clinic", "Resources", 0), "12");
    EXPECT_EQ(ini.GetValue("Clinic", "ResMax012", 0), "600");
    EXPECT_EQ(grp.LoadTemplate("Clinic").outcome, Made);
    const int32_t first = grp.GroupId();
    EXPECT_EQ(grp.GroupName(), QString("Clinic [%1]").arg(first));
    EXPECT_EQ(grp.LoadTemplate("Clinic").outcome, Made);
    EXPECT_NE(grp.GroupId(), first);
    EXPECT_EQ(count("tblResources where GroupId = " + QString::number(first)), 12);
    ClsGroup loaded;
    ASSERT_EQ(loaded.Load(first), Loaded::Row);
    EXPECT_EQ(loaded.DayStart(), 480);
    EXPECT_EQ(loaded.Interval(), 15);
    EXPECT_EQ(grp.LoadTemplate("No such template").outcome, Made);
    EXPECT_EQ(grp.DayEnd(), 1440);
    EXPECT_EQ(count("tblResources where GroupId = " + QString::number(grp.GroupId())), 0);
}

TEST_F(ClsGroupTest, ResourceNamesInQuotesComeBackFromATemplateAsTheyWere) {
    const int32_t g = group("Quotes");
    resource(g, "\"Quoted\"");
    resource(g, "'single'");
    ClsGroup grp;
    ASSERT_EQ(grp.SaveTemplate(g).outcome, Written);
    EXPECT_EQ(grp.LoadTemplate("Quotes").outcome, Made);
    // The SQL literal doubles each single quote, so this matches the names exactly as first saved.
    EXPECT_EQ(count(QString("tblResources where GroupId = %1 and ResourceName in "
                            "('\"Quoted\"', '''single''')")
                        .arg(grp.GroupId())),
              2);
}

// Only the count and one name are written. The missing durations fall back to 5 and 60, the same
// fallbacks the refusal messages quote as "not in the file, so 60".
TEST_F(ClsGroupTest, ATemplateEntryWithoutItsDurationsTakesTheDefaults) {
    ClsIni ini;
    ini.setIniFile(ClsGroup::TemplateFile());
    ini.WriteValue("Sparse", "Resources", 1);
    ini.WriteValue("Sparse", "ResName001", "Desk");
    ClsGroup grp;
    EXPECT_EQ(grp.LoadTemplate("Sparse").outcome, Made);
    ClsResource r;
    ASSERT_EQ(r.LoadByName("Desk", grp.GroupId()), Loaded::Row);
    EXPECT_EQ(r.MinTime(), 5);
    EXPECT_EQ(r.MaxTime(), 60);
}

// A template that cannot be read whole, or that holds a value the group and resource
// editors do not allow, makes nothing; the record stays as it was, and why names the key.
TEST_F(ClsGroupTest, ATemplateWithAValueNoEditorAllowsMakesNothingAndNamesTheValue) {
    // Each case gives the section body, the expected why, and the start of the log entry expected
    // after "ClsGroup.LoadTemplate: ". Where a group key is missing, as in "DayEnd=500", the why
    // still quotes the DayStart read from the file.
    const struct {
        const char* section;
        const char* why;
        const char* logged;
    } cases[] = {
        {"Resources=99999",
         "Resources=99999: the number of resources is a whole number from 0 to 32767.",
         "Error 6 on line 7 (Overflow: "},
        {"Resources=three",
         "Resources=three: the number of resources is a whole number from 0 to 32767.",
         "Error 13 on line 7 (Type mismatch: "},
        {"Resources=5\nResName001=A\nResName002=B\nResMin003=x",
         "ResMin003=x: a duration is a whole number of minutes from 5 to 1440.",
         "Error 13 on line 8 (Type mismatch: "},
        {"Resources=1\nResMax001=70000",
         "ResMax001=70000: a duration is a whole number of minutes from 5 to 1440.",
         "Error 6 on line 8 (Overflow: "},
        {"Resources=1\nResMin001=-10\nResMax001=-20\nResInit001=-30",
         "ResMin001=-10: a duration is a whole number of minutes from 5 to 1440.",
         "Error 5 on line 8 ("},
        {"DayStart=-100\nDayEnd=-50",
         "DayStart=-100: a time of day is a whole number of minutes from 0 to 1440.",
         "Error 5 on line 4 ("},
        {"DayEnd=evening",
         "DayEnd=evening: a time of day is a whole number of minutes from 0 to 1440.",
         "Error 13 on line 5 (Type mismatch: "},
        {"DayEnd=30000", "DayEnd=30000: a time of day is a whole number of minutes from 0 to 1440.",
         "Error 5 on line 5 ("},
        {"DayStart=1000\nDayEnd=500",
         "DayEnd=500: the day must end after it starts (DayStart=1000).", "Error 5 on line 5 ("},
        {"DayStart=600\nDayEnd=600", "DayEnd=600: the day must end after it starts (DayStart=600).",
         "Error 5 on line 5 ("},
        {"Interval=0", "Interval=0: a slot length is a whole number of minutes from 5 to 1440.",
         "Error 5 on line 6 ("},
        {"Resources=1\nResMin001=60\nResMax001=30",
         "ResMax001=30: the longest duration must not be below the shortest (ResMin001=60).",
         "Error 5 on line 8 ("},
        {"Resources=1\nResMin001=90",
         "ResMax001 (not in the file, so 60): the longest duration must not be below the "
         "shortest (ResMin001=90).",
         "Error 5 on line 8 ("},
        {"Resources=2\nResName001=A\nResInit002=90",
         "ResInit002=90: the initial duration must lie from the shortest to the longest "
         "(ResMin002 (not in the file, so 5), ResMax002 (not in the file, so 60)).",
         "Error 5 on line 8 ("},
        // Names as the resource editor takes them: one a resource, stored without blanks
        // at either end, none empty, none alike another but for the case of A to Z.
        {"Resources=3\nResName001=A\nResName002=B",
         "ResName003 is not in the file: Resources=3 counts more resources than the template "
         "holds.",
         "Error 5 on line 8 ("},
        {"Resources=1\nResName001=", "ResName001=\"\": a resource needs a name.",
         "Error 5 on line 8 ("},
        {"Resources=1\nResName001=\"   \"", "ResName001=\"   \": a resource needs a name.",
         "Error 5 on line 8 ("},
        {"Resources=2\nResName001=Room\nResName002=ROOM",
         "ResName002=\"ROOM\": the same name as ResName001=\"Room\" but for blanks at either "
         "end or the case of the letters A to Z; the resources of a group must differ in more.",
         "Error 5 on line 8 ("},
        {"Resources=3\nResName001=Room\nResName002=Desk\nResName003=\"  Room  \"",
         "ResName003=\"  Room  \": the same name as ResName001=\"Room\" but for blanks at "
         "either end or the case of the letters A to Z; the resources of a group must differ in "
         "more.",
         "Error 5 on line 8 ("},
        // Bytes that are not UTF-8 (Latin-1, a character cut short) are shown as they stand.
        {"Resources=1\nResName001=Caf\xE9",
         "ResName001=Caf\\xE9: the template file holds bytes here that are not UTF-8 text.",
         "Error 5 on line 1 ("},
        {"Resources=1\nResName001=Desk\nResMax001=6\xC3",
         "ResMax001=6\\xC3: the template file holds bytes here that are not UTF-8 text.",
         "Error 5 on line 1 ("},
    };
    // One buffer serves every case, so its unchanged name proves that each refused load left the
    // record as set before the loop.
    ClsGroup grp;
    grp.setGroupName("As it was");
    for (const auto& c : cases) {
        // Each case replaces the whole file with a single section [T], so no earlier case can leak
        // into the next.
        WriteTestFile(ClsGroup::TemplateFile(), QByteArray("[T]\n") + c.section + "\n");
        const ClsGroup::TemplateLoad load = grp.LoadTemplate("T");
        EXPECT_EQ(load.outcome, ClsGroup::TemplateLoad::Refused) << c.section;
        EXPECT_EQ(load.why, QString(c.why));
        const QString log = folder.logText();
        EXPECT_TRUE(log.contains(QString("ClsGroup.LoadTemplate: ") + c.logged)) << c.section;
        // The log entry ends with the why followed by ")\n", so the log and the returned why carry
        // the same text.
        EXPECT_TRUE(log.contains(QString(c.why) + ")\n")) << c.section;
        EXPECT_EQ(count("tblGroups"), 0) << c.section;
        EXPECT_EQ(count("tblResources"), 0) << c.section;
        EXPECT_EQ(grp.GroupName(), "As it was");
    }
    ASSERT_TRUE(QFile::remove(ClsGroup::TemplateFile()));
    // A directory under the template file's path makes the path exist without a file to read. The
    // why then names the path.
    ASSERT_TRUE(QDir().mkdir(ClsGroup::TemplateFile()));  // there, but no file to read
    const ClsGroup::TemplateLoad load = grp.LoadTemplate("T");
    EXPECT_EQ(load.outcome, ClsGroup::TemplateLoad::Refused);
    EXPECT_EQ(load.why, "The template file " + ClsGroup::TemplateFile() + " cannot be read.");
    EXPECT_EQ(count("tblGroups"), 0);
}

// The editors' limits themselves are allowed; keys are found without regard to case, the
// first of a key written twice.
TEST_F(ClsGroupTest, ATemplateAtTheEditorsLimitsLoadsAsWritten) {
    // Third case: a missing DayStart gives 0, INTERVAL written before Interval wins with 10, and
    // the quoted "90" reads as 90. Desk's missing min and init give 5. In the second case, A
    // without durations gets 5 60 5, while B sits at the 1440 ceiling for all three.
    const struct {
        const char* section;
        const char* made;  // "start-end interval", then "name min max init" per resource
    } cases[] = {
        {"DayStart=0\nDayEnd=1440\nInterval=1440\nResources=1\nResName001=A\nResMin001=5\n"
         "ResMax001=1440\nResInit001=1440",
         "0-1440 1440|A 5 1440 1440"},
        {"DayStart=1439\nDayEnd=1440\nInterval=5\nResources=2\nResName001=A\nResName002=B\n"
         "ResMin002=1440\nResMax002=1440\nResInit002=1440",
         "1439-1440 5|A 5 60 5|B 1440 1440 1440"},
        {"dayend=600\nINTERVAL=10\nInterval=20\nresources=1\nresname001=Desk\nRESMAX001=\"90\"",
         "0-600 10|Desk 5 90 5"},
        // A name is stored without its blanks, as the editor stores it; a letter beyond A to Z
        // in another case is another name, and so is U+FFFD written as UTF-8.
        {"Resources=4\nResName001=\"  Desk  \"\nResName002=\xC3\x84rzt\n"
         "ResName003=\xC3\xA4rzt\nResName004=\xEF\xBF\xBD",
         "0-1440 5|Desk 5 60 5|\u00C4rzt 5 60 5|\u00E4rzt 5 60 5|\uFFFD 5 60 5"},
    };
    for (const auto& c : cases) {
        WriteTestFile(ClsGroup::TemplateFile(), QByteArray("[T]\n") + c.section + "\n");
        // A fresh buffer per case, so each result reflects that case's template alone.
        ClsGroup grp;
        ASSERT_EQ(grp.LoadTemplate("T").outcome, Made) << c.section;
        QStringList made{
            QString("%1-%2 %3").arg(grp.DayStart()).arg(grp.DayEnd()).arg(grp.Interval())};
        // SQLite's || concatenation builds "name min max init" per resource in id order, matching
        // the layout of made.
        made += column(QString("select ResourceName || ' ' || MinTime || ' ' || MaxTime || ' ' "
                               "|| InitTime from tblResources where GroupId = %1 order by "
                               "ResourceId")
                           .arg(grp.GroupId()));
        EXPECT_EQ(made.join('|'), c.made);
    }
}

// The section is read once, not once a value: thousands of resources load in moments.
TEST_F(ClsGroupTest, ATemplateOfThousandsOfResourcesLoadsInMoments) {
    // Resource keys are written before Resources=3000, which comes last in the section. A width of
    // 3 pads only below 1000, so the last name is "Room 3000". The limit is 3000 ms for the whole
    // load.
    QByteArray text = "[Big]\nDayStart=480\nDayEnd=1080\nInterval=15\n";
    for (int i = 1; i <= 3000; ++i) {
        const QByteArray n = QString("%1").arg(i, 3, 10, QChar('0')).toUtf8();
        text += "ResName" + n + "=Room " + n + "\nResMin" + n + "=15\nResMax" + n +
                "=120\nResInit" + n + "=30\n";
    }
    WriteTestFile(ClsGroup::TemplateFile(), text + "Resources=3000\n");
    QElapsedTimer t;
    t.start();
    ClsGroup grp;
    ASSERT_EQ(grp.LoadTemplate("Big").outcome, Made);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(count("tblResources where MaxTime = 120"), 3000);
    // After the load, SharedObjects::Resource holds the last resource made.
    EXPECT_EQ(SharedObjects::Resource().ResourceName(), "Room 3000");
}

// The database refuses the second resource: the group and its first resource go with it,
// and both records are as they were.
TEST_F(ClsGroupTest, ATemplateTheDatabaseRefusesInPartStoresNothing) {
    ClsIni ini;
    ini.setIniFile(ClsGroup::TemplateFile());
    ini.WriteValue("Refused", "Resources", 2);
    ini.WriteValue("Refused", "ResName001", "Bed 1");
    ini.WriteValue("Refused", "ResName002", "Bed 2");
    // The trigger aborts only the insert of "Bed 2". The group and "Bed 1" are written first and
    // must disappear again for the counts below to be 0.
    ASSERT_TRUE(
        dao().SqlAction("create trigger no2 before insert on tblResources when "
                        "new.ResourceName = 'Bed 2' begin select raise(abort, ''); end"));
    ClsGroup grp;
    grp.setGroupName("As it was");
    SharedObjects::Resource().setResourceName("Kept");
    EXPECT_EQ(grp.LoadTemplate("Refused").outcome, ClsGroup::TemplateLoad::NotWritten);
    EXPECT_EQ(count("tblGroups"), 0);
    EXPECT_EQ(count("tblResources"), 0);
    EXPECT_EQ(grp.GroupName(), "As it was");
    EXPECT_EQ(SharedObjects::Resource().ResourceName(), "Kept");
}

// SaveTemplate reports NotWritten in failed and leaves the message to the caller. A group id with
// no row gives Gone. Neither case shows a message box.
TEST_F(ClsGroupTest, ATemplateThatCannotBeWrittenIsReportedNotSaved) {
    const int32_t g = group("Clinic");
    ASSERT_TRUE(QDir().mkdir(folder.file("Groups.ini")));  // a folder where the file goes
    ClsGroup grp;
    const ClsGroup::TemplateSave save = grp.SaveTemplate(g);
    EXPECT_EQ(save.outcome, ClsGroup::TemplateSave::Failed);
    EXPECT_EQ(save.failed, Saved::NotWritten);             // the caller says why
    EXPECT_EQ(grp.SaveTemplate(g + 99).outcome, ClsGroup::TemplateSave::Gone);  // no such group
    EXPECT_TRUE(messages.isEmpty());
}

// Saved over an older copy with more resources: while a resource cannot be read (another
// program locks the database) the save fails and leaves the file byte for byte as it was,
// never the new day beside the old resources; saved again, it keeps none of them past the
// new count, and the other templates keep every byte.
TEST_F(ClsGroupTest, ATemplateIsSavedWholeOverTheOldOneOrNotAtAll) {
    // The file uses CRLF line ends and holds three sections, with Clinic listing two old resources
    // and Resources after them.
    const QByteArray before =
        "[Ward]\r\nResources=0\r\n[Clinic]\r\nDayStart=480\r\n"
        "ResName001=Bed 1\r\nResName002=Bed 2\r\nResources=2\r\n\r\n[Zoo]\r\n";
    WriteTestFile(ClsGroup::TemplateFile(), before);
    const int32_t g = group("Clinic", 540, 1020, 10);
    resource(g, "Room 1");
    // A short wait, so the read blocked by the held database fails quickly instead of waiting the
    // usual time.
    dao().setBusyWaitMs(200);
    std::optional<HeldDatabase> held;
    // The save lets events run before each resource: the lock comes with the first.
    QTimer::singleShot(0, [&] { held.emplace(folder, dbPath()); });
    const ClsGroup::TemplateSave save = ClsGroup().SaveTemplate(g);
    EXPECT_EQ(save.outcome, ClsGroup::TemplateSave::Failed);
    EXPECT_EQ(save.failed, Saved::NotRead);
    held.reset();
    EXPECT_EQ(ReadTestFile(ClsGroup::TemplateFile()), before);
    EXPECT_EQ(ClsGroup().SaveTemplate(g).outcome, Written);
    // Clinic's section is rewritten in place as DayStart, DayEnd, Interval, then name, min, max
    // and init per resource, and Resources last. ResName002 is gone. Room 1 gets min 10 (the
    // slot), max 480 (1020 - 540) and init 10. Ward, Zoo and the CRLF ends stay as they were.
    EXPECT_EQ(ReadTestFile(ClsGroup::TemplateFile()),
              "[Ward]\r\nResources=0\r\n[Clinic]\r\nDayStart=540\r\nDayEnd=1020\r\nInterval=10\r\n"
              "ResName001=Room 1\r\nResMin001=10\r\nResMax001=480\r\nResInit001=10\r\n"
              "Resources=1\r\n\r\n[Zoo]\r\n");
    EXPECT_EQ(messages, QStringList{"Saved!: Group saved!"});  // for the written one only
}

// Groups and resources stored before the editors refused such names or values: a template
// the load would refuse is not saved; why is the load's own, naming the key and the value
// as the load would read them; the file keeps every byte and "Group saved!" is not said.
TEST_F(ClsGroupTest, ATemplateTheLoadWouldRefuseIsNeitherSavedNorSaidSaved) {
    const QString cut(ClsIni::kLongestValue, 'x');  // a value as a read gives it back
    const QString alike =
        " but for blanks at either end or the case of the letters A to Z; "
        "the resources of a group must differ in more.";
    // Rows are inserted by SQL past the editors' checks, so each holds a value the load would
    // refuse.
    const struct {
        const char* what;
        QString group;          // name, DayStart, DayEnd, Interval
        QStringList resources;  // name, MinTime, MaxTime, InitTime
        QString why;
    } cases[] = {
        {"resources alike but for case",
         "'Ward', 480, 1020, 15",
         {"'Room', 15, 60, 15", "'ROOM', 15, 60, 15"},
         "ResName002=\"ROOM\": the same name as ResName001=\"Room\"" + alike},
        {"resources alike but for blanks",
         "'Ward', 480, 1020, 15",
         {"'Room', 15, 60, 15", "'  Room ', 15, 60, 15"},
         "ResName002=\"Room\": the same name as ResName001=\"Room\"" + alike},
        {"resources alike in all a read gives back",
         "'Ward', 480, 1020, 15",
         {"'" + cut + "1', 15, 60, 15", "'" + cut + "2', 15, 60, 15"},
         "ResName002=\"" + cut + "\": the same name as ResName001=\"" + cut + "\"" + alike},
        {"a resource without a name",
         "'Ward', 480, 1020, 15",
         {"'', 15, 60, 15"},
         "ResName001=\"\": a resource needs a name."},
        {"a group without a name",
         "'', 480, 1020, 15",
         {},
         "The template's name \"\": a group needs a name."},
        {"a group named with blanks alone",
         "'   ', 480, 1020, 15",
         {},
         "The template's name \"   \": a group needs a name."},
        {"a day that ends before it starts",
         "'Ward', 600, 500, 15",
         {},
         "DayEnd=500: the day must end after it starts (DayStart=600)."},
        {"a slot shorter than the editor's",
         "'Ward', 480, 1020, 3",
         {},
         "Interval=3: a slot length is a whole number of minutes from 5 to 1440."},
        {"a duration of nothing",
         "'Ward', 480, 1020, 15",
         {"'Bed', 0, 60, 15"},
         "ResMin001=0: a duration is a whole number of minutes from 5 to 1440."},
    };
    const QByteArray before = "[Ward]\nDayStart=480\nResources=0\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied so each case's group is the only one and its resources the only
        // rows.
        ASSERT_TRUE(dao().SqlAction("delete from tblGroups"));
        ASSERT_TRUE(dao().SqlAction("delete from tblResources"));
        ASSERT_TRUE(
            dao().SqlAction("insert into tblGroups (GroupName, DayStart, DayEnd, "
                            "Interval) values (" +
                            c.group + ")"));
        // The group's id, taken right after its insert, ties the resource rows below to it.
        const int32_t g = static_cast<int32_t>(dao().LastInsertId());
        for (const QString& r : c.resources)
            ASSERT_TRUE(dao().SqlAction(QString("insert into tblResources (GroupId, ResourceName, "
                                                "MinTime, MaxTime, InitTime) values (%1, %2)")
                                            .arg(g)
                                            .arg(r)));
        // The file and the messages are reset per case, so the byte comparison and the check for
        // no "Group saved!" apply to this case alone.
        WriteTestFile(ClsGroup::TemplateFile(), before);
        messages.clear();
        const ClsGroup::TemplateSave save = ClsGroup().SaveTemplate(g);
        EXPECT_EQ(save.outcome, ClsGroup::TemplateSave::Refused);
        EXPECT_EQ(save.why, c.why);
        EXPECT_TRUE(folder.logText().contains(c.why + ")\n"));
        EXPECT_EQ(ReadTestFile(ClsGroup::TemplateFile()), before);
        EXPECT_TRUE(messages.isEmpty());
    }
    // The log carries the SaveTemplate entry as well as the why checked per case.
    EXPECT_TRUE(folder.logText().contains("ClsGroup.SaveTemplate: Error 5 on line 8 ("));
}

// Groups named alike but for the case of A to Z or blanks at either end (made before the
// group editor refused such names) would share one section of the template file: a save of
// either names the other group and writes nothing. "Ärzte" and "ärzte" are two names to
// the database, and two templates.
TEST_F(ClsGroupTest, AGroupNeverReplacesTheTemplateOfAnotherWithoutAWord) {
    // "Nurses" and " Pad" are saved while no alike name exists. "nurses" and "Pad  " are added
    // only afterwards. Each pair below gives the group being saved and the name of the other group
    // the why must quote, in both directions.
    const int32_t nurses = group("Nurses"), pad = group(" Pad");
    ClsGroup grp;
    ASSERT_EQ(grp.SaveTemplate(nurses).outcome, Written);
    ASSERT_EQ(grp.SaveTemplate(pad).outcome, Written);
    const int32_t lower = group("nurses"), padded = group("Pad  ");
    const QByteArray before = ReadTestFile(ClsGroup::TemplateFile());
    const std::pair<int32_t, const char*> refused[] = {
        {lower, "Nurses"}, {nurses, "nurses"}, {padded, " Pad"}, {pad, "Pad  "}};
    for (const auto& [id, other] : refused) {
        const ClsGroup::TemplateSave save = grp.SaveTemplate(id);
        EXPECT_EQ(save.outcome, ClsGroup::TemplateSave::Refused) << other;
        EXPECT_EQ(save.why, QString("The group \"%1\" has this group's name but for the case of "
                                    "the letters A to Z or blanks at either end: the two share "
                                    "one template, so this one would replace that group's. "
                                    "Rename one of the two first.")
                                .arg(other));
    }
    EXPECT_EQ(ReadTestFile(ClsGroup::TemplateFile()), before);
    EXPECT_EQ(messages.size(), 2);  // "Group saved!" for the two written only
    // Ä and ä lie outside A to Z, so these two names get two sections. Loading each gives back its
    // own day start, slot length and resource.
    const int32_t upper = group("\u00C4rzte", 480, 1080, 15);
    const int32_t umlaut = group("\u00E4rzte", 600, 1200, 30);
    resource(upper, "Anna");
    resource(umlaut, "Bert");
    ASSERT_EQ(grp.SaveTemplate(upper).outcome, Written);
    ASSERT_EQ(grp.SaveTemplate(umlaut).outcome, Written);
    ClsIni ini;
    ini.setIniFile(ClsGroup::TemplateFile());
    // The group " Pad" was written as section "Pad".
    EXPECT_EQ(ini.GetSectionNames(), (QStringList{"Nurses", "Pad", "\u00C4rzte", "\u00E4rzte"}));
    const std::pair<const char*, const char*> loads[] = {{"\u00E4rzte", "600 30 Bert"},
                                                         {"\u00C4rzte", "480 15 Anna"}};
    for (const auto& [name, made] : loads) {
        ASSERT_EQ(grp.LoadTemplate(name).outcome, Made) << name;
        const QStringList resources = column(
            QString("select ResourceName from tblResources where GroupId = %1").arg(grp.GroupId()));
        EXPECT_EQ(QString("%1 %2 ").arg(grp.DayStart()).arg(grp.Interval()) + resources.join(','),
                  made);
    }
}

// One rule for blanks around a group's name: its template is named, listed and loaded
// without them, also one written by hand with them.
TEST_F(ClsGroupTest, ATemplateIsNamedListedAndLoadedWithoutBlanksAroundTheName) {
    // The section is written as [Pad] at the start of a new file with plain \n line ends. A
    // hand-written "[ Ward  ]" is listed as "Ward". Loads by "Pad", "  Pad  " or "Ward" all
    // succeed. The new group's name is the trimmed name plus " [id]", and Ward's string ends in a
    // blank because it has no resources.
    const int32_t g = group("  Pad  ", 480, 1080, 15);
    resource(g, "Bed");
    ClsGroup grp;
    ASSERT_EQ(grp.SaveTemplate(g).outcome, Written);
    const QByteArray written = ReadTestFile(ClsGroup::TemplateFile());
    EXPECT_TRUE(written.startsWith("[Pad]\n")) << written.constData();
    WriteTestFile(ClsGroup::TemplateFile(), written + "[ Ward  ]\nDayStart=600\n");
    ClsIni ini;
    ini.setIniFile(ClsGroup::TemplateFile());
    EXPECT_EQ(ini.GetSectionNames(), (QStringList{"Pad", "Ward"}));
    const std::pair<const char*, const char*> loads[] = {
        {"Pad", "Pad [%1] 480 Bed"}, {"  Pad  ", "Pad [%1] 480 Bed"}, {"Ward", "Ward [%1] 600 "}};
    for (const auto& [name, made] : loads) {
        ASSERT_EQ(grp.LoadTemplate(name).outcome, Made) << name;
        const QStringList resources = column(
            QString("select ResourceName from tblResources where GroupId = %1").arg(grp.GroupId()));
        EXPECT_EQ(grp.GroupName() + QString(" %1 ").arg(grp.DayStart()) + resources.join(','),
                  QString(made).arg(grp.GroupId()))
            << name;
    }
}

// Each group's name is its booking's start, so counted lists the starts of bookings that lay at
// least partly within the old day but wholly outside the new one. First case, new day 540 to 960:
// 450-510, 1005-1035, 480-540 and 960-1020 are counted, the last two showing that touching a bound
// is outside. 510-570 and 945-990 still show, and 400-460 and 1030-1100 were already hidden. A day
// of 0 to 0 counts nothing.
TEST_F(ClsGroupTest, ANarrowerDayCountsTheBookingsTheChartWouldNoLongerShow) {
    struct Case {
        int16_t oldStart, oldEnd, newStart, newEnd;
        const char* counted;  // the starts of the bookings counted
    } cases[] = {
        {480, 1020, 540, 960, "450 1005 480 960"},  // 08:00-17:00 to 09:00-16:00
        {480, 1020, 480, 1020, ""},                 // the same day hides nothing
        {480, 1020, 420, 1080, ""},                 // a wider day neither
        {540, 960, 480, 1020, ""},                  // the already hidden are not counted again
        {480, 1020, 0, 0, ""},                      // a whole day shows everything
    };
    // Each in a group of its own, whose count says whether it is counted. Inside both;
    // straddling the old start; straddling the old end and ending past it; straddling the new
    // start (still shown); straddling the new end (still shown); before the new start; after
    // the new end; outside both (already hidden).
    const std::pair<int16_t, int16_t> spans[] = {{600, 660},  {450, 510}, {1005, 1035},
                                                 {510, 570},  {945, 990}, {480, 540},
                                                 {960, 1020}, {400, 460}, {1030, 1100}};
    // One group per span, each with its own resource and task, and each booking without a
    // customer.
    QList<int32_t> groups;
    for (const auto& [start, end] : spans) {
        const int32_t g = groups.emplace_back(group(QString::number(start)));
        ClsBooking b;
        b.setResourceId(resource(g, "R"));
        b.setTaskId(task(g, "X"));
        b.setBookingDate(46000);
        b.setBookingStart(start);
        b.setBookingEnd(end);
        ASSERT_NE(b.Save(), 0) << start;
    }
    for (const Case& c : cases) {
        QStringList counted;
        for (int32_t g : groups) {
            ClsGroup stored;
            ASSERT_EQ(stored.Load(g), Loaded::Row);
            // The stored row is set to the old day and saved first. The edited object then loads
            // that row and changes only its buffer, so BookingsLeftOutside compares an unsaved new
            // day with the old day as saved.
            stored.setDayStart(c.oldStart);
            stored.setDayEnd(c.oldEnd);
            ASSERT_NE(stored.Save(), 0);
            ClsGroup edited;
            ASSERT_EQ(edited.Load(g), Loaded::Row);
            edited.setDayStart(c.newStart);
            edited.setDayEnd(c.newEnd);
            if (edited.BookingsLeftOutside() == 1) counted << stored.GroupName();
        }
        EXPECT_EQ(counted.join(' '), c.counted) << c.newStart << "-" << c.newEnd;
    }
    // Bookings that cannot be counted are not "none": the editor then saves nothing.
    ClsGroup edited;
    ASSERT_EQ(edited.Load(groups[0]), Loaded::Row);
    edited.setDayStart(900);
    dao().setBusyWaitMs(200);
    HeldDatabase held(folder, dbPath());
    EXPECT_EQ(edited.BookingsLeftOutside(), std::nullopt);
    held.release();
    dao().setBusyWaitMs(ClsDAO::kBusyWaitMs);
}
