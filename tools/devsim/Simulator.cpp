#include "Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

namespace devsim {

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

constexpr std::size_t kMaxLine = 4096;         // a longer command is cut there
constexpr std::size_t kMaxPending = 4u << 20;  // replies nobody reads are dropped past this
constexpr int kPeerCheckMs = 10;               // how often a closed far end is looked at again
// The adapter is pulled this long after the last reply left, so the far end
// has read it: closing the master drops what the pty still holds.
constexpr int kUnplugGraceMs = 300;

std::string Readlink(const std::string& path) {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

void SetRawLine(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return;
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B57600);
    ::cfsetospeed(&settings, B57600);
    ::tcsetattr(fd, TCSANOW, &settings);
}

Simulator::Simulator(Config config)
    : config_(std::move(config)), device_(config_.device, 0), faults_(config_.faults) {
    epoch_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count();
    if (config_.log == "-") {
        // A pipe nobody drains must not stop the box: on a pipe the log loses
        // lines instead of blocking.
        logToStderr_ = true;
        struct stat info {};
        if (::fstat(STDERR_FILENO, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
            ::fcntl(STDERR_FILENO, F_SETFL, ::fcntl(STDERR_FILENO, F_GETFL) | O_NONBLOCK);
    } else if (!config_.log.empty()) {
        log_ = std::fopen(config_.log.c_str(), "a");
        ownLog_ = log_ != nullptr;
        if (!log_)
            std::fprintf(stderr, "devsim: cannot open the log %s: %s\n", config_.log.c_str(),
                         std::strerror(errno));
    }
}

Simulator::~Simulator() {
    if (master_ >= 0) ::close(master_);
    if (ownLog_) std::fclose(log_);
}

std::int64_t Simulator::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() -
           epoch_;
}

bool Simulator::Plug() {
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "devsim: openpty: %s\n", std::strerror(errno));
        return false;
    }
    // Raw from the start, so nothing the box sends is ever echoed back to it
    // before the far end has set the line up.
    SetRawLine(slave);
    // The device side stays closed here: the master then sees when the far
    // end opens and closes its port.
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    master_ = master;
    ptyPath_ = name;
    peer_ = false;
    writeBlocked_ = false;
    lineBuffer_.clear();
    if (!config_.link.empty() && !RelinkTo(ptyPath_))
        std::fprintf(stderr, "devsim: cannot point %s at %s: %s\n", config_.link.c_str(), name,
                     std::strerror(errno));
    std::printf("%s\n", name);
    std::fflush(stdout);
    return true;
}

void Simulator::Pull() {
    // A pulled adapter's device node goes with it: nobody opening the link
    // may find the closed pty's number, which the system may give to another
    // program's pty meanwhile.
    RemoveLink();
    Unplug();
}

void Simulator::Unplug() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    peer_ = false;
    writeBlocked_ = false;
    unplugPending_ = false;
    unplugAt_ = -1;
    pending_.clear();
    pendingBytes_ = 0;
    lineBuffer_.clear();
}

bool Simulator::RelinkTo(const std::string& path) {
    // A new link beside the old one, renamed over it: whoever opens the link
    // finds either the old pty or the new one, never nothing.
    const std::string temporary = config_.link + ".devsim-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(path.c_str(), temporary.c_str()) != 0) return false;
    if (::rename(temporary.c_str(), config_.link.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void Simulator::RemoveLink() {
    if (!config_.link.empty() && !ptyPath_.empty() && Readlink(config_.link) == ptyPath_)
        ::unlink(config_.link.c_str());
}

void Simulator::LogCommand(const std::string& line) {
    if (logToStderr_) {
        const std::string text = line + "\n";
        // On a full pipe the line is lost rather than the box stopped.
        while (::write(STDERR_FILENO, text.data(), text.size()) < 0 && errno == EINTR) {
        }
        return;
    }
    if (!log_) return;
    std::fwrite(line.data(), 1, line.size(), log_);
    std::fputc('\n', log_);
    std::fflush(log_);
}

void Simulator::HandleCommand(const std::string& line) {
    LogCommand(line);
    const std::int64_t now = Now();
    const std::string word(SplitCommand(line).word);
    const FaultDecision decision = faults_.ForCommand(word, faults_.Next());
    device_.SetNoLock(faults_.Settings().noLock, now);
    std::string reply = decision.execute ? device_.Answer(line, now) : std::string();
    for (auto& piece : ShapeReply(std::move(reply), decision, faults_.Settings(), now, random_)) {
        if (pendingBytes_ + piece.bytes.size() > kMaxPending) {
            std::fprintf(stderr, "devsim: the far end reads nothing; a reply is dropped\n");
            break;
        }
        // Replies leave in the order of their commands, a late one holding up the next.
        if (!pending_.empty() && piece.dueMs < pending_.back().dueMs) piece.dueMs = pending_.back().dueMs;
        pendingBytes_ += piece.bytes.size();
        pending_.push_back(std::move(piece));
    }
    if (faults_.UnplugDue()) unplugPending_ = true;
    // Pulled before its reply leaves: the box has done the command, the
    // configurator never hears so.
    if (faults_.UnplugOn(word)) Pull();
}

void Simulator::TakeCommandBytes(const char* data, std::size_t size) {
    // A command ends at CR or LF; the LF of a CR LF then ends an empty line,
    // which is no command.
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            if (!lineBuffer_.empty()) {
                const std::string line = std::move(lineBuffer_);
                lineBuffer_.clear();
                HandleCommand(line);
                if (master_ < 0) return;
            }
        } else if (lineBuffer_.size() < kMaxLine) {
            lineBuffer_ += c;
        }
    }
}

void Simulator::ReadMaster() {
    char buffer[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            peer_ = true;
            TakeCommandBytes(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // EIO (or end of file): the far end has closed its port.
        peer_ = false;
        return;
    }
}

void Simulator::CheckPeer() {
    if (master_ < 0 || peer_) return;
    pollfd probe{master_, POLLIN, 0};
    if (::poll(&probe, 1, 0) >= 0 && !(probe.revents & (POLLHUP | POLLERR))) peer_ = true;
}

void Simulator::Flush() {
    const std::int64_t now = Now();
    while (!pending_.empty() && pending_.front().dueMs <= now) {
        Piece& piece = pending_.front();
        if (master_ < 0 || !peer_) {
            // Sent into a closed port: lost.
            pendingBytes_ -= piece.bytes.size();
            pending_.pop_front();
            continue;
        }
        const ssize_t n = ::write(master_, piece.bytes.data(), piece.bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                writeBlocked_ = true;
                return;
            }
            peer_ = false;
            continue;
        }
        writeBlocked_ = false;
        pendingBytes_ -= static_cast<std::size_t>(n);
        piece.bytes.erase(0, static_cast<std::size_t>(n));
        if (piece.bytes.empty()) pending_.pop_front();
    }
}

void Simulator::HandleControl(const std::string& text) {
    const ControlLine control = ParseControl(text);
    switch (control.kind) {
        case ControlLine::Kind::Empty:
            break;
        case ControlLine::Kind::Invalid:
            std::fprintf(stderr, "devsim: %s\n", control.error.c_str());
            break;
        case ControlLine::Kind::Fault:
            if (control.name == "cam-inserted")
                device_.SetCamInserted(control.value != 0, Now());
            else if (control.name == "unplug-on")
                faults_.SetUnplugOn(control.word);
            else if (FaultPlan::IsWordFault(control.name))
                faults_.SetWordFault(control.name, control.word, control.value);
            else if (!faults_.Set(control.name, control.value))
                std::fprintf(stderr, "devsim: fault %s not set\n", control.name.c_str());
            break;
        case ControlLine::Kind::FaultsOff:
            faults_.AllOff();
            unplugPending_ = false;
            unplugAt_ = -1;
            break;
        case ControlLine::Kind::Unplug:
            Pull();
            break;
        case ControlLine::Kind::Replug:
            Unplug();
            if (!Plug()) quit_ = true;
            break;
        case ControlLine::Kind::Quit:
            quit_ = true;
            break;
        case ControlLine::Kind::Serial:
            device_.SetSerial(control.name);
            break;
        case ControlLine::Kind::Set:
            if (const std::string why = device_.SetOwnValue(control.name, control.values, Now());
                !why.empty())
                std::fprintf(stderr, "devsim: %s\n", why.c_str());
            break;
    }
}

void Simulator::ReadStdin() {
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // A test may close our stdin: the box goes on answering.
        stdinOpen_ = false;
        if (!controlBuffer_.empty()) HandleControl(controlBuffer_);
        controlBuffer_.clear();
        return;
    }
    controlBuffer_.append(buffer, static_cast<std::size_t>(n));
    std::size_t eol;
    while (!quit_ && (eol = controlBuffer_.find('\n')) != std::string::npos) {
        const std::string line = controlBuffer_.substr(0, eol);
        controlBuffer_.erase(0, eol + 1);
        HandleControl(line);
    }
    if (controlBuffer_.size() > kMaxLine) controlBuffer_.clear();
}

int Simulator::Run() {
    // SIGTERM, SIGINT and SIGHUP end the loop cleanly; they are let through
    // only while it waits, so none is lost between two waits.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&blocked, sig);
    ::sigprocmask(SIG_BLOCK, &blocked, &waiting);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigdelset(&waiting, sig);

    if (!Plug()) return 1;
    while (!quit_ && !g_stop) {
        Flush();
        if (unplugPending_ && pending_.empty()) {
            if (unplugAt_ < 0) unplugAt_ = Now() + kUnplugGraceMs;
            if (Now() >= unplugAt_) Pull();
        }

        std::int64_t timeout = -1;
        if (!pending_.empty() && !writeBlocked_)
            timeout = std::max<std::int64_t>(0, pending_.front().dueMs - Now());
        if (unplugAt_ >= 0) {
            const std::int64_t untilUnplug = std::max<std::int64_t>(0, unplugAt_ - Now());
            if (timeout < 0 || untilUnplug < timeout) timeout = untilUnplug;
        }
        if (master_ >= 0 && !peer_ && (timeout < 0 || timeout > kPeerCheckMs)) timeout = kPeerCheckMs;

        pollfd fds[2];
        nfds_t count = 0;
        int stdinAt = -1, masterAt = -1;
        if (stdinOpen_) {
            stdinAt = static_cast<int>(count);
            fds[count++] = {STDIN_FILENO, POLLIN, 0};
        }
        if (master_ >= 0 && peer_) {
            masterAt = static_cast<int>(count);
            fds[count++] = {master_, static_cast<short>(POLLIN | (writeBlocked_ ? POLLOUT : 0)), 0};
        }
        timespec wait{};
        wait.tv_sec = timeout / 1000;
        wait.tv_nsec = (timeout % 1000) * 1'000'000;
        const int ready = ::ppoll(fds, count, timeout < 0 ? nullptr : &wait, &waiting);
        if (ready < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "devsim: poll: %s\n", std::strerror(errno));
            break;
        }
        if (stdinAt >= 0 && (fds[stdinAt].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            if (fds[stdinAt].revents & POLLNVAL)
                stdinOpen_ = false;
            else
                ReadStdin();
        }
        if (quit_) break;
        if (masterAt >= 0 && master_ >= 0) {
            const short events = fds[masterAt].revents;
            if (events & POLLOUT) writeBlocked_ = false;
            if (events & POLLIN) ReadMaster();
            if (events & (POLLHUP | POLLERR)) {
                ReadMaster();
                peer_ = false;
            }
        }
        CheckPeer();
    }
    RemoveLink();
    return 0;
}

}  // namespace devsim
