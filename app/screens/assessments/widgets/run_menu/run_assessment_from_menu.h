#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// startAssessmentRun for a view: shown while `context` lives (its widget scope), toasts and the "Assessment
// Failed" dialog on it, the dialog only while a navigator is reachable from it. The run outlives `context`.
// Main loop only; `container` outlives the run.
[[nodiscard]] platform::Future<void> runAssessmentFromMenu(platform::ProviderContainer& container, Gtk::Widget& context,
                                                           std::string assessmentId,
                                                           std::optional<std::string> category,
                                                           std::optional<std::string> customPrompt = std::nullopt);

}  // namespace tessarel
