/*
 * Turns a chosen starting point into one backend call on an existing report. A blank option writes
 * the given body as the report's content, while the other options send a template id or a style
 * name for the backend to apply.
 */
#include "app/services/report_controllers/report_start_request.h"

#include <optional>
#include <utility>

#include "app/services/api/reports_api.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

platform::Future<Report> startReport(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                     ReportStarterOption option, std::string blankBody) {
  ReportsApi api(std::move(client));
  if (option.isBlank()) {
    Json fields = Json::object();
    fields["reportContent"] = std::move(blankBody);
    platform::Future<Report> updating = api.updateReport(reportId, std::move(fields));
    co_return co_await updating;
  }
  std::optional<std::string> styleName;
  std::optional<std::string> templateId;
  // Just one of the two values is set, and the other goes out as none. An option that is neither
  // blank nor a saved template must carry a style.
  if (option.reportTemplate) {
    templateId = option.reportTemplate->id;
  } else {
    styleName = option.style->name;
  }
  platform::Future<Report> applying = api.applyStartingPoint(reportId, std::move(styleName), std::move(templateId));
  co_return co_await applying;
}

}  // namespace tessarel
