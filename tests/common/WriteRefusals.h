#pragma once
// Folders the test process cannot write, made real on the thread that runs
// the test (the program's own thread): a folder on a file system mounted
// read-only, and a folder without write permission.
//
// A read-only file system: the folder is bound over itself read-only, in a
// mount namespace of this thread alone, so nothing of it is seen outside
// the test; it needs the right to mount (root in CI), and Mounted() tells
// whether it was made. A folder without write permission stops an ordinary
// user but not root: while a WritesAsNobody object lives, this thread's
// file accesses are checked as the user "nobody" (its file-system user id),
// as a user without the right to write there; access(2) still asks for the
// real user.
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace testsupport {

class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString& folder) : folder_(QFile::encodeName(folder)) {
        // A namespace of this thread's own, whose mounts reach no other.
        if (::unshare(CLONE_NEWNS) != 0) return;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        if (::mount(folder_.constData(), folder_.constData(), nullptr, MS_BIND, nullptr) != 0) return;
        bound_ = true;
        mounted_ = ::mount(nullptr, folder_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyMount() {
        if (bound_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool bound_ = false;
    bool mounted_ = false;
};

class WritesAsNobody {
public:
    WritesAsNobody() {
        if (::geteuid() == 0) previous_ = ::setfsuid(kNobody);
    }
    ~WritesAsNobody() {
        if (previous_ >= 0) ::setfsuid(static_cast<uid_t>(previous_));
    }
    WritesAsNobody(const WritesAsNobody&) = delete;
    WritesAsNobody& operator=(const WritesAsNobody&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int previous_ = -1;
};

}  // namespace testsupport
