#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// Turns the raw text of an agent failure (an exception's text form, a backend or network message) into one short
// sentence that a user of the chat can act on. Technical text (library names, status codes, URLs, stack traces)
// is recognised by fixed substring rules and replaced by a fixed sentence; text that no rule knows is shown as it
// is only in a development build, and as a generic sentence everywhere else. Used by the session commands for the
// transcript's failure message and by the chat panel for delivery and trigger errors. Holds no state; main loop
// only, as Config is.
class ErrorMessageFormatter {
 public:
  // Never fails; reads Config::isDevelopment for the unrecognised case.
  [[nodiscard]] static std::string format(std::string_view raw) noexcept;
};

}  // namespace tessarel
