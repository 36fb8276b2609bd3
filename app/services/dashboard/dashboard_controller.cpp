/*
 * Holds the dashboard's paging, tab and deletion state and carries out its actions. The two tabs
 * page differently: My Assessments keeps its page in a provider, which must not change during a
 * build, while the Team page is a plain field corrected on the spot. A deletion marks its id, runs
 * as a coroutine that owns the controller, then unmarks the id, posts a notice and signals the
 * change. Lists and counts live in other providers, which refreshAll() invalidates or nudges.
 */
#include "app/services/dashboard/dashboard_controller.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_controller.h"
#include "app/services/providers/assessment_page_providers.h"
#include "app/services/providers/assessment_pagination.h"
#include "app/services/providers/dashboard_providers.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"

namespace tessarel {

DashboardPage DashboardController::myAssessmentsPage(std::size_t filteredCount) {
  const int asked = container().read(assessmentPaginationProvider);
  const DashboardPage page = dashboardPageOf(filteredCount, asked);
  // With 120 filtered and page 5 asked, page 3 is returned for this build and the provider is set
  // to 3 later. The next build then asks for 3, which is not clamped, so the correction does not
  // repeat.
  if (page.clamped(asked)) {
    // Setting the page now would change a provider while the screen builds from it.
    auto step = [weak = std::weak_ptr<DashboardController>(self<DashboardController>()), last = page.totalPages] {
      if (const auto self = weak.lock()) self->setMyAssessmentsPage(last);
    };
    if (afterFrame_) {
      afterFrame_(std::move(step));
    } else {
      platform::runAfterFrame(scope(), std::move(step));
    }
  }
  return page;
}

DashboardPage DashboardController::teamPage(std::size_t filteredCount) {
  const DashboardPage page = dashboardPageOf(filteredCount, teamPage_);
  // The clamped page is stored, so a list that shrinks and grows again stays on the lower page.
  teamPage_ = page.page;
  return page;
}

void DashboardController::setMyAssessmentsPage(int page) {
  container().notifier(assessmentPaginationProvider).setPage(page);
}

void DashboardController::setTeamPage(int page) {
  // No upper limit is checked here; teamPage() clamps the value at the next build.
  if (page > 0) teamPage_ = page;
}

void DashboardController::updateTabCount(int count) {
  if (count == tabCount_) return;
  tabCount_ = count;
  // When the count falls from 2 to 1 with tab 1 selected, the selection moves to 0.
  selectedTab_ = dashboardTabIndexAfter(selectedTab_, count);
}

// Checked against the last count given, so updateTabCount(2) has to come before selectTab(1),
// which otherwise selects 0.
void DashboardController::selectTab(int index) { selectedTab_ = dashboardTabIndexAfter(index, tabCount_); }

void DashboardController::refreshAll() {
  container().notifier(assessmentPaginationProvider).reset();
  container().invalidate(assessmentTotalCountProvider);
  container().invalidate(allAssessmentsProvider);
  container().invalidateFamily(paginatedAssessmentsProvider);
  container().notifier(dashboardStatsRefreshProvider).update([](int& count) { ++count; });
  container().notifier(dashboardWorkingHoursRefreshProvider).update([](int& count) { ++count; });
}

void DashboardController::deleteAssessment(std::shared_ptr<Assessment> assessment) {
  // One insert both tests and marks the id, so a repeated request ends here while the first runs.
  // An assessment without an id is ignored; the pointer itself must not be null.
  if (!assessment->id || !deleting_.insert(*assessment->id).second) return;
  changed();
  spawnHeld(runDelete(self<DashboardController>(), std::move(assessment)));
}

// Static, with the controller as a parameter, so that the coroutine's frame shares ownership of it
// across the wait; a member coroutine would hold a bare `this`.
platform::Future<void> DashboardController::runDelete(std::shared_ptr<DashboardController> self,
                                                      std::shared_ptr<Assessment> assessment) {
  platform::Future<void> deleting =
      self->container().notifier(assessmentControllerProvider).deleteAssessment(*assessment);
  // The failure comes back as a value instead of being thrown, so the steps below run either way,
  // and after a failure the id can be deleted again.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  self->deleting_.erase(assessment->id.value_or(""));
  if (failure) {
    // The delete's own error already names what failed; the toast does not say it twice.
    std::string message = ApiErrorHandler::handleException(failure)->message();
    if (!message.starts_with(kDeleteFailedPrefix)) message = kDeleteFailedPrefix + message;
    self->notices_.post(UserNotificationSeverity::error, std::move(message));
  } else {
    // The lists, counts and figures follow the delete through the change hub.
    self->notices_.post(UserNotificationSeverity::success, kAssessmentDeletedText);
  }
  // Signalled last, when the id is unmarked and the notice is ready for takeNotices().
  self->changed();
}

void DashboardController::reportCreationError(const std::string& message) {
  // The handler takes an exception, so the text is wrapped in one; nothing is posted to notices_.
  CentralizedErrorHandler::instance().handleException(std::make_exception_ptr(std::runtime_error(message)),
                                                      kCreationErrorContext);
}

const platform::NotifierProvider<DashboardController> dashboardControllerProvider =
    platform::NotifierProvider<DashboardController>("dashboardControllerProvider").autoDispose();

}  // namespace tessarel
