#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// "Tell the agent what to do" ("agent_instruction_dialog"), 600 wide: the explanation for `indexPending`
// ("agent_instruction_explanation"), 12 px, then an outlined field ("agent_instruction_field", focused, 3 to 8
// lines, at most 5000 characters, hint "agent_instruction_hint" while empty), "Cancel" ("agent_instruction_cancel")
// and "Queue" or "Send" ("agent_instruction_submit", enabled only for text that is not blank). Completes with the
// trimmed text, or none for Cancel and the barrier. Fails as showOverlayDialog without an overlay.
class AgentInstructionDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<std::string>> show(Gtk::Widget& context, bool indexPending);
};

}  // namespace tessarel
