#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

inline constexpr int kRunPromptMaxLength = 5000;

// The instructions asked before a run ("run_prompt_dialog"): "What would you like to do?", one outlined field 600 px
// wide and 8 lines high that takes at most 5000 characters, with its counter ("run_prompt_counter"), then "Cancel"
// ("run_prompt_cancel") and "Run" ("run_prompt_run"). "Run" gives the text trimmed, possibly empty (a run without a
// custom prompt); "Cancel" and the barrier give none (no run). Fails as showOverlayDialog without an overlay.
class RunDetectionPromptDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<std::string>> show(Gtk::Widget& context);
};

}  // namespace tessarel
