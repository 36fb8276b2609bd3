/*
 * Scans back from the end over ASCII digits: "b-12" gives "Block 12", "12a" stays whole.
 */
#include "app/services/chat/pinned_block_label.h"

namespace tessarel {

std::string pinnedBlockLabel(const std::string& anchor) {
  std::size_t start = anchor.size();
  while (start > 0 && anchor[start - 1] >= '0' && anchor[start - 1] <= '9') --start;
  if (start == anchor.size()) return anchor;
  return "Block " + anchor.substr(start);
}

}  // namespace tessarel
