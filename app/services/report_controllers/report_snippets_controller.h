#pragma once

#include <set>
#include <string>

#include "app/services/api/report_snippets_api.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/report_snippet.h"

namespace tessarel {

// The snippet library's changes without a window: the library and the editor show which run, the toasts wait as
// its notices. Each success moves reportSnippetsVersionProvider, so the library fetches again; a failure is logged and
// answered with its toast, and nothing is refreshed. It lives in the provider container
// (reportSnippetsControllerProvider) while a view of the library binds it, so a row or an editor built again finds a
// change that runs; a change keeps it until it ended. Main loop only.
class ReportSnippetsController final : public platform::ControllerNotifier {
 public:
  // The snippets whose default or delete runs: their rows offer neither again meanwhile.
  [[nodiscard]] bool isBusy(const std::string& snippetId) const { return busySnippets_.contains(snippetId); }
  // A version is being created.
  [[nodiscard]] bool creating() const { return creating_; }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // "<label> is now the default"; "Could not set the default: " with the error. Nothing while a change of it runs.
  [[nodiscard]] platform::Future<ReportActionOutcome> setDefault(ReportSnippet snippet);
  // "Version deleted"; "Could not delete: " with the error. Nothing while a change of it runs.
  [[nodiscard]] platform::Future<ReportActionOutcome> deleteSnippet(ReportSnippet snippet);
  // Creates a version and moves the library's counter; nothing while a creation runs. A failure is logged as
  // "Save report snippet failed: " and answered "Could not save: " with the error, as the toast.
  [[nodiscard]] platform::Future<ReportActionOutcome> createSnippet(ReportSnippetInput input);

 private:
  enum class Change { makeDefault, remove, create };
  [[nodiscard]] platform::Future<ReportActionOutcome> start(Change change, ReportSnippet snippet,
                                                            ReportSnippetInput input);
  [[nodiscard]] static platform::Future<ReportActionOutcome> run(ReportSnippetsController* self, Change change,
                                                                 ReportSnippet snippet, ReportSnippetInput input,
                                                                 platform::CancellationToken token);

  std::set<std::string> busySnippets_;
  bool creating_ = false;
  Notices<> notices_;
};

// The library's controller while a view of the library binds it: "reportSnippetsControllerProvider".
extern const platform::NotifierProvider<ReportSnippetsController> reportSnippetsControllerProvider;

}  // namespace tessarel
