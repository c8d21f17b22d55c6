/*
 * Loads the built picker library into a temporary program folder and checks it against the
 * registry file there. Registering writes its classes, type library and both categories, and
 * unregistering takes the classes away. Factories come only for its own class ids, and the library
 * may be unloaded only while none of its objects lives. A host creates the control by class id or
 * program id, gets its click event and sees its property pages. The fixture loads the library in
 * SetUp and frees unused libraries in TearDown, and call() runs a named export. Child processes
 * and the RosRegSvr tool check that a copied folder uses its own library and that a registry the
 * tool cannot write is left unchanged.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QTest>

#include "AppInfo.h"
#include "ClassRegistry.h"
#include "ComponentCategories.h"
#include "ObjectCreator.h"
#include "OleControl.h"
#include "PaletteGeometry.h"
#include "PickerTestSupport.h"
#include "PropertyFrame.h"
#include "PropertyPage.h"
#include "Registry.h"
#include "TestSupport.h"

// These tests load the built libTintora.so, as the main program does, into a temporary
// program folder whose registry the library writes.
namespace {

using plat::ClassId;
namespace disp = tintora::disp;

// The class ids are parsed once from the library's own constants and shared by every test.
const ClassId kControl = ClassId::FromString(tintora::kClsidCtrl);
const ClassId kGeneral = ClassId::FromString(tintora::kClsidPropPage);
const ClassId kAbout = ClassId::FromString(tintora::kClsidAboutPage);
// The language under which category descriptions are read.
const uint32_t kUsEnglish = 1033;

// Made absolute because the registered library path is compared with it.
QString libraryFile() { return QFileInfo(TINTORA_LIBRARY).absoluteFilePath(); }

class TintoraRegistration : public ::testing::Test {
protected:
    // A test stops here when the library cannot load, with the loader's message.
    void SetUp() override { ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString()); }
    // Frees the libraries that no longer have objects, so no test leaves the library held for the
    // next one.
    void TearDown() override { plat::ObjectCreator::FreeUnusedLibraries(); }
    plat::HResult call(const char* name) {
        auto fn = reinterpret_cast<plat::DllServerFn>(lib.resolve(name));
        // A missing export gives kFail, so the assertions fail instead of calling through a null
        // pointer.
        return fn ? fn() : plat::kFail;
    }

    // Declared first, so the temporary folder exists before the library and both registry views
    // are made, and is removed after them.
    TempProgramFolder folder;
    QLibrary lib{libraryFile()};
    plat::ClassRegistry classes;
    plat::ComponentCategories categories;
};

using TintoraCreation = TintoraRegistration;

}  // namespace

TEST_F(TintoraRegistration, RegisteringWritesTheClassesTypeLibraryAndBothCategories) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    EXPECT_TRUE(QFileInfo::exists(folder.file("Registry.ini")));
    EXPECT_EQ(classes.LibraryOf(kControl), libraryFile());
    EXPECT_EQ(classes.NameOf(kControl), "Tintora Control");
    EXPECT_EQ(classes.ClassOfProgId("Tintora.TintoraCtrl.1"), kControl);
    // The misc status must come back as exactly the bits the library registers.
    EXPECT_EQ(classes.MiscStatusOf(kControl), 0x20591u);
    EXPECT_EQ(classes.NameOf(kGeneral), "Tintora Property Page");
    EXPECT_EQ(classes.ClassOfProgId("Tintora.TintoraPropPage.1"), kGeneral);
    EXPECT_EQ(classes.NameOf(kAbout), "About Tintora");
    EXPECT_EQ(classes.ClassOfProgId("Tintora.CAboutPropPage"), kAbout);
    EXPECT_TRUE(classes.IsTypeLibRegistered(ClassId::FromString(tintora::kLibId), "1.0"));
    EXPECT_EQ(classes.registry().Value(QString("Interface\\") + tintora::kIidEvents, "HelpString"),
              "Event interface for Tintora Control");
    EXPECT_EQ(categories.Description(plat::kCatidSafeForInitializing, kUsEnglish),
              "Controls safely initializable from persistent data!");
    EXPECT_EQ(categories.Description(plat::kCatidSafeForScripting, kUsEnglish),
              "Controls safely scriptable!");
    EXPECT_TRUE(categories.Implements(kControl, plat::kCatidSafeForInitializing));
    EXPECT_TRUE(categories.Implements(kControl, plat::kCatidSafeForScripting));
    // The control is the only class in the scripting category.
    EXPECT_EQ(categories.ClassesOf(plat::kCatidSafeForScripting), QList<ClassId>{kControl});
    // Registering again changes nothing.
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    // A second registration adds no duplicate category link: there are still two.
    EXPECT_EQ(categories.CategoriesOf(kControl).size(), 2);
}

TEST_F(TintoraRegistration, UnregisteringRemovesTheClassesButLeavesTheCategories) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    ASSERT_EQ(call("DllUnregisterServer"), plat::kOk);
    for (const ClassId& id : {kControl, kGeneral, kAbout})
        EXPECT_FALSE(classes.IsClassRegistered(id)) << qPrintable(id.ToString());
    // The program id no longer leads to any class, so the id read is null.
    EXPECT_TRUE(classes.ClassOfProgId("Tintora.TintoraCtrl.1").IsNull());
    EXPECT_FALSE(classes.IsTypeLibRegistered(ClassId::FromString(tintora::kLibId), "1.0"));
    // The class's links to the categories go, but the categories and their descriptions stay.
    EXPECT_TRUE(categories.CategoriesOf(kControl).isEmpty());
    EXPECT_TRUE(categories.ClassesOf(plat::kCatidSafeForInitializing).isEmpty());
    EXPECT_TRUE(categories.IsCategoryRegistered(plat::kCatidSafeForScripting));
    EXPECT_EQ(categories.Description(plat::kCatidSafeForScripting, kUsEnglish),
              "Controls safely scriptable!");
    // Once unregistered, the control can no longer be created.
    EXPECT_EQ(plat::ObjectCreator::CreateControl(kControl, nullptr), nullptr);
}

TEST_F(TintoraRegistration, AnUnwritableRegistryFailsAtTheTypeLibraryStep) {
    // A folder named like the registry file makes every write of the registry fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Registry.ini"));  // a folder where the file goes
    EXPECT_EQ(call("DllRegisterServer"), plat::kSelfRegTypeLib);
}

TEST_F(TintoraRegistration, AnUnknownClassIdIsRefused) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    auto get = reinterpret_cast<plat::DllGetClassObjectFn>(lib.resolve("DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    const ClassId unknown = ClassId::FromString("{00000000-1111-2222-3333-444444444444}");
    // The factory is preset to a non-null pointer, so the test sees the refusal clear it.
    plat::ClassFactory* factory = reinterpret_cast<plat::ClassFactory*>(1);
    EXPECT_EQ(get(&unknown, &factory), plat::kClassNotAvailable);
    EXPECT_EQ(factory, nullptr);
    // A null class id is refused as not available, and a null out pointer as kFail.
    EXPECT_EQ(get(nullptr, &factory), plat::kClassNotAvailable);
    EXPECT_EQ(get(&kControl, nullptr), plat::kFail);
    EXPECT_EQ(get(&kGeneral, &factory), plat::kOk);
    ASSERT_NE(factory, nullptr);
    // The general page's factory is registered and makes property pages.
    EXPECT_EQ(factory->Kind(), plat::ObjectKind::PropertyPage);

    QString error;
    EXPECT_EQ(plat::ObjectCreator::CreateControl(unknown, nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains("not registered")) << qPrintable(error);
    // A registered class of another kind is no control.
    EXPECT_EQ(plat::ObjectCreator::CreateControl(kGeneral, nullptr, &error), nullptr);
}

// FreeUnusedLibraries gives how many libraries it freed: 0 while the control lives, 1 after.
TEST_F(TintoraRegistration, TheLibraryMayGoOnlyWhenNoObjectOfItLives) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    EXPECT_EQ(call("DllCanUnloadNow"), plat::kOk);
    auto* dialog = new QDialog;
    // The control is created inside the dialog, and deleting the dialog takes it away.
    plat::OleControl* control = plat::ObjectCreator::CreateControl(kControl, dialog);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(call("DllCanUnloadNow"), plat::kFalse);
    EXPECT_EQ(plat::ObjectCreator::FreeUnusedLibraries(), 0);
    EXPECT_TRUE(plat::ObjectCreator::IsLoaded(libraryFile()));
    delete dialog;
    EXPECT_EQ(call("DllCanUnloadNow"), plat::kOk);
    EXPECT_EQ(plat::ObjectCreator::FreeUnusedLibraries(), 1);
    EXPECT_FALSE(plat::ObjectCreator::IsLoaded(libraryFile()));
}

TEST_F(TintoraCreation, AHostCreatesTheControlByClassIdAndReceivesColorClick) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    QDialog dialog;
    QString error;
    plat::OleControl* picker = plat::ObjectCreator::CreateControl(kControl, &dialog, &error);
    ASSERT_NE(picker, nullptr) << qPrintable(error);
    // A new control is 28 by 28.
    EXPECT_EQ(picker->size(), QSize(28, 28));
    EXPECT_EQ(picker->Dispatch().InterfaceName(), "_DTintora");
    EXPECT_EQ(picker->Events().IdOfName("ColorClick"), tintora::event::ColorClick);
    const plat::DispMember* event = picker->Events().Find("ColorClick");
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(event->params.size(), 2);
    EXPECT_EQ(event->params[0].name, "clrColor");
    EXPECT_EQ(event->params[0].type, plat::VarType::Color);
    EXPECT_EQ(event->params[1].name, "nItem");
    EXPECT_EQ(event->params[1].type, plat::VarType::Short);

    ClickLog log;
    picker->Advise(&log);
    // The colour is set before the palette is shown; ShowColor then opens exactly one palette
    // window, a child of the dialog.
    ASSERT_TRUE(picker->PutProperty(disp::Color, QVariant::fromValue(0x8000000Fu)));
    ASSERT_TRUE(picker->CallMethod(disp::ShowColor));
    const std::vector<QWidget*> palettes = PaletteWindows();
    ASSERT_EQ(palettes.size(), 1u);
    QWidget* palette = palettes.front();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->parentWidget(), &dialog);

    // The click lands on the centre of cell 14, as PaletteGeometry lays the cells out.
    QTest::mouseClick(palette->windowHandle(), Qt::LeftButton, {},
                      PaletteGeometry::CellRect(14).center());
    // One click gives one ColorClick with the colour and the cell's index. The palette closes and
    // the Color property takes the clicked colour.
    ASSERT_EQ(log.clicks.size(), 1u);
    EXPECT_EQ(log.clicks[0].colour, 0x0080FFu);  // the third orange
    EXPECT_EQ(log.clicks[0].item, 14);
    EXPECT_FALSE(palette->isVisible());
    QVariant colour;
    ASSERT_TRUE(picker->GetProperty(disp::Color, colour));
    EXPECT_EQ(colour.toUInt(), 0x0080FFu);
    // Unadvised before the log goes out of scope.
    picker->Unadvise(&log);
}

TEST_F(TintoraCreation, TheControlsPropertyPagesComeFromItsLibraryAndThisLayer) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    QDialog dialog;
    plat::OleControl* picker = plat::ObjectCreator::CreateControl(kControl, &dialog);
    ASSERT_NE(picker, nullptr);
    plat::PropertyFrame frame;
    frame.AddPagesOf(picker);
    // Three pages in this order.
    ASSERT_EQ(frame.PageCount(), 3);
    EXPECT_EQ(frame.Page(0)->Caption(), "General");
    EXPECT_EQ(frame.Page(1)->Caption(), "Colors");
    EXPECT_EQ(frame.Page(2)->Caption(), "About");
}

// A fresh host process: it knows only the program id and the registry.
ROSTIMA_CHILD(createPicker) {
    // Runs in a separate process started by ChildProcess. It reports, through ChildSay, either the
    // dispatch interface of the control it made or the error.
    QDialog dialog;
    QString error;
    const ClassId id = plat::ClassRegistry().ClassOfProgId("Tintora.TintoraCtrl.1");
    plat::OleControl* picker = plat::ObjectCreator::CreateControl(id, &dialog, &error);
    ChildSay(picker ? "created " + picker->Dispatch().InterfaceName() : "failed " + error);
    return 0;
}

TEST_F(TintoraCreation, AnotherProcessCreatesTheControlFromItsProgramIdAlone) {
    ASSERT_EQ(call("DllRegisterServer"), plat::kOk);
    // The child runs over the same folder, and its first line is its report.
    ChildProcess child(folder, "createPicker");
    EXPECT_EQ(child.readLine(), "created _DTintora");
    EXPECT_EQ(child.finish(), 0);
}

// Creates the control as the program of its folder would and says whose library serves it.
ROSTIMA_CHILD(pickerLibrary) {
    QDialog dialog;
    const ClassId id = plat::ClassRegistry().ClassOfProgId("Tintora.TintoraCtrl.1");
    plat::OleControl* picker = plat::ObjectCreator::CreateControl(id, &dialog);
    // True only when the library loaded is the one in the process's own program folder.
    const bool own = plat::ObjectCreator::IsLoaded(plat::AppPath() + "/libTintora.so");
    ChildSay(!picker ? "failed" : own ? "own library" : "another library");
    return 0;
}

TEST(TintoraProgramFolder, RegisteredByARelativeNameAndCopiedElsewhereUsesItsOwnLibrary) {
    TempProgramFolder first;
    // The tool and the library are copied side by side, and the tool is run in that folder with
    // the library's bare file name.
    for (const QString& file : {QString(ROSREGSVR_TOOL), libraryFile()})
        ASSERT_TRUE(QFile::copy(file, first.file(QFileInfo(file).fileName())));
    QProcess tool;
    tool.setWorkingDirectory(first.path());
    tool.start(first.file("RosRegSvr"), {"libTintora.so"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The registry records the library by its full path in that folder, even though it was named
    // by a relative name.
    EXPECT_EQ(plat::ClassRegistry().LibraryOf(kControl), first.file("libTintora.so"));

    // The whole folder copied elsewhere, the first one still there.
    TempProgramFolder copy;
    for (const char* name : {"Registry.ini", "libTintora.so"})
        ASSERT_TRUE(QFile::copy(first.file(name), copy.file(name)));
    // Read through the copy's registry, the class leads to the copy's library, although the file
    // was written in the first folder.
    EXPECT_EQ(plat::ClassRegistry().LibraryOf(kControl), copy.file("libTintora.so"));
    ChildProcess child(copy, "pickerLibrary");
    EXPECT_EQ(child.readLine(), "own library");
    EXPECT_EQ(child.finish(), 0);
    // A full path recorded by an earlier build, now gone: the folder's own copy serves.
    plat::Registry registry;
    // The class's library entry is overwritten with a path that does not exist.
    ASSERT_TRUE(registry.SetValue(QString("CLSID\\") + tintora::kClsidCtrl + "\\InprocServer32",
                                  QString(), "/gone/away/libTintora.so"));
    EXPECT_EQ(plat::ClassRegistry().LibraryOf(kControl), copy.file("libTintora.so"));
}

// The tool over a registry it cannot write, run as one who obeys the file's permissions
// (root writes anything): one that cannot be read (write-only, or no permission at all),
// which written as if empty would lose every other key, a folder in its place, and a
// read-only one, over which registering what is there already changes nothing and
// succeeds. Each says why in the writer's words, and the file stays byte for byte.
TEST(TintoraProgramFolder, TheToolOverARegistryItCannotWriteSaysWhyAndChangesNothing) {
    // An unrelated key that every case must keep.
    const QByteArray other = "[Other\\Key]\n@=kept\n\n";
    const struct {
        const char* name;
        mode_t mode;       // of the file
        bool folder;       // a folder of that name instead
        bool registered;   // the library registered there before
        const char* said;  // after "<Registry.ini> ", or nullptr: it succeeds
    } cases[] = {
        {"write-only", 0200, false, false, "cannot be written: the file cannot be read"},
        {"no permission", 0000, false, false, "cannot be written: the file cannot be read"},
        {"a folder in its place", 0755, true, false,
         "cannot be written: a folder of that name is in its place"},
        {"read-only, the library new to it", 0444, false, false,
         "cannot be written: the file is read-only"},
        {"read-only, the library registered already", 0444, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        for (const QString& file : {QString(ROSREGSVR_TOOL), libraryFile()})
            ASSERT_TRUE(QFile::copy(file, folder.file(QFileInfo(file).fileName())));
        const QString registry = folder.file("Registry.ini");
        // Run obeying, the child process takes on file permissions before the tool starts. Exit
        // code 99 marks a child that could not, so the check below tells that apart from the
        // tool's own failure.
        auto runTool = [&](bool obeying) {
            QProcess tool;
            if (obeying) {
                tool.setChildProcessModifier([] {
                    if (!ObeyFilePermissions()) ::_exit(99);
                });
            }
            tool.start(folder.file("RosRegSvr"), {folder.file("libTintora.so")});
            EXPECT_TRUE(tool.waitForFinished(30000));
            // Standard error and output are joined because the tool's message may be on either.
            return std::make_pair(tool.exitCode(), QString(tool.readAllStandardError() +
                                                           tool.readAllStandardOutput()));
        };
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(registry));
        } else {
            WriteTestFile(registry, other);
            if (c.registered) {
                // In the registered case the tool first runs with full access, before the
                // permissions change.
                ASSERT_EQ(runTool(false).first, 0);
            }
            // The mode is applied after the file is written, so even the unreadable files hold the
            // other key.
            ASSERT_EQ(chmod(qPrintable(registry), c.mode), 0);
        }
        const QByteArray before = ReadTestFile(registry);
        const auto [code, said] = runTool(true);
        EXPECT_NE(code, 99);
        if (c.said) {
            EXPECT_NE(code, 0);
            // The message starts with the registry's path and a space.
            EXPECT_TRUE(said.contains(registry + " " + c.said)) << qPrintable(said);
            EXPECT_FALSE(said.contains("succeeded")) << qPrintable(said);
        } else {
            EXPECT_EQ(code, 0) << qPrintable(said);
            EXPECT_TRUE(said.contains("succeeded")) << qPrintable(said);
        }
        // A folder case has no file to compare.
        if (c.folder) continue;
        // The file is made readable again before it is read back.
        ASSERT_EQ(chmod(qPrintable(registry), 0600), 0);
        // The registered case must match its state before the tool ran; every other case must
        // still hold only the other key.
        EXPECT_EQ(ReadTestFile(registry), c.registered ? before : other);
        // Three files: the tool, the library and the registry, hidden ones included, so no file is
        // left beside the registry.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
}
