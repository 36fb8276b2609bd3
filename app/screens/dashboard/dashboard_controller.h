#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/screens/dashboard/dashboard_list_state.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace tessarel {

class Assessment;

inline constexpr const char* kAssessmentDeletedText = "Assessment deleted successfully";
inline constexpr const char* kDeleteFailedPrefix = "Failed to delete assessment: ";
inline constexpr const char* kCreationErrorContext = "Failed to create assessment";

// What a delete from a card came to: the toast to show and whether it is the success one.
struct DashboardDeleteOutcome {
  bool deleted = false;
  std::string toast;
};

// The dashboard screen's state below its view: the list's filter, the Team-tab page, the paging of both tabs and the
// screen's actions (refresh-all, delete, the creation error handler). One per screen, made and destroyed with it on
// the main loop; work it defers or awaits does nothing once it is gone.
class DashboardController {
 public:
  // Runs a step after the frame being built; the view gives its frame clock, the default the next loop turn.
  using AfterFrame = std::function<void(std::function<void()>)>;

  explicit DashboardController(platform::ProviderContainer& container, AfterFrame afterFrame = {});
  DashboardController(const DashboardController&) = delete;
  DashboardController& operator=(const DashboardController&) = delete;
  ~DashboardController();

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

  // The controller's delete, then refresh-all when it succeeded and this controller still lives. The outcome's
  // toast is "Assessment deleted successfully" or "Failed to delete assessment: <error>".
  [[nodiscard]] platform::Future<DashboardDeleteOutcome> deleteAssessment(std::shared_ptr<Assessment> assessment);

  // Creation failures and cancellations are only recorded, under "Failed to create assessment".
  static void reportCreationError(const std::string& message);

 private:
  [[nodiscard]] static platform::Future<DashboardDeleteOutcome> runDelete(platform::ProviderContainer* container,
                                                                          std::weak_ptr<DashboardController*> alive,
                                                                          std::shared_ptr<Assessment> assessment);

  platform::ProviderContainer& container_;
  AfterFrame afterFrame_;
  // Expires with the controller: deferred and awaited steps test it first.
  std::shared_ptr<DashboardController*> alive_;
  DashboardListFilter filter_;
  int teamPage_ = 1;
  int tabCount_ = 1;
  int selectedTab_ = 0;
};

}  // namespace tessarel
