#pragma once

#include <string>

namespace tessarel {

// The chip label of a pinned report or template block: "Block " + the anchor's trailing digits when it ends in
// digits, else the anchor itself. Pure.
[[nodiscard]] std::string pinnedBlockLabel(const std::string& anchor);

}  // namespace tessarel
