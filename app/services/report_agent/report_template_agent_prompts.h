#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"

namespace tessarel {

class ReportTemplateAnchoredEdit;
struct ReportTemplate;

inline constexpr const char* kReportTemplateEditSendFailedText = "Could not send the template edit.";
inline constexpr const char* kReportTemplateAnchoredEditSubtype = "report_template_anchored_edit";
inline constexpr const char* kReportTemplateAppearanceRequestSubtype = "report_template_appearance_request";
inline constexpr const char* kReportTemplateBodyLogTag = "ReportTemplateHtmlBody";

// How the agent is told which template an edit is on: `report template "<title>" (<id>)`; an empty title stays
// empty between the quotes (the name is not put in its place).
[[nodiscard]] std::string reportTemplateEditSubject(const ReportTemplate& reportTemplate);
// {"template_id", "tool_constraints": the edit's}.
[[nodiscard]] Json reportTemplateAnchoredEditMetadata(const ReportTemplate& reportTemplate,
                                                      const ReportTemplateAnchoredEdit& edit);
// `Create the HTML appearance for report template "<title>" (<id>).`, the title as in reportTemplateEditSubject.
[[nodiscard]] std::string reportTemplateCreateAppearancePrompt(const ReportTemplate& reportTemplate);

// Pins `edit` as the template's pending edit and sends it to the template's agent session ("template:<id>"),
// registering a template chat adapter unless one is there; `reveal` (may be empty) runs first. True once sent. A
// failed send is logged ("ReportTemplateHtmlBody: prompt dispatch failed: ...") and unpins the edit only while it
// is still the pinned one, so that a newer pin stays; the caller shows kReportTemplateEditSendFailedText. `token`
// is the caller's: cancelled, nothing more is sent or logged. Main loop only.
[[nodiscard]] platform::Future<bool> sendReportTemplateAnchoredEdit(
    platform::Ref ref, std::shared_ptr<const ReportTemplate> reportTemplate, ReportTemplateAnchoredEdit edit,
    std::function<void()> reveal, platform::CancellationToken token = {});

// Asks the agent for the template's HTML appearance: its conversion from the older layout when it can be converted,
// else a fresh appearance; metadata {"template_id"} only. True once sent; the caller toasts a failure. `token` as
// above. Main loop only.
[[nodiscard]] platform::Future<bool> sendReportTemplateAppearanceRequest(
    platform::Ref ref, std::shared_ptr<const ReportTemplate> reportTemplate, std::function<void()> reveal,
    platform::CancellationToken token = {});

}  // namespace tessarel
