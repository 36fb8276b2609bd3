#pragma once

#include <string>
#include <string_view>

#include "shared/src/models/line_item_type.h"
#include "shared/src/theme/color.h"

// The issue types' shared vocabulary: colour, icon and label. Toolkit-free.
namespace cadix {

struct IssueTypeStyle {
  // By the exact upper-case wire name ("EPIC"); any other name, lower case included, is the neutral grey.
  [[nodiscard]] static tessarel::Color colorFor(std::string_view typeName);
  // An icon-font ligature that draws (the outlined names of the design map to the font's plain ones).
  [[nodiscard]] static std::string iconFor(std::string_view typeName);
  // "Site Service", "Epic": as the type picker writes it; the type badge upper-cases it.
  [[nodiscard]] static std::string labelFor(tessarel::LineItemType type);
};

}  // namespace cadix
