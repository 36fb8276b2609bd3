#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"

namespace tessarel {

class Report;
class ReportAnchoredEdit;

inline constexpr const char* kReportEditSendFailedText = "Could not send the report edit.";
inline constexpr const char* kReportAnchoredEditSubtype = "report_anchored_edit";

// How the agent is told which report an edit is on: `report "<trimmed name>" (<id>)`, or `report <id>` when the
// name is blank.
[[nodiscard]] std::string reportEditSubject(const Report& report);
// {"report_id", "assessment_id" when the report is linked, "tool_constraints": the edit's}.
[[nodiscard]] Json reportAnchoredEditMetadata(const Report& report, const ReportAnchoredEdit& edit);

// Pins `edit` as the report's pending edit and sends it to the report's agent session ("report:<id>"), registering
// a report chat adapter when the registered one is none; `reveal` runs first. True once sent. A failed send
// unpins the edit only while it is still the pinned one, so that a newer pin stays, and gives false: the caller
// shows kReportEditSendFailedText. Main loop only.
[[nodiscard]] platform::Future<bool> sendReportAnchoredEdit(platform::Ref ref, std::shared_ptr<const Report> report,
                                                            ReportAnchoredEdit edit, std::function<void()> reveal);

}  // namespace tessarel
