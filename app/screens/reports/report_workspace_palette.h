#pragma once

#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The report workspace's own look over the app's theme: an amber accent on white and light greys, dark ink, square-ish
// buttons and unfilled fields. Used by the workspace's desktop header.
struct ReportWorkspacePalette {
  [[nodiscard]] static ThemeData theme(const ThemeData& base);
};

}  // namespace tessarel
