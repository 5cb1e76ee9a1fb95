#pragma once
// The shared frame of the two service-list targets: one main window, made
// once for the whole run on the offscreen platform, whose trees are emptied
// before every input. The input chooses the device (input kinds, one or two
// inputs, a remultiplexer or a shared output list), the side, the filters
// and whether the input tree is to be rebuilt, then gives the list reply.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

class frmMain;

namespace fuzz {

using ListParser = std::function<int(frmMain& window, QString& reply, std::int16_t& side)>;

// Runs one list reply through the parser and checks what every list parse
// promises: a result of 0, 1 or 2 unless the device sent an error code, and
// after a parsed list a tree that starts with its root.
void RunListParser(const std::uint8_t* data, std::size_t size, const ListParser& parse, bool inputTree);

}  // namespace fuzz
