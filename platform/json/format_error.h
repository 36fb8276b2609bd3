#pragma once

#include <stdexcept>

namespace tessarel {

// Outside data that does not have the form its reader requires: a JSON value of the wrong type, a date, a cost
// type, a reply that is no JSON at all, ...
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessarel
