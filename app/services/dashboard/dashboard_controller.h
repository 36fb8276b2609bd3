#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/services/dashboard/dashboard_list_state.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class Assessment;

inline constexpr const char* kAssessmentDeletedText = "Assessment deleted successfully";
inline constexpr const char* kDeleteFailedPrefix = "Failed to delete assessment: ";
inline constexpr const char* kCreationErrorContext = "Failed to create assessment";

// The dashboard screen's work, which outlives its widgets: the list's filter, the Team-tab page, the paging of both
// tabs and the screen's actions (refresh-all, the deletions under way with what each tells the user, the creation
// error handler). Provided by dashboardControllerProvider: disposed with the screen once no deletion runs; a step it
// defers does nothing once it is gone. Main loop only.
class DashboardController final : public platform::ControllerNotifier {
 public:
  // Runs a step after the frame being built: by default once the toolkit has painted, while this controller lives.
  using AfterFrame = std::function<void(std::function<void()>)>;

  // For the tests, which end the frames themselves.
  void setAfterFrame(AfterFrame afterFrame) { afterFrame_ = std::move(afterFrame); }

  [[nodiscard]] DashboardListFilter& filter() { return filter_; }
  [[nodiscard]] const DashboardListFilter& filter() const { return filter_; }

  // The My Assessments page for a filtered count: assessmentPaginationProvider's page, or the last page when there
  // are fewer; in that case the provider is set to the last page after the frame (while this controller lives).
  // The view watches that provider, which is disposed, and back at 1, once nothing does.
  [[nodiscard]] DashboardPage myAssessmentsPage(std::size_t filteredCount);
  // The Team tab's page, clamped to the total at once.
  [[nodiscard]] DashboardPage teamPage(std::size_t filteredCount);
  // A page change from the pagination row; pages below 1 are ignored.
  void setMyAssessmentsPage(int page);
  void setTeamPage(int page);

  // The tab count for the watched team list, and the selected tab once that count applies.
  void updateTabCount(int count);
  [[nodiscard]] int tabCount() const { return tabCount_; }
  [[nodiscard]] int selectedTab() const { return selectedTab_; }
  void selectTab(int index);

  // Page 1; the total count, every assessment and every page fetched again; both figures raised for a fresh
  // computation. The team list, the Team-tab page, the filters and the calibration card stay as they are.
  void refreshAll();

  // After the user confirmed: the assessment controller's delete, once however often it is asked, then refresh-all
  // when it succeeded. Its notice is "Assessment deleted successfully" or "Failed to delete assessment: <error>".
  void deleteAssessment(std::shared_ptr<Assessment> assessment);
  [[nodiscard]] bool deleting(const std::string& assessmentId) const { return deleting_.contains(assessmentId); }
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // Creation failures and cancellations are only recorded, under "Failed to create assessment".
  static void reportCreationError(const std::string& message);

 private:
  [[nodiscard]] static platform::Future<void> runDelete(std::shared_ptr<DashboardController> self,
                                                        std::shared_ptr<Assessment> assessment);

  AfterFrame afterFrame_;
  DashboardListFilter filter_;
  int teamPage_ = 1;
  int tabCount_ = 1;
  int selectedTab_ = 0;
  std::set<std::string> deleting_;
  Notices<> notices_;
};

// The dashboard's work; disposed with the screen once no deletion runs.
extern const platform::NotifierProvider<DashboardController> dashboardControllerProvider;

}  // namespace tessarel
