/*
 * Keeps the paging and tab state behind the dashboard and runs its refresh and delete. The My
 * Assessments page lives in a provider, while the Team page and the tabs are plain members, so the
 * two pages are clamped in different ways. Steps that run later hold a weak handle to alive_ and
 * lock it before they touch the controller. A successful delete ends in refreshAll.
 */
#include "app/screens/dashboard/dashboard_controller.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_controller.h"
#include "app/services/providers/assessment_page_providers.h"
#include "app/services/providers/assessment_pagination.h"
#include "app/services/providers/dashboard_providers.h"
#include "platform/async/main_loop.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"

namespace tessarel {

DashboardController::DashboardController(platform::ProviderContainer& container, AfterFrame afterFrame)
    : container_(container),
      afterFrame_(afterFrame ? std::move(afterFrame) : AfterFrame(platform::postToMainLoop)),
      alive_(std::make_shared<DashboardController*>(this)) {}

DashboardController::~DashboardController() = default;

DashboardPage DashboardController::myAssessmentsPage(std::size_t filteredCount) {
  const int asked = container_.read(assessmentPaginationProvider);
  const DashboardPage page = dashboardPageOf(filteredCount, asked);
  if (page.clamped(asked)) {
    // Setting the page now would change a provider while the screen builds from it.
    afterFrame_([alive = std::weak_ptr<DashboardController*>(alive_), last = page.totalPages] {
      if (const auto self = alive.lock()) (*self)->setMyAssessmentsPage(last);
    });
  }
  return page;
}

DashboardPage DashboardController::teamPage(std::size_t filteredCount) {
  const DashboardPage page = dashboardPageOf(filteredCount, teamPage_);
  // Writing back during a build is fine here because a plain member notifies nobody. The clamp
  // sticks: page 4 cut to 2 stays 2 when the list grows again.
  teamPage_ = page.page;
  return page;
}

void DashboardController::setMyAssessmentsPage(int page) {
  container_.notifier(assessmentPaginationProvider).setPage(page);
}

void DashboardController::setTeamPage(int page) {
  if (page > 0) teamPage_ = page;
}

void DashboardController::updateTabCount(int count) {
  if (count == tabCount_) return;
  tabCount_ = count;
  // The selection is fitted to the new count, which is stored first so that a later selectTab uses
  // the same limit.
  selectedTab_ = dashboardTabIndexAfter(selectedTab_, count);
}

void DashboardController::selectTab(int index) { selectedTab_ = dashboardTabIndexAfter(index, tabCount_); }

void DashboardController::refreshAll() {
  container_.notifier(assessmentPaginationProvider).reset();
  container_.invalidate(assessmentTotalCountProvider);
  container_.invalidate(allAssessmentsProvider);
  container_.invalidateFamily(paginatedAssessmentsProvider);
  // These two are counters, not fetched data: raising one from 3 to 4 is a change of state that
  // its watchers see.
  container_.notifier(dashboardStatsRefreshProvider).update([](int& count) { ++count; });
  container_.notifier(dashboardWorkingHoursRefreshProvider).update([](int& count) { ++count; });
}

platform::Future<DashboardDeleteOutcome> DashboardController::deleteAssessment(std::shared_ptr<Assessment> assessment) {
  return runDelete(&container_, alive_, std::move(assessment));
}

// Static, so that nothing after the await reaches a member through a dangling this. The container
// is used only before the await, and the shared pointer in the coroutine frame keeps the
// assessment alive while the delete works from a reference.
platform::Future<DashboardDeleteOutcome> DashboardController::runDelete(platform::ProviderContainer* container,
                                                                        std::weak_ptr<DashboardController*> alive,
                                                                        std::shared_ptr<Assessment> assessment) {
  platform::Future<void> deleting = container->notifier(assessmentControllerProvider).deleteAssessment(*assessment);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  if (failure) {
    // The delete's own error already names what failed; the toast does not say it twice.
    std::string message = ApiErrorHandler::handleException(failure)->message();
    // "Not found" becomes "Failed to delete assessment: Not found"; a message that already starts
    // with the prefix stays unchanged.
    if (!message.starts_with(kDeleteFailedPrefix)) message = kDeleteFailedPrefix + message;
    co_return DashboardDeleteOutcome{false, std::move(message)};
  }
  // With the controller gone the refresh is skipped, but the caller still gets the success
  // outcome.
  if (const auto self = alive.lock()) (*self)->refreshAll();
  co_return DashboardDeleteOutcome{true, kAssessmentDeletedText};
}

void DashboardController::reportCreationError(const std::string& message) {
  CentralizedErrorHandler::instance().handleException(std::make_exception_ptr(std::runtime_error(message)),
                                                      kCreationErrorContext);
}

}  // namespace tessarel
