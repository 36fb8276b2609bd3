/*
 * Maps each template action to one HTTP request and passes the pending response to a reply helper,
 * which turns it into a record, a list or nothing. The methods do not wait themselves: they build
 * the URL and body, start the call and return the helper's future. Calls on a single template
 * share templateUrl, and nothing is cached between calls.
 */
#include "app/services/api/report_templates_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report_template.h"

namespace tessarel {
namespace {

// The id is encoded as one path segment, but `rest` is appended as it stands, so it must start
// with its own slash: "t1" and "/render-payload" give
// "/go-api/report-templates/t1/render-payload".
std::string templateUrl(const std::string& templateId, const std::string& rest = {}) {
  return goApiUrl("/go-api/report-templates/" + platform::encodePathSegment(templateId) + rest);
}

}  // namespace

ReportTemplatesApi::ReportTemplatesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<ReportTemplate>>> ReportTemplatesApi::listReportTemplates() {
  // The second argument names the key of the reply that holds the list.
  return listReplyUnder<ReportTemplate>(client_->get(goApiUrl("/go-api/report-templates"), "listReportTemplates"),
                                        "templates");
}

platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> ReportTemplatesApi::listRenderTemplates() {
  return listReplyUnder<RenderTemplateInfo>(
      client_->get(goApiUrl("/go-api/reports/render-templates"), "listRenderTemplates"), "renderTemplates");
}

// The body text and format are fixed here and not taken from the input, so a caller cannot create
// a template with content through this call.
platform::Future<ReportTemplate> ReportTemplatesApi::createReportTemplate(ReportTemplateInput input) {
  Json body = Json::object();
  body["name"] = input.name;
  body["title"] = input.title;
  body["description"] = input.description;
  body["body"] = "";
  body["contentFormat"] = "HTML";
  body["sections"] = input.sections;
  body["styleGuide"] = input.styleGuide;
  body["renderTemplate"] = input.renderTemplate;
  body["renderTheme"] = input.renderTheme;
  body["renderLayout"] = input.renderLayout;
  // The three optional fields are added only when filled, so an empty value never reaches the
  // backend on creation. The update sends them regardless, which is why the two bodies are built
  // separately.
  if (!input.metadata.empty()) body["metadata"] = input.metadata;
  if (!input.brandLogoId.empty()) body["brandLogoId"] = input.brandLogoId;
  if (!input.reportSnippetIds.empty()) body["reportSnippetIds"] = input.reportSnippetIds;
  return recordReply<ReportTemplate>(
      client_->post(goApiUrl("/go-api/report-templates"), std::move(body), "createReportTemplate"));
}

// Unlike creation, this sends neither "body" nor "contentFormat". Since empty fields are sent as
// well, the input must carry the complete wanted state: a caller that fills in only the name would
// send an empty title, description and style guide with it.
platform::Future<ReportTemplate> ReportTemplatesApi::updateReportTemplate(std::string templateId,
                                                                          ReportTemplateInput input) {
  Json body = Json::object();
  body["name"] = input.name;
  body["title"] = input.title;
  body["description"] = input.description;
  body["sections"] = input.sections;
  body["styleGuide"] = input.styleGuide;
  body["renderTemplate"] = input.renderTemplate;
  body["renderTheme"] = input.renderTheme;
  body["renderLayout"] = input.renderLayout;
  body["metadata"] = input.metadata;
  body["brandLogoId"] = input.brandLogoId;
  body["reportSnippetIds"] = input.reportSnippetIds;
  return recordReply<ReportTemplate>(client_->patch(templateUrl(templateId), std::move(body), "updateReportTemplate"));
}

platform::Future<void> ReportTemplatesApi::deleteReportTemplate(std::string templateId) {
  return emptyReply(client_->delete_(templateUrl(templateId), std::nullopt, "deleteReportTemplate"));
}

// The operation name passed to the client is longer than the method's name, which keeps it
// distinct from the render payload call for reports.
platform::Future<ReportTemplateHtmlRenderPayload> ReportTemplatesApi::getHtmlRenderPayload(std::string templateId) {
  return recordReply<ReportTemplateHtmlRenderPayload>(
      client_->get(templateUrl(templateId, "/render-payload"), "getReportTemplateHtmlRenderPayload"));
}

}  // namespace tessarel
