// Simulated transmodulator: opens a pseudo-terminal, prints the path of its
// device side and answers commands there as the box would.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Simulator.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const devsim::ParsedArguments parsed = devsim::ParseArguments(args);
    if (!parsed.config) {
        std::fprintf(stderr, "devsim: %s\n%s", parsed.error.c_str(), devsim::Usage().c_str());
        return 2;
    }
    if (parsed.config->help) {
        std::fputs(devsim::Usage().c_str(), stdout);
        return 0;
    }
    devsim::Simulator simulator(*parsed.config);
    return simulator.Run();
}
