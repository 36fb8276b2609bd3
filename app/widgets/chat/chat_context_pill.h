#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/services/chat/screen_chat_chip.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

inline constexpr int kChatContextChipLabelWidth = 220;

// What one context chip above a chat's input shows.
struct ChatContextPill {
  // The widget name; its label is "<name>_label", its remove button "<name>_remove".
  std::string name;
  std::string iconName;
  std::string label;
  std::string tooltip;
  // No remove control without.
  std::optional<std::string> removeTooltip;
  std::function<void()> onRemove;
};

// A chip as a pill ("chat-context-chip"): the icon, the label on one line ellipsised at 220 logical pixels, and the
// remove control when it has one. Made with Gtk::manage for the caller to adopt.
[[nodiscard]] Gtk::Widget* buildChatContextPill(const ChatContextPill& pill);

// A screen chat's chip as a pill named by its key; its remove control acts on `container`.
[[nodiscard]] Gtk::Widget* buildScreenChatChipView(const ScreenChatChip& chip, platform::ProviderContainer& container);

}  // namespace tessarel
