#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/state/provider_container.h"

namespace tessarel {

class SegmentedChoice;

// The "MCP Servers" tab: a scope choice ("Personal" for "user", "Company" for "company"; "user" whenever the tab is
// built) over the card of that scope's servers from mcpServersProvider, with adding, editing and deleting. Secret
// values are never shown: the rows carry secret names alone. Named "McpServersSettings". Main loop only.
class McpServersSettings : public Gtk::Box {
 public:
  explicit McpServersSettings(platform::ProviderContainer& container);

 private:
  void showScope(const std::string& scope);

  platform::ProviderContainer& container_;
  SegmentedChoice* scopeChoice_ = nullptr;
  Gtk::Box* cardHolder_ = nullptr;
};

}  // namespace tessarel
