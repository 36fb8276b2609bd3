#pragma once

#include <string>

namespace cadix {

// The module's one short message: a title and a subtitle that may be empty.
struct CadixToastEvent {
  std::string title;
  std::string subtitle;

  friend bool operator==(const CadixToastEvent&, const CadixToastEvent&) = default;
};

}  // namespace cadix
