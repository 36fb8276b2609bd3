#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct McpServer;

// The dialog that adds a tool server to `scope` (no `server`) or edits `server`, over the window of `context`. It
// saves and tests through the scope's member of mcpServersProvider and closes itself after a save. Secret values
// live in its masked entries alone. Completes when the dialog is closed, however. Main loop only.
[[nodiscard]] platform::Future<void> showMcpServerFormDialog(Gtk::Widget& context,
                                                             platform::ProviderContainer& container, std::string scope,
                                                             std::optional<McpServer> server);

}  // namespace tessarel
