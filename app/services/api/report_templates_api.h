#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

class HttpClientWrapper;
class ReportTemplateHtmlRenderPayload;
struct RenderTemplateInfo;

// The saved report templates and the render templates on offer. Holds only the HTTP client. Errors of the HTTP
// client pass unchanged; a reply of the wrong shape is a JsonTypeError. Main loop only.
class ReportTemplatesApi {
 public:
  explicit ReportTemplatesApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<ReportTemplate>>> listReportTemplates();
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> listRenderTemplates();
  // A new template has an empty HTML body; empty metadata, logo id and snippet list are left out.
  [[nodiscard]] platform::Future<ReportTemplate> createReportTemplate(ReportTemplateInput input);
  // Sends every field, empty ones too, so that a field can be cleared.
  [[nodiscard]] platform::Future<ReportTemplate> updateReportTemplate(std::string templateId,
                                                                      ReportTemplateInput input);
  [[nodiscard]] platform::Future<void> deleteReportTemplate(std::string templateId);
  [[nodiscard]] platform::Future<ReportTemplateHtmlRenderPayload> getHtmlRenderPayload(std::string templateId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
