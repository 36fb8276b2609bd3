#include "app/screens/assessments/assessment_report_generation.h"

#include <stdexcept>
#include <utility>

#include "app/services/api/report_template.h"
#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {

platform::Future<std::shared_ptr<Report>> startAssessmentReportGeneration(platform::ProviderContainer& container,
                                                                          std::shared_ptr<Assessment> assessment,
                                                                          ReportGenerationOptions options) {
  NewReportFields fields;
  fields.hideItems = options.lineItemOptions.mergeIntoHideItems();
  if (options.reportTemplate) {
    fields.reportStyle = options.reportTemplate->name;
    fields.renderTemplate = options.reportTemplate->renderTemplate;
    fields.templateId = options.reportTemplate->id;
  } else if (options.style) {
    fields.reportStyle = options.style->name;
    fields.renderTemplate = options.style->renderTemplate;
  }
  platform::Future<std::shared_ptr<Report>> creating =
      container.notifier(reportControllerProvider).createReport(std::move(assessment), std::move(fields));
  std::shared_ptr<Report> report = co_await creating;
  if (!report) throw std::runtime_error("Could not create the report draft");
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  co_return report;
}

}  // namespace tessarel
