/*
 * Supplies the team's reports, derived from the team's report roles, and lets a caller force a
 * reload. Unlike the assessment and property lists it subscribes to no record changes, so
 * refresh() is the explicit way to get a newer list. A failed load is logged and yields an empty
 * list.
 */
#include "app/services/providers/team_reports_notifier.h"

#include <exception>
#include <string>

#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<Report>>> TeamReportsNotifier::build() { return load(ref()); }

platform::Future<void> TeamReportsNotifier::refresh() {
  // The reload goes through the container, so the provider itself moves to loading and its
  // watchers see the new result, which calling load() directly would not achieve.
  return awaitReload(ref().container().refresh(teamReportsProvider));
}

// Takes the future by value so that the coroutine's frame owns it, waits for the reload and drops
// the list, since watchers get it from the provider.
platform::Future<void> TeamReportsNotifier::awaitReload(
    platform::Future<std::vector<std::shared_ptr<Report>>> loading) {
  (void)co_await loading;
}

platform::Future<std::vector<std::shared_ptr<Report>>> TeamReportsNotifier::load(platform::Ref ref) {
  if (!ref.watch(signedInUserProvider)) co_return std::vector<std::shared_ptr<Report>>{};
  // One inner coroutine holds the client and listing steps, so a failure in either reaches the
  // single check after it.
  platform::Future<std::vector<std::shared_ptr<Report>>> attempt =
      [](platform::Ref ref) -> platform::Future<std::vector<std::shared_ptr<Report>>> {
    logInfo("🔍 Loading team reports");
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = ReportsApi(client).listTeamReportRoles();
    const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
    std::vector<std::shared_ptr<Report>> reports = reportsOfRoles(roles);
    logInfo("✅ Loaded " + std::to_string(reports.size()) + " team reports");
    co_return reports;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError(kTeamReportsLoadFailedLog + describeException(failure).text);
  co_return std::vector<std::shared_ptr<Report>>{};
}

const platform::AsyncNotifierProvider<TeamReportsNotifier> teamReportsProvider =
    platform::AsyncNotifierProvider<TeamReportsNotifier>("teamReportsProvider").autoDispose();

}  // namespace tessarel
