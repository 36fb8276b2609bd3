#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/report_line_item_display_options.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class Report;
struct ReportStyle;
struct ReportTemplate;

// How a report is made: the schedule's columns and totals, and a server style or a saved template (the options
// dialog gives one of the two; given both, the template's values come first).
struct ReportGenerationOptions {
  // The agent's instruction to write the draft `reportUid` of `assessmentUid`: fill the empty HTML draft and embed
  // the schedule, or, with a template, edit the template's clone in place; either way name the report.
  [[nodiscard]] std::string toPrompt(const std::string& assessmentUid, const std::string& reportUid) const;

  ReportLineItemDisplayOptions lineItemOptions;
  std::shared_ptr<ReportStyle> style;
  std::shared_ptr<ReportTemplate> reportTemplate;
};

// Starts an agent-written report of `assessment` with `options`: creates the draft (no status) through the report
// controller with the schedule as its hide-items map, the style name and render template of the template (else the
// style), the template's id and the first saved brand logo (none when the logos fail), restores a minimised chat
// panel and sends options.toPrompt to the assessment's agent session as a hidden message. Fails with the StateError
// "Could not create the report draft" when no draft comes back, and with the send's failure (the draft stays).
// Main loop only; `container` outlives the call.
[[nodiscard]] platform::Future<std::shared_ptr<Report>> startAssessmentReportGeneration(
    platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, ReportGenerationOptions options);

}  // namespace tessarel
