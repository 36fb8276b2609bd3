#pragma once

#include <stdexcept>

namespace tessarel {

// A file from outside that passes one of its reader's bounds (what it inflates to, its entries, nodes, cells or
// characters). The text names the bound. It is final: another reader of the same bytes would meet the same bound,
// so nothing tries one.
class FileBoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessarel
