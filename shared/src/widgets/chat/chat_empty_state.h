#pragma once

#include <gtkmm/box.h>

#include <filesystem>

namespace tessarel {

// The transcript before its first message: the mascot (the adapter's, else the panel's own portrait), "How can I
// help?" and "Ask questions or request assistance.". Named "chat_empty_state". Main loop only.
class ChatEmptyState : public Gtk::Box {
 public:
  static constexpr const char* kTitle = "How can I help?";
  static constexpr const char* kSubtitle = "Ask questions or request assistance.";

  // `mascot` is adopted when given (a managed widget); otherwise the daily portrait from `assetsDir`.
  ChatEmptyState(const std::filesystem::path& assetsDir, Gtk::Widget* mascot = nullptr);
};

}  // namespace tessarel
