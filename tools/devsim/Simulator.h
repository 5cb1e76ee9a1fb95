#pragma once
// The pty side of devsim: one poll() loop over the pseudo-terminal's master
// side and stdin, with the timers of delayed and split replies. Never blocks
// on the line: a far end that does not read, or is not there, costs nothing.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <string>

#include "CommandLine.h"
#include "Device.h"
#include "Faults.h"

namespace devsim {

// Sets a terminal to raw 57600 8N1, as the box's serial line runs.
void SetRawLine(int fd);

class Simulator {
public:
    explicit Simulator(Config config);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Runs until "quit" or SIGTERM; the exit status of the program.
    int Run();

private:
    std::int64_t Now() const;
    bool Plug();    // a new pty, the link re-pointed, its path printed
    void Unplug();  // the pty closed
    void Pull();    // the adapter pulled: the pty closed and the link gone
    bool RelinkTo(const std::string& path);
    void RemoveLink();
    void ReadMaster();
    void ReadStdin();
    void TakeCommandBytes(const char* data, std::size_t size);
    void HandleCommand(const std::string& line);
    void HandleControl(const std::string& line);
    void Flush();
    void CheckPeer();
    void LogCommand(const std::string& line);

    Config config_;
    Device device_;
    FaultPlan faults_;
    std::mt19937 random_{20240601};
    std::FILE* log_ = nullptr;
    bool ownLog_ = false;
    bool logToStderr_ = false;

    int master_ = -1;
    std::string ptyPath_;
    // The far end has the pty open; while it has not, what the box sends is
    // lost, as on a serial line whose port is closed.
    bool peer_ = false;
    bool writeBlocked_ = false;
    bool unplugPending_ = false;
    std::int64_t unplugAt_ = -1;  // when the pending unplug happens, once the last reply is out
    std::string lineBuffer_;
    std::deque<Piece> pending_;
    std::size_t pendingBytes_ = 0;

    bool stdinOpen_ = true;
    std::string controlBuffer_;
    bool quit_ = false;
    std::int64_t epoch_ = 0;
};

}  // namespace devsim
