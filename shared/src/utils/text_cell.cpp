/*
 * Reads a cell's text by reference from whichever of its two holders is in use.
 */
#include "shared/src/utils/text_cell.h"

namespace tessarel {

const std::string& TextCell::text() const {
  // Static, so that the reference returned for a null shared pointer stays valid.
  static const std::string kEmpty;
  if (const auto* own = std::get_if<std::string>(&text_)) return *own;
  const auto& shared = std::get<std::shared_ptr<const std::string>>(text_);
  return shared ? *shared : kEmpty;
}

}  // namespace tessarel
