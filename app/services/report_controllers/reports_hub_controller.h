#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <set>

#include "app/services/providers/report_starter_option.h"
#include "app/services/providers/report_status_filter.h"
#include "platform/async/future.h"
#include "platform/router/navigator.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class Report;

inline constexpr const char* kReportCreateFailedLog = "GlobalReportsScreen: create report error: ";
inline constexpr const char* kReportArchiveFailedLog = "ReportCard: archive error for ";

// The text of an error as the hub's toasts show it: an ApiError's message, else the error's text without its first
// "Exception: ".
[[nodiscard]] std::string reportsHubErrorText(const std::exception_ptr& error);

// What the hub keeps while it is shown; leaving the hub forgets it.
struct ReportsHubState {
  // The first load of the user's reports was started.
  bool loadedOnce = false;
  bool creating = false;
  // The reports whose archive or delete runs: their cards offer neither again meanwhile.
  std::set<std::string> busyReports;
  std::string searchText;
  ReportStatusFilter statusFilter = ReportStatusFilter::all;
};

// How a creation ended: the new report to open, or the error toast to show.
struct ReportCreationOutcome {
  std::shared_ptr<Report> report;
  std::optional<std::string> errorToast;
};

// How a card action ended: the toast to show, a success or an error.
struct ReportActionOutcome {
  bool succeeded = false;
  std::string toast;
};

// The hub's loading, creation and card actions, without a window: the hub and its cards show the state, the toasts
// wait as its notices. It lives in the provider container (reportsHubControllerProvider) while a view of the hub binds
// it, so a hub, a card or a top bar built again finds a creation or a card action that runs; such a write keeps it
// until it ended. Main loop only.
class ReportsHubController final : public platform::ControllerNotifier {
 public:
  [[nodiscard]] const ReportsHubState& state() const { return state_; }
  [[nodiscard]] bool isBusy(const std::string& reportId) const { return state_.busyReports.contains(reportId); }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  void setSearchText(std::string text);
  void setStatusFilter(ReportStatusFilter filter);

  // Loads the user's reports unless they were loaded before; `force` loads them again and the team's reports too.
  [[nodiscard]] platform::Future<void> loadReports(bool force = false);
  // After a card changed a report: the team's reports in the team scope, else the user's reports, forced.
  [[nodiscard]] platform::Future<void> reloadAfterChange(ReportsScope scope);

  // Creates the report the dialog chose, with the user's first brand logo, and opens it through `hub` (the navigator
  // of the hub's page, whichever view of it is shown by then); none and no request while a creation runs. "Could not
  // create report" when no report came back, "Could not create report: <error>" when it failed, as the error toast.
  [[nodiscard]] platform::Future<ReportCreationOutcome> createReport(ReportCreationChoice choice,
                                                                     platform::Navigator hub = {});

  // PATCHes {"status": "ARCHIVED"} and puts the reply into the list, then reloads after the change: "Report
  // archived", or "Failed to archive: <error>" (logged), as the toast. Nothing while an action of the report runs.
  [[nodiscard]] platform::Future<ReportActionOutcome> archiveReport(std::shared_ptr<Report> report, ReportsScope scope);
  // Deletes through the report controller, then reloads after the change: "Report deleted", or "Failed to delete
  // report" with ": " and the list's error when it holds one, as the toast. Nothing while an action of the report
  // runs.
  [[nodiscard]] platform::Future<ReportActionOutcome> deleteReport(std::shared_ptr<Report> report, ReportsScope scope);

 private:
  [[nodiscard]] static platform::Future<void> runLoad(platform::ProviderContainer* container, bool force,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportCreationOutcome> runCreate(ReportsHubController* self,
                                                                         ReportCreationChoice choice,
                                                                         platform::Navigator hub,
                                                                         platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportActionOutcome> runArchive(ReportsHubController* self,
                                                                        std::shared_ptr<Report> report,
                                                                        ReportsScope scope,
                                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportActionOutcome> runDelete(ReportsHubController* self,
                                                                       std::shared_ptr<Report> report,
                                                                       ReportsScope scope,
                                                                       platform::CancellationToken token);
  // Runs a card action of `report` once at a time and toasts how it ended.
  [[nodiscard]] platform::Future<ReportActionOutcome> runCardAction(const std::shared_ptr<Report>& report,
                                                                    platform::Future<ReportActionOutcome> action);
  [[nodiscard]] static platform::Future<ReportActionOutcome> endCardAction(ReportsHubController* self,
                                                                           std::string reportId,
                                                                           platform::Future<ReportActionOutcome> action,
                                                                           platform::CancellationToken token);
  // Leaves the toast and shows the controller again, so that the view bound takes it.
  void postNotice(UserNotificationSeverity severity, std::string text);

  ReportsHubState state_;
  Notices<> notices_;
};

// The hub's controller while a view of the hub binds it: "reportsHubControllerProvider".
extern const platform::NotifierProvider<ReportsHubController> reportsHubControllerProvider;

}  // namespace tessarel
