#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/report_starter_option.h"
#include "app/services/providers/report_status_filter.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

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

// The hub's loading, creation and card actions, without a window: the screen shows the state and the outcomes.
// Work it starts dies with it; an operation whose controller went ends without touching it, and a `Future` it gave
// ends cancelled. Main loop only; `container` outlives the controller.
class ReportsHubController {
 public:
  explicit ReportsHubController(platform::ProviderContainer& container);
  ReportsHubController(const ReportsHubController&) = delete;
  ReportsHubController& operator=(const ReportsHubController&) = delete;

  [[nodiscard]] const ReportsHubState& state() const { return state_; }
  // Called after every change of the state.
  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

  void setSearchText(std::string text);
  void setStatusFilter(ReportStatusFilter filter);

  // Loads the user's reports unless they were loaded before; `force` loads them again and the team's reports too.
  [[nodiscard]] platform::Future<void> loadReports(bool force = false);
  // After a card changed a report: the team's reports in the team scope, else the user's reports, forced.
  [[nodiscard]] platform::Future<void> reloadAfterChange(ReportsScope scope);

  // Creates the report the dialog chose, with the user's first brand logo; none and no request while a creation
  // runs. "Could not create report" when no report came back, "Could not create report: <error>" when it failed.
  [[nodiscard]] platform::Future<ReportCreationOutcome> createReport(ReportCreationChoice choice);

  // PATCHes {"status": "ARCHIVED"} and puts the reply into the list, then reloads after the change: "Report
  // archived", or "Failed to archive: <error>" (logged).
  [[nodiscard]] platform::Future<ReportActionOutcome> archiveReport(std::shared_ptr<Report> report, ReportsScope scope);
  // Deletes through the report controller, then reloads after the change: "Report deleted", or "Failed to delete
  // report" with ": " and the list's error when it holds one.
  [[nodiscard]] platform::Future<ReportActionOutcome> deleteReport(std::shared_ptr<Report> report, ReportsScope scope);

 private:
  [[nodiscard]] static platform::Future<void> runLoad(platform::ProviderContainer* container, bool force,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportCreationOutcome> runCreate(ReportsHubController* self,
                                                                         ReportCreationChoice choice,
                                                                         platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportActionOutcome> runArchive(ReportsHubController* self,
                                                                        std::shared_ptr<Report> report,
                                                                        ReportsScope scope,
                                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportActionOutcome> runDelete(ReportsHubController* self,
                                                                       std::shared_ptr<Report> report,
                                                                       ReportsScope scope,
                                                                       platform::CancellationToken token);
  void changed();

  platform::ProviderContainer& container_;
  ReportsHubState state_;
  std::function<void()> onChanged_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
