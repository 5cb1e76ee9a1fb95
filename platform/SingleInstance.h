#pragma once
// Keeps a second copy of the program from running beside the first: both
// would fight over the serial port and the settings file. The lock is a file
// in a given folder that holds the owner's process id; a lock left behind by
// a process that was killed is recognised as stale and taken over, so it
// never blocks the next start.
#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

class SingleInstance {
public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // The name of the lock file inside the folder.
    static QString LockFileName();

    // Takes the lock in folder. False only when another running process
    // holds it. When the lock cannot be made at all (a missing or read-only
    // folder) the program must still be able to start, so the answer is true
    // and Held() tells that no lock is held.
    bool TryLock(const QString& folder);
    // Gives the lock up (the file is removed); nothing when none is held.
    void Release();
    bool Held() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
