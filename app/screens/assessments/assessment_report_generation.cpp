/*
 * Runs the steps that start an agent-written report, as one coroutine. The order is fixed by the
 * data: the draft's fields need the logo id, and the prompt needs the id of the created draft.
 */
#include "app/screens/assessments/assessment_report_generation.h"

#include <optional>
#include <string>
#include <utility>

#include "app/screens/reports/default_brand_logo_id.h"
#include "app/services/api/report_template.h"
#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {
namespace {

// Sent to the agent but not shown as the user's message.
constexpr const char* kHiddenContinueSubtype = "hidden_continue";

}  // namespace

// `assessment` and `options` are taken by value so that the coroutine holds them across its
// suspensions; `container` is only a reference.
platform::Future<std::shared_ptr<Report>> startAssessmentReportGeneration(platform::ProviderContainer& container,
                                                                          std::shared_ptr<Assessment> assessment,
                                                                          ReportGenerationOptions options) {
  platform::Future<std::optional<std::string>> resolving = resolveDefaultBrandLogoId(container);
  std::optional<std::string> logoId = co_await resolving;
  NewReportFields fields;
  fields.hideItems = options.lineItemOptions.mergeIntoHideItems();
  // The agent's generation sets the status itself.
  fields.initialStatus = std::nullopt;
  // A template wins when both are given, and only a template sets `templateId`. With neither, all
  // three fields keep their defaults.
  if (options.reportTemplate) {
    fields.reportStyle = options.reportTemplate->name;
    fields.renderTemplate = options.reportTemplate->renderTemplate;
    fields.templateId = options.reportTemplate->id;
  } else if (options.style) {
    fields.reportStyle = options.style->name;
    fields.renderTemplate = options.style->renderTemplate;
  }
  fields.brandLogoId = std::move(logoId);
  // Read before `assessment` is moved away below. A null assessment or one without an id gives "",
  // which then also selects the session.
  const std::string assessmentId = assessment ? assessment->id.value_or("") : "";
  platform::Future<std::shared_ptr<Report>> creating =
      container.notifier(reportControllerProvider).createReport(std::move(assessment), std::move(fields));
  std::shared_ptr<Report> report = co_await creating;
  // Stops before the panel is touched or anything is sent.
  if (!report) throw platform::StateError("Could not create the report draft");
  // Restored ahead of the send, so the panel is open even when sending fails.
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  // A session of the assessment that never started fails here; the draft stays.
  platform::Future<void> sending = container.notifier(goAgentSessionControllerProvider(assessmentId))
                                       .sendMessage(options.toPrompt(assessmentId, report->id.value_or("")),
                                                    {.messageSubtype = std::string(kHiddenContinueSubtype)});
  // The caller gets the report only once the send has completed; a failure is rethrown here
  // instead.
  co_await sending;
  co_return report;
}

}  // namespace tessarel
