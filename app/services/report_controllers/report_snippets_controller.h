#pragma once

#include "app/services/api/report_snippets_api.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/report_snippet.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The snippet library's changes without a window. Each success moves reportSnippetsVersionProvider, so the library
// fetches again; a failure is logged and answered with its toast, and nothing is refreshed. Work it starts dies with
// it. Main loop only; `container` outlives it.
class ReportSnippetsController {
 public:
  explicit ReportSnippetsController(platform::ProviderContainer& container);

  // "<label> is now the default"; "Could not set the default: " with the error.
  [[nodiscard]] platform::Future<ReportActionOutcome> setDefault(ReportSnippet snippet);
  // "Version deleted"; "Could not delete: " with the error.
  [[nodiscard]] platform::Future<ReportActionOutcome> deleteSnippet(ReportSnippet snippet);
  // Creates a version; the counter is left to whoever opened the editor. A failure is logged as
  // "Save report snippet failed: " and answered "Could not save: " with the error.
  [[nodiscard]] platform::Future<ReportActionOutcome> createSnippet(ReportSnippetInput input);

 private:
  enum class Change { makeDefault, remove, create };
  [[nodiscard]] static platform::Future<ReportActionOutcome> run(ReportSnippetsController* self, Change change,
                                                                 ReportSnippet snippet, ReportSnippetInput input,
                                                                 platform::CancellationToken token);

  platform::ProviderContainer& container_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
