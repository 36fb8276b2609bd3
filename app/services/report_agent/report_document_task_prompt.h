#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/services/providers/report_document_task_provider.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {

class Report;

inline constexpr const char* kReportDocumentTaskLogTag = "ReportAppearance";
// Sent to the agent but not shown as the user's message.
inline constexpr const char* kHiddenContinueSubtype = "hidden_continue";

// Hands `instruction` to the agent of the report's session ("report:<id>") as a hidden message, with the metadata
// {"report_id", "assessment_id" when linked}: restores a minimised chat panel, marks the report busy with `task`,
// registers a report chat adapter unless one is there, and runs `beforeSend` (may be empty) before sending. True once
// sent; a failed send is logged ("ReportAppearance: prompt dispatch failed: ...") and clears the task, so the report
// does not stay busy. The agent's write clears it otherwise. Main loop only.
[[nodiscard]] platform::Future<bool> sendReportDocumentTaskPrompt(std::string instruction,
                                                                  std::function<void()> beforeSend, platform::Ref ref,
                                                                  std::shared_ptr<const Report> report,
                                                                  ReportDocumentTask task);

}  // namespace tessarel
