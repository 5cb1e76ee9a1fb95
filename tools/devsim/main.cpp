// Simulated transmodulator: opens a pseudo-terminal, prints the path of its
// device side and answers commands as the box would.
#include <pty.h>
#include <unistd.h>

#include <cstdio>

int main() {
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    std::printf("%s\n", name);
    std::fflush(stdout);
    char buffer[256];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
