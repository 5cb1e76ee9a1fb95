#pragma once
// The shared frame of the reply-parser targets: the fuzzer's input chooses
// the device the program believes it talks to (input and output kinds,
// hardware and software versions, one or two inputs, the locale's decimal
// separator, a terrestrial catalogue list) and then gives the reply. Every
// parser must come back with one of its results, and a time-out or an error
// reply must give 1 or 2 as its first line says.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace fuzz {

struct ParserCall {
    int side = 0;           // the input or output the command was for
    int shownInputTab = 0;  // the input tab the operator looks at, or -1
};

using Parser = std::function<int(QString& reply, const ParserCall& call)>;
// Runs one parse of the reply in the input; returns the parser's result. The
// result must be at most highestResult.
int RunParser(const std::uint8_t* data, std::size_t size, const Parser& parse, int highestResult = 2);

}  // namespace fuzz
