#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/services/share/share_sections.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The people who have access, drawn by the sharer (a managed widget made each time the dialog opens).
struct ShareAccessSection {
  std::function<Gtk::Widget*()> builder;
};

// What the one share dialog shows: the header reads Share "<title>"; each section is left out when absent. `key`
// names the shared thing for the dialog's controller ("report:<id>"); none gives each dialog one of its own. The
// controller lives in `container`, by default the application's.
struct ShareConfig {
  std::string title;
  std::string key;
  platform::ProviderContainer* container = nullptr;
  std::optional<ShareAccessSection> access;
  std::optional<ShareLinkSection> link;
  std::optional<ShareEmailSection> email;
};

}  // namespace tessarel
