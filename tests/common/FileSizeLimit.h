#pragma once
// A disk that fills up while a file is written, made real in the test
// process: while an object of this class lives, no file of the process can
// grow past `bytes`, so a write fails after its file was opened and after
// some of it (or none) went out, as on a full disk. The signal the system
// sends for such a write is ignored: the write only reports its error. The
// limit and the signal's handling are put back when the object goes.
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        saved_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (!saved_) return;
        rlimit lower = old_;
        lower.rlim_cur = old_.rlim_max == RLIM_INFINITY || bytes < old_.rlim_max ? bytes : old_.rlim_max;
        set_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        if (saved_) ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in place.
    bool Set() const { return set_; }

private:
    rlimit old_{};
    void (*handler_)(int) = SIG_DFL;
    bool saved_ = false;
    bool set_ = false;
};

}  // namespace testsupport
