#pragma once

#include <stdexcept>

namespace tessarel {

// A text that does not have the form its reader requires (a date, a cost type, ...).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessarel
