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

// Starts an agent-written report of `assessment` with `options`: creates the draft through the report controller
// with the schedule as its hide-items map, the style name and render template of the template (else the style) and
// the template's id, and restores a minimised chat panel. Fails with "Could not create the report draft" when no
// draft comes back. The instruction to the agent comes with the report templates' part; until then this creates the
// draft only. Main loop only.
[[nodiscard]] platform::Future<std::shared_ptr<Report>> startAssessmentReportGeneration(
    platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, ReportGenerationOptions options);

}  // namespace tessarel
