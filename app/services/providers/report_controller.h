#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kReportsLoadFailedLog = "ReportProvider: Error loading reports: ";
inline constexpr const char* kAssessmentReportsLoadFailedLog = "ReportProvider: Error loading reports for assessment: ";
inline constexpr const char* kReportDeleteFailedLog = "ReportProvider: Error deleting report ";
inline constexpr const char* kReportsOutsideChangeReloadFailedLog =
    "ReportProvider: Error refreshing reports after agent tool: ";
inline constexpr const char* kReportCreatedReloadFailedLog = "ReportProvider: Error reloading reports after creating ";

class Assessment;
class Report;
class UserRole;

// How the hub lays out its reports; whose reports it shows.
enum class ReportsViewMode { list, grid };
enum class ReportsScope { mine, team };

// "ReportsViewMode.list", "ReportsScope.team".
[[nodiscard]] std::string toString(ReportsViewMode mode);
[[nodiscard]] std::string toString(ReportsScope scope);

// The reports the hub, the assessment's Reports tab, the edit dialog and the workspace share. A new value is
// published for every change; each successful change clears an earlier `error`.
struct ReportState {
  static constexpr int kPageSize = 20;

  // Newest update first, a report without one counting as 1 January 1970.
  std::vector<std::shared_ptr<Report>> reports;
  // The same list as `reports`: searching happens in the hub.
  std::vector<std::shared_ptr<Report>> filteredReports;
  std::string searchQuery;
  bool isLoading = false;
  std::optional<std::string> error;
  int pageSize = kPageSize;
  int currentOffset = 0;
  // The last list load gave a full page; only the first page is ever requested.
  bool hasMore = true;
};

// Sorts newest `updatedAt` first, a missing time counting as 1 January 1970 local time; equal times keep no order.
void sortReportsNewestUpdatedFirst(std::vector<std::shared_ptr<Report>>& reports);

// The reports of the roles that carry one, in the roles' order.
[[nodiscard]] std::vector<std::shared_ptr<Report>> reportsOfRoles(const std::vector<std::shared_ptr<UserRole>>& roles);

// What a new report starts with. Empty texts are left out of the request like missing ones; `initialStatus` left as
// it is asks for "NOT_STARTED", set to none sends no "status" (the agent's generation sets its own).
struct NewReportFields {
  std::optional<std::string> name;
  std::optional<Json> hideItems;  // an object
  std::optional<ProcessingStatus> initialStatus = ProcessingStatus::notStarted;
  std::optional<std::string> reportStyle;
  std::optional<std::string> renderTemplate;
  std::optional<std::string> templateId;
  std::optional<std::string> brandLogoId;
};

// The creation request's body: "name", "contentFormat" ("HTML"), "status", "hideItems", "reportStyle",
// "renderTemplate", "templateId", "brandLogoId", in that order, each only when set and not empty.
[[nodiscard]] Json newReportBody(const NewReportFields& fields);

// The one list of the user's reports. Kept for the life of the container; its operations never throw but
// `loadReportsForAssessment`: a failure ends in `error` and in the result. Main loop only; an operation under way
// keeps the controller alive and publishes nothing once the container disposed it.
class ReportController : public platform::Notifier<ReportState>, public std::enable_shared_from_this<ReportController> {
 public:
  [[nodiscard]] ReportState build() override { return {}; }

  // Replaces the whole list by the reports of the user's first 20 report roles (GET "/go-api/reports"). Of
  // overlapping loads only the newest publishes.
  [[nodiscard]] platform::Future<void> loadReports();
  // Replaces that assessment's reports with GET "/go-api/assessments/<id>/reports", keeping every other report. A
  // failure is recorded and passed on.
  [[nodiscard]] platform::Future<void> loadReportsForAssessment(const Assessment& assessment);
  // POSTs under the assessment when one is given, then reloads its reports; a standalone report is not added to the
  // list. None when the POST failed; a report whose POST worked is given even when the reload after it failed (that
  // failure is logged and kept in `error`).
  [[nodiscard]] platform::Future<std::shared_ptr<Report>> createReport(std::shared_ptr<Assessment> assessment,
                                                                       NewReportFields fields = {});
  // True when the report is gone: deleted now, already missing on the server ("HTTP_404", or "report not found" in
  // any case in the message), or deleted with only the reload of its assessment's reports failing after it.
  [[nodiscard]] platform::Future<bool> deleteReport(std::shared_ptr<Report> report);
  // Starts `loadReportsForAssessment` without waiting for it; a failure is logged as
  // "ReportProvider: Error refreshing reports after agent tool: " and the error.
  void reloadAfterOutsideChange(const Assessment& assessment);
  // Puts the report in place of the one with its id; nothing happens when the list holds none.
  void applyReportUpdate(std::shared_ptr<Report> report);
  // PATCHes the report's `changes`, then applies the stored report as applyReportUpdate does and answers it. The
  // REST client's error passes on, and the list stays as it was.
  [[nodiscard]] platform::Future<std::shared_ptr<Report>> updateReport(std::string reportId, Json changes);

 private:
  using Self = std::shared_ptr<ReportController>;

  [[nodiscard]] static platform::Future<void> runLoad(Self self, std::uint64_t generation);
  [[nodiscard]] static platform::Future<void> runLoadForAssessment(Self self, std::string assessmentId);
  [[nodiscard]] static platform::Future<std::shared_ptr<Report>> runCreate(Self self,
                                                                           std::shared_ptr<Assessment> assessment,
                                                                           NewReportFields fields);
  [[nodiscard]] static platform::Future<bool> runDelete(Self self, std::shared_ptr<Report> report);
  [[nodiscard]] static platform::Future<std::shared_ptr<Report>> runUpdate(Self self, std::string reportId,
                                                                           Json changes);

  // The list without every report of that id, published with no error.
  void dropReport(const std::string& id);
  void publishList(std::vector<std::shared_ptr<Report>> reports);
  void publishError(std::string message);

  [[nodiscard]] static platform::Future<void> runReloadAfterOutsideChange(Self self, std::string assessmentId);

  std::uint64_t loadGeneration_ = 0;
  platform::CancellationScope scope_;
};

extern const platform::NotifierProvider<ReportController> reportControllerProvider;

// Kept while the application runs.
extern const platform::StateProvider<ReportsViewMode> reportsViewModeProvider;
extern const platform::StateProvider<ReportsScope> reportsScopeProvider;

// The reports of the controller's list that belong to the assessment of that id, in the list's order. Keyed by the
// assessment's id, as assessments compare by id. Disposed when unwatched.
[[nodiscard]] std::vector<std::shared_ptr<Report>> reportsOfAssessment(const ReportState& state,
                                                                       const std::string& assessmentId);
extern const platform::ProviderFamily<std::vector<std::shared_ptr<Report>>, std::string> reportsByAssessmentProvider;

}  // namespace tessarel
