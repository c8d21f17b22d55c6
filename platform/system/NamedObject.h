#pragma once
#include <QString>

// Stand-in for a named kernel object: a machine-wide name that at most one holder has.
// Built on flock() over "<lock folder>/<name>.lock"; the lock files are never unlinked,
// so the name is free exactly when no open file description holds the flock. A killed
// holder's descriptors close, which frees the name.
namespace plat {

enum class NamedObjectOutcome {
    Created,        // the name is now held through the returned handle
    AlreadyExists,  // another holder (this process too) has it; no handle is returned
    Failed          // the object could not be made at all (folder, permissions)
};

struct NamedObjectResult {
    NamedObjectOutcome outcome = NamedObjectOutcome::Failed;
    int handle = 0;       // > 0 when Created
    int error = 0;        // errno when Failed
    QString description;  // readable reason when Failed
};

// Folder of the lock files: the user's, unless a test set another.
QString LockFolder();
// The user's lock folder, which every program uses: /tmp/rostima-locks-<uid>, mode 0700,
// owned by the user.
QString UserLockFolder();
// Only tests call this: another lock folder (one of the tests' own, or a broken one).
// Empty goes back to the user's.
void SetLockFolderForTest(const QString& folder);
// The file behind a name in a lock folder: ending ".lock" for the name itself, ".queue"
// for its waiters in turn.
QString LockFile(const QString& folder, const QString& name, const QString& ending = ".lock");

// One attempt, never blocking (waitMs 0), or a wait of up to waitMs for the name. The
// waiter is woken as soon as the name is let go; one that has not had it within 50 ms then
// waits in turn, before the name (in "<name>.queue" beside its lock file), so that a holder
// that lets the name go and asks again at once comes after it. A waiter in turn that
// leaves a free name alone for 20 ms does not run (it was stopped), and the name is taken
// past it: a free name is had at the first attempt, whatever the queue holds.
// AlreadyExists when it was not had. A wait blocks in steps of at most 20 ms, each ended
// by the signal SIGRTMIN + 4, sent to its thread only; no timer and no signal outlive it.
// Between two steps the windows repaint (Application::RunWindowEventsWhenDue).
NamedObjectResult CreateNamedObject(const QString& name, int waitMs = 0);
// Frees the name. A handle of 0 or less is ignored.
void CloseNamedObject(int handle);

}  // namespace plat
