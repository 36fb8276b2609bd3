#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

enum class ScreenChatChipIcon : std::uint8_t { palette, pushPin, folder };

// One context chip of a screen's chat, as data: the panel keeps a chip across rebuilds by its key.
struct ScreenChatChip {
  std::string key;
  std::string label;
  ScreenChatChipIcon icon = ScreenChatChipIcon::palette;
  // Shown on hover; the label when none.
  std::optional<std::string> tooltip;
  // The remove control's tooltip and action, from a view with the container it is bound to; no control without.
  std::optional<std::string> removeTooltip;
  std::function<void(platform::ProviderContainer&)> remove;
};

}  // namespace tessarel
