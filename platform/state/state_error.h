#pragma once

#include <stdexcept>
#include <string>

namespace tessarel::platform {

// A call made in a state that does not allow it: reading a disposed container, using a Ref after its provider
// was disposed, a provider that watches itself, the global container read before it was set.
class StateError : public std::logic_error {
 public:
  explicit StateError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace tessarel::platform
