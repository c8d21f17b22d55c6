#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "Application.h"
#include "NamedObject.h"

#include "TestSupport.h"

// One main for every test program: it either runs a registered child (a second process
// a test started) or the tests. A QApplication exists for both, as in the programs.
int main(int argc, char** argv) {
    // Tests never need a display, also when CTest lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    plat::Application app(argc, argv);
    int exitCode = 0;
    if (RunChildIfAsked(argc, argv, exitCode)) return exitCode;
    // The tests' lock files go to a folder of this run (its children share it), removed at
    // its end: the user's lock folder is left alone.
    QTemporaryDir locks(QDir::tempPath() + "/rostima-test-locks-XXXXXX");
    if (!locks.isValid()) return 1;
    plat::SetLockFolderForTest(locks.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
