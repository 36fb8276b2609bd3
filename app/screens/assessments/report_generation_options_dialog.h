#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/screens/assessments/report_generation_options.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
struct ReportStyle;

// Asks how a report of `assessment` is made ("report_generation_options_dialog", titled "Generate report", at most
// 420 by 680): the saved template ("report_generation_template", first "No saved template"; a progress bar while the
// company's templates load, "Could not load saved templates: " and the error when they failed, nothing without
// templates), the report style ("report_generation_style", grouped by source) while there are styles and no
// template, and the schedule settings (ReportLineItemOptionsForm), under "Cancel" ("report_generation_cancel") and
// "Generate" ("report_generation_generate"). The company's tax defaults may come while it shows; they are dropped once
// the schedule was changed, and a failed wait for them is only logged. Completes with the options on "Generate",
// none on "Cancel" or the barrier. Fails as showOverlayDialog without an overlay. Main loop only; `container`
// outlives the dialog.
class ReportGenerationOptionsDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<ReportGenerationOptions>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
      std::vector<std::shared_ptr<ReportStyle>> styles);
};

// A workspace's "Generate Report": loads the report styles (a failure is logged as a warning and the dialog shows
// none), asks for the options for the assessment `assessmentNow` gives at that moment, and starts the report
// (startAssessmentReportGeneration); a failed start shows "Failed to start report generation: " and the error.
// Nothing is shown once `token` is cancelled (the view went); `view` is not touched then. Main loop only.
[[nodiscard]] platform::Future<void> generateAssessmentReport(
    Gtk::Widget& view, platform::ProviderContainer& container,
    std::function<std::shared_ptr<Assessment>()> assessmentNow, platform::CancellationToken token);

}  // namespace tessarel
