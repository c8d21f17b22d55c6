/*
 * Tests ClsIni, the settings-file reader and writer, through its public calls inside a temporary
 * program folder whose log each test reads back. A bare name gets ".ini" and lands in that folder,
 * while a full path is used as given. Reads fall back to the caller's default and log a missing or
 * unreadable file. Writes return a result whose fault and reason the tests check, and each failure
 * is also passed to the callback set with setOnFailure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "ClsIni.h"
#include "TestSupport.h"

// "RostimaShr" has no point, so it gets ".ini". "/opt/app.d/settings" has a point only in a folder
// name, yet it is still kept as it stands.
TEST(ClsIni, FileNameGetsIniOnlyWhenItHasNoPointAtAll) {
    ClsIni ini;
    ini.setIniFile("RostimaShr");
    EXPECT_EQ(ini.IniFile(), "RostimaShr.ini");
    ini.setIniFile("/opt/app/Groups.ini");
    EXPECT_EQ(ini.IniFile(), "/opt/app/Groups.ini");
    ini.setIniFile("/opt/app.d/settings");
    EXPECT_EQ(ini.IniFile(), "/opt/app.d/settings");
}

// With no setIniFile call there is no file: the write is dropped, a read gives the default as text
// ("7"), every list is empty and nothing is logged.
TEST(ClsIni, WithoutAFileReadsGiveTheDefaultAndWritesDoNothing) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.WriteValue("Options", "Zoom", 100);
    EXPECT_EQ(ini.GetValue("Options", "Zoom", 7), "7");
    EXPECT_EQ(ini.GetSectionNames(), QStringList());
    EXPECT_EQ(ini.GetSection("Options"), QStringList());
    EXPECT_EQ(ini.GetSectionValues("Options"), (QList<std::pair<QString, QString>>()));
    EXPECT_EQ(folder.logText(), "");
}

// Section and key are matched without regard to letter case, so "config"/"lastdate" finds
// "Config"/"LastDate". GetNumber gives its default, 12, when the stored text is not a number.
TEST(ClsIni, ValuesRoundTripAndNumbersReadWithTheirDefault) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.setIniFile("RostimaShr");
    ini.WriteValue("Config", "LastDate", 45349);
    ini.WriteValue("Config", "Name", "O'Brien ~ Co");
    EXPECT_EQ(ini.GetValue("config", "lastdate", 0), "45349");
    EXPECT_EQ(ini.GetValue("Config", "Name", ""), "O'Brien ~ Co");
    EXPECT_EQ(ini.GetValue("Config", "Missing", 0), "0");
    EXPECT_EQ(ini.GetNumber("Config", "LastDate", 0), 45349);
    EXPECT_EQ(ini.GetNumber("Config", "Name", 12), 12);
    EXPECT_TRUE(QFile::exists(folder.file("RostimaShr.ini")));
}

TEST(ClsIni, ValuesInQuotesReadBackAsWrittenAndOlderFilesReadAsBefore) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.setIniFile("q.ini");
    // Each value is written and read back at once, so a value with quotes at either end, an
    // unbalanced quote, blanks around quotes, or nothing at all must come back unchanged.
    const QString values[] = {"\"Quoted\"", "'single'", "\"lone", "lone'",       "'\"x\"'",
                              "\"a'",       "",         "plain",  " \"padded\" "};
    for (const QString& v : values) {
        ini.WriteValue("S", "K", v);
        EXPECT_EQ(ini.GetValue("S", "K", "<none>"), v) << qPrintable(v);
    }
    // A value quoted in a file written by hand reads without its quotes, so only values written
    // through ClsIni keep theirs.
    WriteTestFile(folder.file("old.ini"), "[S]\nD=\"Quoted\"\nE='single'\n");
    ini.setIniFile("old.ini");
    EXPECT_EQ(ini.GetValue("S", "D", ""), "Quoted");
    EXPECT_EQ(ini.GetValue("S", "E", ""), "single");
}

// A file that refuses every write (read-only, or a full disk) logs the first failure of a
// spell, with its arguments and why, not one line each; each failure goes to the program's
// call all the same, and a write that succeeds ends the spell.
TEST(ClsIni, AFailedWriteIsLoggedOnceASpellWithItsArgumentsAndWhyAndHandedOnEachTime) {
    TempProgramFolder folder;
    ClsIni ini;
    QStringList handed;
    // The callback collects each failure's reason, so the number of calls can be set against the
    // single log line.
    ini.setOnFailure([&](const ClsIni::Written& why) { handed << why.Reason(); });
    const QString file = folder.file("missing/x.ini");
    ini.setIniFile(file);
    // The folder "missing" does not exist, so this write fails with NoFolder and starts a spell.
    // The WriteSection failure after it is handed on but not logged again.
    EXPECT_EQ(ini.WriteValue("Options", "Zoom", 100).Why(), plat::WholeFile::Fault::NoFolder);
    EXPECT_TRUE(ini.WriteSection("Options", {{"Zoom", "100"}}).Failed());
    EXPECT_EQ(handed, QStringList(2, "its folder does not exist"));
    EXPECT_EQ(folder.logText().count("ERROR: ClsIni."), 1);
    EXPECT_TRUE(
        folder.logText().contains("ERROR: ClsIni.WriteValue(\"Options\", \"Zoom\", "
                                  "\"100\"): " +
                                  file + " cannot be written: its folder does not exist"));
    // Making the folder lets the next write succeed, which ends the spell. Removing it again makes
    // the next failure a new spell, logged under WriteSection.
    ASSERT_TRUE(QDir().mkdir(folder.file("missing")));
    EXPECT_FALSE(ini.WriteValue("Options", "Zoom", 100).Failed());
    ASSERT_TRUE(QDir(folder.file("missing")).removeRecursively());
    EXPECT_TRUE(ini.WriteSection("Options", {{"Zoom", "100"}}).Failed());
    EXPECT_TRUE(folder.logText().contains("ERROR: ClsIni.WriteSection(\"Options\"): " + file));
}

// A name in brackets is given as a read of the file matches it, without blanks around it.
TEST(ClsIni, SectionNamesAreTheBracketLinesAsTheyStandAndAreLogged) {
    TempProgramFolder folder;
    // " [Two]" begins with a blank and is no section line. "[Three]" counts despite its carriage
    // return, and "[  Four ]" gives "Four".
    WriteTestFile(folder.file("names.ini"), "[One]\na=1\n [Two]\n[Three]\r\n[  Four ]\n");
    ClsIni ini;
    ini.setIniFile("names.ini");
    EXPECT_EQ(ini.GetSectionNames(), (QStringList{"One", "Three", "Four"}));
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(" One\n"));
    EXPECT_TRUE(log.contains(" Three\n"));
    EXPECT_TRUE(log.contains(" Four\n"));
    EXPECT_FALSE(log.contains("Two"));
}

TEST(ClsIni, SectionKeysSkipCommentsAndLinesWithoutEqualsAndStopAtTheNextSection) {
    TempProgramFolder folder;
    WriteTestFile(
        folder.file("g.ini"),
        "[Other]\nX=1\n[Zoom]\n; comment=1\nZoom = 100\nno equals here\n=5\n[Next]\nY=2\n");
    ClsIni ini;
    ini.setIniFile(folder.file("g.ini"));  // a full path is used as it is
    // "; comment=1" and "no equals here" are skipped. "Zoom = 100" gives its key with the trailing
    // blank kept, "=5" gives an empty key, and the listing stops at "[Next]".
    EXPECT_EQ(ini.GetSection("Zoom"), (QStringList{"Zoom ", ""}));
    EXPECT_EQ(ini.GetSection("zoom"), QStringList());  // letter case of the section counts
}

TEST(ClsIni, ListingAMissingFileLogsAndGivesNothing) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.setIniFile("absent.ini");
    // A missing file gives an empty list that is still present, not nullopt, and is logged as
    // Error 53.
    EXPECT_EQ(ini.GetSection("A"), QStringList());
    EXPECT_EQ(ini.GetSectionNames(), QStringList());
    EXPECT_TRUE(folder.logText().contains("ClsIni.GetSection: Error 53 on line 3 ("));
    EXPECT_TRUE(folder.logText().contains("ClsIni.GetSectionNames: Error 53 on line 2 ("));
}

// A file of another user's that may be written but not read: none of its lists is read.
ROSTIMA_CHILD(ini_lists_unread) {
    // Gives 99 when file permissions are not enforced for this process, and the parent counts 99
    // as a failure.
    if (!ObeyFilePermissions()) return 99;
    ClsIni ini;
    ini.setIniFile(args[0]);
    // Each list that came back with a value adds its own bit (1, 2, 4), so 0 means all three were
    // nullopt and any other result tells which were read.
    return (ini.GetSection("A") ? 1 : 0) + (ini.GetSectionNames() ? 2 : 0) +
           (ini.GetSectionValues("A") ? 4 : 0);
}

// A folder where the file should be: its templates are there, only not readable.
TEST(ClsIni, AFileThatIsThereButCannotBeReadIsNoneAndNotLoggedAsMissing) {
    TempProgramFolder folder;
    // A folder named folder.ini is there but cannot be read as a file, so every list is nullopt
    // and the log shows Error 75, not Error 53.
    ASSERT_TRUE(QDir().mkdir(folder.file("folder.ini")));
    ClsIni ini;
    ini.setIniFile("folder.ini");
    EXPECT_EQ(ini.GetSection("A"), std::nullopt);
    EXPECT_EQ(ini.GetSectionNames(), std::nullopt);
    EXPECT_EQ(ini.GetSectionValues("A"), std::nullopt);
    EXPECT_TRUE(folder.logText().contains("ClsIni.GetSection: Error 75 on line 3 ("));
    EXPECT_TRUE(folder.logText().contains("ClsIni.GetSectionNames: Error 75 on line 2 ("));
    EXPECT_TRUE(folder.logText().contains("ClsIni.GetSectionValues: Error 75 on line 1 ("));
    EXPECT_FALSE(folder.logText().contains("Error 53"));

    WriteTestFile(folder.file("w.ini"), "[A]\nK=1\n");
    // Mode 0200 lets the owner write the file but not read it. The check runs in a child process
    // that obeys permissions.
    ASSERT_EQ(chmod(qPrintable(folder.file("w.ini")), 0200), 0);
    EXPECT_EQ(ChildProcess(folder, "ini_lists_unread", {folder.file("w.ini")}).finish(), 0);
}

TEST(ClsIni, ASectionsValuesReadAsEachValueReadsAlone) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.setIniFile("long.ini");
    const QString longer(300, u'x');
    ini.WriteValue("S", "Long", longer);
    ini.WriteValue("S", "Quoted", "\"q\"");
    // GetSectionValues finds "S" from "s", unlike GetSection, where letter case counts.
    const auto values = ini.GetSectionValues("s");
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(*values, (QList<std::pair<QString, QString>>{{"Long", ini.GetValue("S", "Long", "")},
                                                           {"Quoted", "\"q\""}}));
    // The 300-character value comes back cut to kLongestValue, both in the section's list and from
    // GetValue.
    EXPECT_EQ(values->front().second.size(), ClsIni::kLongestValue);
}

TEST(ClsIni, AFileThatCannotBeReadIsNamedWithWhyOnceInTheLogAndAMissingOneIsNot) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.setIniFile("absent.ini");
    // A missing file is no read failure and logs nothing. A folder in its place gives the text
    // meant for the user and exactly one log line.
    EXPECT_EQ(ini.ReadFailure(), std::nullopt);
    EXPECT_EQ(folder.logText(), "");
    ASSERT_TRUE(QDir().mkdir(folder.file("RostimaShr.ini")));
    ini.setIniFile("RostimaShr");
    EXPECT_EQ(ini.ReadFailure(), "The settings file " + folder.file("RostimaShr.ini") +
                                     " cannot be read: it is a folder, not a file.");
    EXPECT_EQ(folder.logText().count("ClsIni.ReadFailure: Error 75 on line 1 (The file cannot "
                                     "be read: " +
                                     folder.file("RostimaShr.ini") + ": it is a folder"),
              1);
}

// A value already stored is not written again, so a file that takes no write (here no
// room for a new copy of it) takes it without a failure and stays the same file; a value
// that differs, or a key not there yet (even with an empty value), is written.
TEST(ClsIni, AValueAlreadyStoredIsNotWrittenAgain) {
    TempProgramFolder folder;
    ClsIni ini;
    ini.setIniFile(folder.file("a.ini"));
    ASSERT_FALSE(ini.WriteValue("Config", "DbName", "/x/Rostima.mdb").Failed());
    ASSERT_FALSE(ini.WriteValue("Config", "Empty", "").Failed());
    // Each case writes under a one-byte file size limit, so any real write fails. Failed() must
    // therefore equal "written", and the file must stay byte for byte as it was either way.
    const struct {
        const char* name;
        const char* section;
        const char* key;
        QString value;
        bool written;
    } cases[] = {
        {"the same value", "Config", "DbName", "/x/Rostima.mdb", false},
        {"the same empty value", "Config", "Empty", "", false},
        {"the same value, the key in another case", "config", "DBNAME", "/x/Rostima.mdb", false},
        {"another value", "Config", "DbName", "/y/Rostima.mdb", true},
        {"an empty value of a key not there", "Config", "New", "", true},
        {"the value under another section", "Other", "DbName", "/x/Rostima.mdb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = ReadTestFile(folder.file("a.ini"));
        const FileSizeLimit limit(1);
        EXPECT_EQ(ini.WriteValue(c.section, c.key, c.value).Failed(), c.written);
        EXPECT_EQ(ReadTestFile(folder.file("a.ini")), before);
    }
}
