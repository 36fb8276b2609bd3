/*
 * Lists, creates, updates and deletes report snippets over HTTP. Replies to creating and updating
 * are decoded into a ReportSnippet, so the caller gets the backend's view of it and not an echo of
 * the input.
 */
#include "app/services/api/report_snippets_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/report_snippet.h"
#include "shared/src/models/report_snippet_kinds.h"

namespace tessarel {
namespace {

std::string snippetUrl(const std::string& snippetId) {
  return goApiUrl("/go-api/report-snippets/" + platform::encodePathSegment(snippetId));
}

}  // namespace

ReportSnippetsApi::ReportSnippetsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<ReportSnippetLibrary> ReportSnippetsApi::listReportSnippets() {
  return recordReply<ReportSnippetLibrary>(client_->get(goApiUrl("/go-api/report-snippets"), "listReportSnippets"));
}

platform::Future<ReportSnippet> ReportSnippetsApi::createReportSnippet(ReportSnippetInput input) {
  Json body = Json::object();
  body["name"] = input.name;
  // Normalized as ReportSnippet::fromJson does it, so the kind sent has the same form as the kinds
  // decoded from replies.
  body["kind"] = ReportSnippetKinds::normalize(input.kind);
  body["versionLabel"] = input.versionLabel;
  body["body"] = input.body;
  // Fixed here, as the input's fields read in this method include no format.
  body["contentFormat"] = "MARKDOWN";
  body["isDefault"] = input.isDefault;
  return recordReply<ReportSnippet>(
      client_->post(goApiUrl("/go-api/report-snippets"), std::move(body), "createReportSnippet"));
}

// Can only make a snippet the default: the patch carries "isDefault" as true and no other key, so
// name, kind and body are not sent.
platform::Future<ReportSnippet> ReportSnippetsApi::updateReportSnippet(std::string snippetId) {
  Json body = Json::object();
  body["isDefault"] = true;
  return recordReply<ReportSnippet>(client_->patch(snippetUrl(snippetId), std::move(body), "updateReportSnippet"));
}

platform::Future<void> ReportSnippetsApi::deleteReportSnippet(std::string snippetId) {
  return emptyReply(client_->delete_(snippetUrl(snippetId), std::nullopt, "deleteReportSnippet"));
}

}  // namespace tessarel
