#pragma once

#include <string>

#include "shared/src/models/line_item.h"

namespace tessarel {

// What the edit form fills its Name and Description with for an item that may lack them.

// `name` when not empty, else `materialName` when not empty, else the start of `costExplanation` up to the
// earliest of the first "@", "×", ":", " - " and line feed that is not at its very start, trimmed; else "".
[[nodiscard]] std::string resolveDisplayName(const LineItem& item);

// `description` when not empty, else `costExplanation`, else "".
[[nodiscard]] std::string resolveDescription(const LineItem& item);

}  // namespace tessarel
