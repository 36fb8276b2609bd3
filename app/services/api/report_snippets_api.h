#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;
struct ReportSnippet;
struct ReportSnippetLibrary;

// What the snippet editor saves; the kind is normalised before it is sent.
struct ReportSnippetInput {
  std::string body;
  bool isDefault = false;
  std::string kind;
  std::string name;
  std::string versionLabel;
};

// The reusable report text blocks. Holds only the HTTP client. Errors of the HTTP client pass unchanged; a reply of
// the wrong shape is a JsonTypeError. Main loop only.
class ReportSnippetsApi {
 public:
  explicit ReportSnippetsApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<ReportSnippetLibrary> listReportSnippets();
  // A markdown snippet.
  [[nodiscard]] platform::Future<ReportSnippet> createReportSnippet(ReportSnippetInput input);
  // Makes the snippet its kind's default: the only change a snippet takes.
  [[nodiscard]] platform::Future<ReportSnippet> updateReportSnippet(std::string snippetId);
  [[nodiscard]] platform::Future<void> deleteReportSnippet(std::string snippetId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
