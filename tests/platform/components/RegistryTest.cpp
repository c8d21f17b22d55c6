/*
 * Checks ClassId's text form and Registry, a store of keys and named values kept in an INI-style
 * file. Each test makes a TempProgramFolder before any Registry, because a Registry given no path
 * uses Registry.ini in that folder. Keys and value names match without case, and parents exist
 * with their children. A damaged file yields what can be understood. A write that cannot be made,
 * or need not be made, leaves the file as it was. Two processes writing at once keep both sets of
 * values.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ClassId.h"
#include "Registry.h"
#include "TestSupport.h"

TEST(ClassId, ReadsAndWritesTheBracedTextForm) {
    bool ok = false;
    const plat::ClassId id =
        plat::ClassId::FromString("{6d0c1a43-73b2-4e1f-a8c5-2f9b41d7e360}", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(id.data1, 0x6D0C1A43u);
    EXPECT_EQ(id.data4[0], 0xA8);
    EXPECT_EQ(id.data4[7], 0x60);
    EXPECT_EQ(id.ToString(), "{6D0C1A43-73B2-4E1F-A8C5-2F9B41D7E360}");
    EXPECT_EQ(plat::ClassId::FromString(id.ToString()), id);
    EXPECT_EQ(plat::ClassId::FromString("6D0C1A43-73B2-4E1F-A8C5-2F9B41D7E360"), id);
}

TEST(ClassId, MalformedTextGivesTheNullId) {
    for (const char* bad : {"", "{}", "{6D0C1A43-73B2-4E1F-A8C5-2F9B41D7E36}",
                            "{6D0C1A43-73B2-4E1F-A8C5-2F9B41D7E360",
                            "{6D0C1A43_73B2-4E1F-A8C5-"
                            "2F9B41D7E360}",
                            "{G D0C1A4-73B2-4E1F-A8C5-2F9B41D7E360}"}) {
        // ok starts true so each case proves FromString sets it to false, besides returning the
        // null id.
        bool ok = true;
        EXPECT_TRUE(plat::ClassId::FromString(bad, &ok).IsNull()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Registry, LivesInTheProgramFolderAndMatchesKeysAndNamesWithoutCase) {
    TempProgramFolder folder;
    plat::Registry r;
    EXPECT_EQ(r.file(), folder.file("Registry.ini"));
    ASSERT_TRUE(r.SetValue("CLSID\\{ABC}\\InprocServer32", "", "/lib/a.so"));
    // Path and name differ from the first write only in case, so both writes reach the same entry.
    // ValueNames later shows the name keeps its first spelling, ThreadingModel, while the value is
    // the last written, Both.
    ASSERT_TRUE(r.SetValue("clsid\\{abc}\\inprocserver32", "ThreadingModel", "Apartment"));
    ASSERT_TRUE(r.SetValue("CLSID\\{ABC}\\InprocServer32", "threadingmodel", "Both"));
    plat::Registry again;  // a second reader sees the file
    EXPECT_EQ(again.Value("Clsid\\{Abc}\\InprocServer32"), "/lib/a.so");
    EXPECT_EQ(again.Value("CLSID\\{ABC}\\InprocServer32", "ThreadingModel"), "Both");
    // The default value has the empty name.
    EXPECT_EQ(again.ValueNames("CLSID\\{ABC}\\InprocServer32"),
              QStringList({"", "ThreadingModel"}));
    EXPECT_TRUE(again.HasKey("CLSID\\{ABC}"));  // parents come with their children
    EXPECT_EQ(again.SubKeys("CLSID"), QStringList{"{ABC}"});
    bool found = true;
    // found starts true so the test sees Value clear it, and a missing value reads as the empty
    // string.
    EXPECT_EQ(again.Value("CLSID\\{ABC}", "Missing", &found), "");
    EXPECT_FALSE(found);
}

TEST(Registry, DeletingAKeyTakesItsSubkeysButNotItsNeighbours) {
    TempProgramFolder folder;
    plat::Registry r;
    r.SetValue("A\\B\\C", "x", "1");
    r.SetValue("A\\B", "y", "2");
    // A\BB shares the text A\B but is a neighbour, not a subkey, so deletion must match whole path
    // segments.
    r.SetValue("A\\BB", "z", "3");
    r.CreateKey("A\\D");
    ASSERT_TRUE(r.DeleteKey("a\\b"));
    EXPECT_FALSE(r.HasKey("A\\B"));
    EXPECT_FALSE(r.HasKey("A\\B\\C"));
    EXPECT_EQ(r.Value("A\\BB", "z"), "3");
    EXPECT_EQ(r.SubKeys("A"), QStringList({"BB", "D"}));
    // Deleting a key that is not there counts as success, and DeleteValue matches the value name
    // without case too.
    EXPECT_TRUE(r.DeleteKey("A\\Nowhere"));
    ASSERT_TRUE(r.DeleteValue("A\\BB", "Z"));
    EXPECT_TRUE(r.ValueNames("A\\BB").isEmpty());
}

TEST(Registry, ValuesStayOnOneLineAndADamagedFileReadsAsWhatCanBeUnderstood) {
    TempProgramFolder folder;
    plat::Registry r;
    // The line break is stored as a blank and the equals sign is dropped from the name, so each
    // value stays one name=value line.
    r.SetValue("K", "text", "two\nlines");
    r.SetValue("K", "n=ame", "v");
    EXPECT_EQ(r.Value("K", "text"), "two lines");
    EXPECT_EQ(r.Value("K", "name"), "v");

    // The file is rewritten under the live Registry r, whose next calls see the new text.
    QFile hand(folder.file("Registry.ini"));
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    // Of this text only @=default under [Good\Key] is kept, with @ naming the default value. The
    // line before any section, the empty section, the line without an equals sign, the empty name
    // and the unclosed bracket are all passed over.
    hand.write(
        "orphan=1\r\n[]\r\nlost=2\r\n[Good\\Key]\r\n@=default\r\nno equals sign\r\n"
        "=nameless\r\n[Half\r\n");
    hand.close();
    EXPECT_EQ(r.Value("Good\\Key"), "default");
    EXPECT_EQ(r.ValueNames("Good\\Key"), QStringList{""});
    EXPECT_EQ(r.SubKeys(""), QStringList{"Good"});
    // A later write keeps what was understood.
    EXPECT_TRUE(r.SetValue("Good\\Key", "more", "1"));
    EXPECT_EQ(r.Value("Good\\Key"), "default");
}

TEST(Registry, AFileThatCannotBeWrittenChangesNothingAndSaysSo) {
    TempProgramFolder folder;
    // The folder does not exist, so the write fails and the key is not kept in memory either.
    plat::Registry r(folder.file("missing-folder/Registry.ini"));
    EXPECT_FALSE(r.SetValue("K", "v", "1"));
    EXPECT_FALSE(r.HasKey("K"));
}

// A value or key already there is not written again, so a file that takes no write (here
// no room for a new copy of it) takes it as done; a value that differs is written.
TEST(Registry, WhatIsStoredAlreadyIsNotWrittenAgain) {
    TempProgramFolder folder;
    plat::Registry r;
    ASSERT_TRUE(r.SetValue("CLSID\\{ABC}", "", "Tintora Control"));
    ASSERT_TRUE(r.CreateKey("CLSID\\{ABC}\\Control"));
    const QByteArray before = ReadTestFile(r.file());
    const FileSizeLimit limit(1);
    // Each call below must succeed without writing, except the last, whose value differs and so
    // fails.
    EXPECT_TRUE(r.SetValue("clsid\\{abc}", "", "Tintora Control"));
    EXPECT_TRUE(r.CreateKey("CLSID\\{ABC}\\Control"));
    EXPECT_TRUE(r.DeleteKey("CLSID\\{ABC}\\Insertable"));
    EXPECT_FALSE(r.SetValue("CLSID\\{ABC}", "", "Another Control"));
    EXPECT_EQ(ReadTestFile(r.file()), before);
}

// Child process body: 50 values named 0 to 49 under ChildA or ChildB, chosen by its first
// argument.
ROSTIMA_CHILD(registryWriter) {
    plat::Registry r;
    for (int i = 0; i < 50; ++i) r.SetValue("Child" + args.value(0), QString::number(i), "x");
    return 0;
}

// Both children write at the same time. Each key ending with all 50 names shows that neither write
// replaced the file with a copy lacking the other's values.
TEST(Registry, WritersInTwoProcessesNeverLoseEachOthersValues) {
    TempProgramFolder folder;
    ChildProcess a(folder, "registryWriter", {"A"});
    ChildProcess b(folder, "registryWriter", {"B"});
    EXPECT_EQ(a.finish(), 0);
    EXPECT_EQ(b.finish(), 0);
    plat::Registry r;
    EXPECT_EQ(r.ValueNames("ChildA").size(), 50);
    EXPECT_EQ(r.ValueNames("ChildB").size(), 50);
}
