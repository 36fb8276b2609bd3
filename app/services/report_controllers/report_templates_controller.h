#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/api/report_templates_api.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Rethrows `failure` when it is a cancellation, or a cancellation when `token` was cancelled: the caller ends
// without reporting anything. Otherwise returns.
void rethrowIfCancelled(const platform::CancellationToken& token, const std::exception_ptr& failure);

// The template library's flows without a window: deleting a template and loading the render layouts before the
// editor opens. Work it starts dies with it: an operation whose controller went ends in cancellation and touches
// nothing. Main loop only; `container` outlives it.
class ReportTemplatesController {
 public:
  explicit ReportTemplatesController(platform::ProviderContainer& container);

  // DELETE, then one more on reportTemplatesVersionProvider: "Template deleted"; a failure is logged as
  // "Delete template failed: " and answered "Could not delete template: " with the error, the count unchanged.
  [[nodiscard]] platform::Future<ReportActionOutcome> deleteTemplate(ReportTemplate value);
  // The render layouts the editor offers; a failure is logged as "Load render templates failed: " and rethrown.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> loadRenderTemplates();
  // Creates (no id) or updates the template and answers the stored record; a failure is logged as
  // "Save template failed: " and rethrown.
  [[nodiscard]] platform::Future<ReportTemplate> saveTemplate(std::optional<std::string> templateId,
                                                              ReportTemplateInput input);

 private:
  [[nodiscard]] static platform::Future<ReportActionOutcome> runDelete(ReportTemplatesController* self,
                                                                       ReportTemplate value,
                                                                       platform::CancellationToken token);
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> runLoadRenderTemplates(
      ReportTemplatesController* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportTemplate> runSave(ReportTemplatesController* self,
                                                                std::optional<std::string> templateId,
                                                                ReportTemplateInput input,
                                                                platform::CancellationToken token);

  platform::ProviderContainer& container_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
