#pragma once

#include <memory>

#include "app/screens/assessments/report_generation_options.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class Report;

// Starts an agent-written report of `assessment` with `options`: creates the draft (no status) through the report
// controller with the schedule as its hide-items map, the style name and render template of the template (else the
// style), the template's id and the first saved brand logo (none when the logos fail), restores a minimised chat
// panel and sends options.toPrompt to the assessment's agent session as a hidden message. Fails with the StateError
// "Could not create the report draft" when no draft comes back, and with the send's failure (the draft stays).
// Main loop only; `container` outlives the call.
[[nodiscard]] platform::Future<std::shared_ptr<Report>> startAssessmentReportGeneration(
    platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, ReportGenerationOptions options);

}  // namespace tessarel
