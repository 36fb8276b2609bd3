#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <set>

#include "app/services/api/report_templates_api.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

// Rethrows `failure` when it is a cancellation, or a cancellation when `token` was cancelled: the caller ends
// without reporting anything. Otherwise returns.
void rethrowIfCancelled(const platform::CancellationToken& token, const std::exception_ptr& failure);

// The template library's flows without a window: saving and deleting a template and loading the render layouts
// before the editor opens; the library and the editor show which write runs, the toasts wait as notices. It lives in
// the provider container (reportTemplatesControllerProvider) while a view of the library binds it, so a row or an
// editor built again finds a write that runs; a write keeps it until it ended. Main loop only.
class ReportTemplatesController final : public platform::ControllerNotifier {
 public:
  [[nodiscard]] bool isDeleting(const std::string& templateId) const { return deleting_.contains(templateId); }
  [[nodiscard]] bool saving() const { return saving_; }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // DELETE, then one more on reportTemplatesVersionProvider: "Template deleted"; a failure is logged as
  // "Delete template failed: " and answered "Could not delete template: " with the error, the count unchanged, as
  // the toast. Nothing while a delete of it runs.
  [[nodiscard]] platform::Future<ReportActionOutcome> deleteTemplate(ReportTemplate value);
  // The render layouts the editor offers; a failure is logged as "Load render templates failed: " and rethrown.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> loadRenderTemplates();
  // Creates (no id) or updates the template, moves reportTemplatesVersionProvider, toasts "Template created" or
  // "Template updated" and answers the stored record; a failure is logged as "Save template failed: " and toasted
  // "Could not save template: " with the error. None for a failure, and without a request while a save runs.
  [[nodiscard]] platform::Future<std::optional<ReportTemplate>> saveTemplate(std::optional<std::string> templateId,
                                                                             ReportTemplateInput input);

 private:
  [[nodiscard]] static platform::Future<ReportActionOutcome> runDelete(ReportTemplatesController* self,
                                                                       ReportTemplate value,
                                                                       platform::CancellationToken token);
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> runLoadRenderTemplates(
      ReportTemplatesController* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<std::optional<ReportTemplate>> runSave(ReportTemplatesController* self,
                                                                               std::optional<std::string> templateId,
                                                                               ReportTemplateInput input,
                                                                               platform::CancellationToken token);
  // Leaves the toast and shows the controller again, so that the view bound takes it.
  void postNotice(UserNotificationSeverity severity, std::string text);

  std::set<std::string> deleting_;
  bool saving_ = false;
  Notices<> notices_;
};

// The library's controller while a view of the library binds it: "reportTemplatesControllerProvider".
extern const platform::NotifierProvider<ReportTemplatesController> reportTemplatesControllerProvider;

}  // namespace tessarel
