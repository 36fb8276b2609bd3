/*
 * Turns a drawing mode into its text.
 */
#include "canvas/src/controllers/settings/free_style_settings.h"

#include <array>
#include <string_view>

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(FreeStyleMode mode) {
  // Indexed by enumerator value, so the order must match: erase is 2.
  constexpr std::array<std::string_view, 3> kNames{"none", "draw", "erase"};
  return memberText("FreeStyleMode", kNames[static_cast<std::size_t>(mode)]);
}

}  // namespace tessarel
